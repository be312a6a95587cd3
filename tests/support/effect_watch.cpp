/*
 * Notes each effect as a line of text and then passes the same call on to WeaponDouble, so
 * watching does not replace what lies beneath. The note goes out first, ahead of whatever the
 * forwarded call does. An empty sink drops the note but not the call.
 */
#include "tests/support/effect_watch.h"

#include <cstdio>

#include "main/gameobj/gameobj/game_object.h"

// The colour must point to three floats, as it is read even without a sink. A null text is noted
// as an empty string but forwarded as null. A note longer than 319 characters is cut by snprintf.
void EffectWatch::SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                                  float textScale, int32_t delayTicks) {
  char argument[320];
  snprintf(argument, sizeof argument, "%s \"%s\" scale %.2f delay %d colour %.3f %.3f %.3f",
           over.GetName(), text != nullptr ? text : "", double(textScale), delayTicks,
           double(colour[0]), double(colour[1]), double(colour[2]));
  if (sink_) sink_(std::string("SpawnTextEffect(") + argument + ")");
  // The qualified name calls the base version directly; an unqualified call would come back to
  // this override.
  WeaponDouble::SpawnTextEffect(over, text, colour, textScale, delayTicks);
}

void EffectWatch::SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                                    int32_t ticks) {
  char argument[160];
  snprintf(argument, sizeof argument, "%.2f %.2f %.2f at %.2f %.2f %.2f radius %.2f ticks %d",
           double(colour[0]), double(colour[1]), double(colour[2]), double(at.x), double(at.y),
           double(at.z), double(radius), ticks);
  if (sink_) sink_(std::string("SpawnDelayedLight(") + argument + ")");
  WeaponDouble::SpawnDelayedLight(colour, at, radius, ticks);
}

void EffectWatch::SpawnExplosion(const Vec3& point) {
  char argument[64];
  // Unlike the other notes, this one uses %g and commas, so the point (1.5, 2, 0) reads "1.5, 2,
  // 0" without trailing zeros.
  snprintf(argument, sizeof argument, "%g, %g, %g", double(point.x), double(point.y),
           double(point.z));
  if (sink_) sink_(std::string("SpawnExplosion(") + argument + ")");
  WeaponDouble::SpawnExplosion(point);
}

void EffectWatch::SpawnParticleBurst(const ParticleBurst& b) {
  char argument[256];
  // The spread gets four decimals where the other floats get two, so smaller differences show.
  snprintf(argument, sizeof argument,
           "%s at %.2f %.2f %.2f from %.2f %.2f %.2f count %d size %.2f spread %.4f "
           "v %.2f %.2f s %.2f %.2f fade %d",
           b.texture, double(b.at.x), double(b.at.y), double(b.at.z), double(b.source.x),
           double(b.source.y), double(b.source.z), b.count, double(b.size), double(b.spread),
           double(b.vspeed), double(b.vspeedDelta), double(b.speed), double(b.speedDelta),
           b.fadeSpeed);
  if (sink_) sink_(std::string("SpawnParticleBurst(") + argument + ")");
  WeaponDouble::SpawnParticleBurst(b);
}

void EffectWatch::SpawnBitmapEffect(const Vec3& at, const char* texture, float scale,
                                    float animationSpeed, const float colour[3]) {
  char argument[256];
  snprintf(argument, sizeof argument,
           "texture %s at %.2f %.2f %.2f scale %.2f speed %.2f colour %.2f %.2f %.2f",
           texture != nullptr ? texture : "(none)", double(at.x), double(at.y), double(at.z),
           double(scale), double(animationSpeed), double(colour[0]), double(colour[1]),
           double(colour[2]));
  if (sink_) sink_(std::string("SpawnBitmapEffect(") + argument + ")");
  WeaponDouble::SpawnBitmapEffect(at, texture, scale, animationSpeed, colour);
}
