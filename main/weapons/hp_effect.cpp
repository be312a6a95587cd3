/*
 * Runs a short text through a chain of phases, one step per Update, and draws it after the 3D
 * scene. Two values carry the state between the two: intensity drives the fade in and out, and
 * intensity2 drives the pulse in the middle. The constructors work out the screen position once,
 * and drawing then only corrects it for scrolling. Delays, step sizes and scales come from global
 * tunables that all the texts share, so changing a step or scale also affects texts already on
 * show.
 */
#include "main/weapons/hp_effect.h"

#include <cstdio>
#include <limits>
#include <string>

#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/effect_canvas.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"

// constinit guarantees that these zeros are in place before the adjustable objects below are
// constructed with their addresses.
constinit int32_t hpeffect_delay = 0;
constinit int32_t hpeffect_default_timeout = 0;
constinit float hpeffect_level = 0.0f;
constinit float hpeffect_intensity_step = 0.0f;
constinit float hpeffect_intensity2_step = 0.0f;
constinit float hpeffect_scale = 0.0f;
constinit float hpeffect_addscale = 0.0f;
constinit float hpeffect_intensity = 0.0f;

namespace {

IntAdjustable delayTunable("hpeffect_delay", &hpeffect_delay);
IntAdjustable timeoutTunable("hpeffect_default_timeout", &hpeffect_default_timeout);
FloatAdjustable levelTunable("hpeffect_level", &hpeffect_level);
FloatAdjustable stepTunable("hpeffect_intensity_step", &hpeffect_intensity_step);
FloatAdjustable step2Tunable("hpeffect_intensity2_step", &hpeffect_intensity2_step);
FloatAdjustable scaleTunable("hpeffect_scale", &hpeffect_scale);
FloatAdjustable addScaleTunable("hpeffect_addscale", &hpeffect_addscale);
FloatAdjustable intensityTunable("hpeffect_intensity", &hpeffect_intensity);

// A double holds the sum of two int32_t values exactly, so the sum cannot overflow before it is
// clamped: 2147483647 moved by 10 stays at 2147483647.
int32_t Moved(int32_t value, int32_t by) { return SaturateToInt(double(value) + double(by)); }

uint8_t Byte(float channel) { return ColourChannelByte(channel); }

// A step of 0 or less would hold its phase for ever: it jumps to the end instead.
float Stepped(float value, float step, float sign) {
  // 2 and -1 lie beyond the limits of 1 and 0 that Update tests, so the phase ends on this step.
  // The negated comparison also catches a NaN step.
  if (!(step > 0.0f)) return sign > 0.0f ? 2.0f : -1.0f;
  return value + sign * step;
}

}  // namespace

QUARNEL_CLASS_ATTRIBUTES(HPEffect, GameObject, [](AttributeList& list) {
  list.Bytes<&HPEffect::txt, kHPEffectTextSize>("txt");
  list.Int<&HPEffect::startTimeout>("startTimeout");
  list.Int<&HPEffect::const_timeout>("const_timeout");
  list.Int<&HPEffect::timeout>("timeout");
  list.Int<&HPEffect::mode>("mode");
  list.Int<&HPEffect::x>("x");
  list.Int<&HPEffect::y>("y");
  list.Int<&HPEffect::type>("type");
  list.Float<&HPEffect::intensity>("intensity");
  list.Float<&HPEffect::intensity2>("intensity2");
  // Twelve bytes are the three floats of the colour.
  list.Bytes<&HPEffect::color, 12>("color");
  list.Float<&HPEffect::scale>("scale");
})

HPEffect::HPEffect(const Vec3& point, const char* text, int32_t offset, const float colour[3])
    : GameObject(nullptr),
      startTimeout(hpeffect_delay),
      const_timeout(hpeffect_default_timeout),
      timeout(hpeffect_default_timeout),
      mode(kHPWait),
      type(0),
      color({colour[0], colour[1], colour[2]}),
      scale(1.0f) {
  SetText(text);
  float px = 0.0f, py = 0.0f;
  // Projected only here: the text keeps this spot and does not follow whatever stood at the point.
  ProjectToScreen({point.x, point.y, point.z + hpeffect_level * ActorScale}, &px, &py);
  x = Moved(SaturateToInt(double(px)), offset);
  y = Moved(SaturateToInt(double(py)), offset);
}

// The temporary string lives until the delegated constructor returns, and SetText has copied its
// characters by then.
HPEffect::HPEffect(const Vec3& point, int32_t number, int32_t offset, const float colour[3])
    : HPEffect(point, std::to_string(number).c_str(), offset, colour) {}

// The origin is projected first and the result overwritten. Setting type to 1 is what keeps the
// scroll from being subtracted in DrawAfter3D. The object is only returned, not added to the world
// here.
HPEffect* HPEffect::HPEffectAtScreen(int32_t screenX, int32_t screenY, const char* text,
                                     const float colour[3]) {
  auto* effect = new HPEffect(ZeroVec3, text, 0, colour);
  effect->x = screenX;
  effect->y = screenY;
  effect->type = 1;
  return effect;
}

// Both must change: the end of the fade-in reloads timeout from const_timeout, while a text
// already holding counts down timeout itself.
void HPEffect::SetTimeout(int32_t ticks) { const_timeout = timeout = ticks; }

// Longer text is cut to 31 characters and always terminated, null becomes empty text, and a
// percent sign in the text is copied as it is.
void HPEffect::SetText(const char* text) {
  snprintf(txt, sizeof txt, "%s", text != nullptr ? text : "");
}

void HPEffect::Update() {
  switch (mode) {
    case kHPWait:
      // A delay of 3 takes three updates to count down, and the fourth starts the fade-in.
      if (startTimeout > 0) {
        --startTimeout;
      } else {
        intensity = 0.0f;
        mode = kHPFadeIn;
      }
      break;
    case kHPFadeIn:
      intensity = Stepped(intensity, hpeffect_intensity_step, 1.0f);
      // The test is strict, so with a step of 0.25 the fourth update reaches exactly 1 and the
      // fifth goes past it, is clamped and starts the hold.
      if (intensity > 1.0f) {
        intensity = 1.0f;
        timeout = const_timeout;
        mode = kHPHold;
      }
      break;
    case kHPHold:
      // Stopping at the lowest value avoids signed overflow. As the hold ends below 0, a timeout
      // of 2 lasts three updates.
      if (timeout > std::numeric_limits<int32_t>::min()) --timeout;
      if (timeout < 0) {
        intensity2 = 0.0f;
        mode = kHPPulseUp;
      }
      break;
    case kHPPulseUp:
      intensity2 = Stepped(intensity2, hpeffect_intensity2_step, 1.0f);
      if (intensity2 > 1.0f) {
        intensity2 = 1.0f;
        mode = kHPPulseDown;
      }
      break;
    case kHPPulseDown:
      intensity2 = Stepped(intensity2, hpeffect_intensity2_step, -1.0f);
      if (intensity2 < 0.0f) {
        intensity2 = 0.0f;
        mode = kHPFadeOut;
      }
      break;
    case kHPFadeOut:
      intensity = Stepped(intensity, hpeffect_intensity_step, -1.0f);
      if (intensity < 0.0f) {
        intensity = 0.0f;
        mode = kHPEnd;
      }
      break;
    case kHPEnd:
      // The object is marked one update after the fade-out ends; by then intensity is 0 and
      // nothing is drawn.
      to_kill = 1;
      break;
    default:
      break;
  }
}

float HPEffect::DrawnScale() const {
  // With both scales at 1 and hpeffect_addscale at 0.5, the peak of the pulse draws at 1.5.
  float s = hpeffect_scale * scale * (1.0f + hpeffect_addscale * intensity2);
  // Only the fade-out shrinks the text; the fade-in changes its opacity alone.
  if (mode == kHPFadeOut) s *= intensity;
  return s;
}

void HPEffect::DrawAfter3D() {
  if (!(intensity > 0.0f)) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAlpha);
  int32_t drawX = x, drawY = y;
  // x and y of a world text were fixed at creation, so the current scroll is taken off at each
  // draw.
  if (type == 0) {
    drawX = Moved(drawX, -TheBitmapEngine.scrollX);
    drawY = Moved(drawY, -TheBitmapEngine.scrollY);
  }
  const float s = DrawnScale();
  const uint8_t red = Byte(color.x), green = Byte(color.y), blue = Byte(color.z);
  // The 3D font takes the active back end's colour word.
  canvas.DrawText(txt, PackVertexColour(red, green, blue, Byte(intensity * hpeffect_intensity)),
                  float(drawX), float(drawY), s);
  // The second copy has the same place and scale as the first, with intensity2 as its alpha, so
  // the text looks stronger as the pulse rises.
  if (intensity2 > 0.0f)
    canvas.DrawText(txt, PackVertexColour(red, green, blue, Byte(intensity2)), float(drawX),
                    float(drawY), s);
  canvas.EndEffect();
}
