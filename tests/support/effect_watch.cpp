#include "tests/support/effect_watch.h"

#include <cstdio>

#include "main/gameobj/gameobj/game_object.h"

void EffectWatch::SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                                  float textScale, int32_t delayTicks) {
  char argument[320];
  snprintf(argument, sizeof argument, "%s \"%s\" scale %.2f delay %d colour %.3f %.3f %.3f",
           over.GetName(), text != nullptr ? text : "", double(textScale), delayTicks,
           double(colour[0]), double(colour[1]), double(colour[2]));
  if (sink_) sink_(std::string("SpawnTextEffect(") + argument + ")");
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
