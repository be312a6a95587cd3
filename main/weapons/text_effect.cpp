/*
 * Runs a floating text as a small state machine in screen coordinates. The constructors project a
 * world point once and keep the result, so the text does not follow its object afterwards. Update
 * then moves y by slide and steps intensity through the phases in mode, ending with to_kill, while
 * DrawAfter3D only reads that state and turns it into a colour and a position. SpawnTextEffect is
 * the way in for texts over an object, either directly or through a Delayer.
 */
#include "main/weapons/text_effect.h"

#include <cstdio>
#include <limits>

#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/delayer.h"
#include "main/weapons/game_weapons.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"

// These hold 0 until the adjustables below are given values. With all of them at 0 a text passes
// through its four phases in four updates.
constinit int32_t teff_height = 0;
constinit float teff_m1_step = 0.0f;
constinit float teff_m2_step = 0.0f;
constinit int32_t teff_m2_timelen = 0;
constinit float teff_m3_step = 0.0f;
constinit int32_t teff_wait_a_little = 0;
constinit int32_t teff_linedist = 0;

namespace {

IntAdjustable heightTunable("teff_height", &teff_height);
FloatAdjustable fadeInTunable("teff_m1_step", &teff_m1_step);
FloatAdjustable flashTunable("teff_m2_step", &teff_m2_step);
IntAdjustable holdTunable("teff_m2_timelen", &teff_m2_timelen);
FloatAdjustable fadeOutTunable("teff_m3_step", &teff_m3_step);
IntAdjustable waitTunable("teff_wait_a_little", &teff_wait_a_little);
IntAdjustable lineTunable("teff_linedist", &teff_linedist);

constexpr int32_t kTopMargin = 79;  // a text projected this high or higher drifts down
constexpr int32_t kDriftDownStart = 50;
constexpr int32_t kAlphaBlend = 2;

// Adds in double, which holds the sum of two int32_t values exactly, so the addition cannot
// overflow before it is brought back into range.
int32_t Moved(int32_t value, int32_t by) { return SaturateToInt(double(value) + double(by)); }

uint8_t Byte(float channel) { return ColourChannelByte(channel); }

}  // namespace

QUARNEL_CLASS_ATTRIBUTES(TextEffect, GameObject, [](AttributeList& list) {
  list.Int<&TextEffect::slide>("slide");
  list.Bytes<&TextEffect::txt, kTextEffectTextSize>("txt");
  list.Int<&TextEffect::mode>("mode");
  list.Int<&TextEffect::timeLen>("timeLen");
  list.Int<&TextEffect::x>("x");
  list.Int<&TextEffect::y>("y");
  list.Int<&TextEffect::lockOnScreen>("lockOnScreen");
  list.Float<&TextEffect::intensity>("intensity");
  list.Bytes<&TextEffect::color, 12>("color");
  list.Float<&TextEffect::scale>("scale");
})

TextEffect::TextEffect(const Vec3& at, const char* text, const float colour[3])
    : GameObject(nullptr) {
  // The text goes in as an argument and not as the format, so a percent sign in it is printed as
  // it is. Longer texts are cut to fit, with the terminator kept.
  snprintf(txt, sizeof txt, "%s", text != nullptr ? text : "");
  color = {colour[0], colour[1], colour[2]};
  mode = kTextFadeIn;
  intensity = 0.0f;
  scale = 1.0f;
  slide = -1;
  lockOnScreen = 0;
  float px = 0.0f, py = 0.0f;
  ProjectToScreen({at.x, at.y, at.z + float(teff_height) * ActorScale}, &px, &py);
  x = SaturateToInt(double(px));
  y = SaturateToInt(double(py));
}

TextEffect::TextEffect(GameObject& over, const char* text, const float colour[3])
    : TextEffect(
          [&over] {
            Vec3 at = ZeroVec3;
            // The point is reset as a whole when the lookup fails, so a partly filled one is not
            // used.
            if (!ScriptWorldPosition(over, &at)) at = ZeroVec3;
            return at;
          }(),
          text, colour) {
  // A projected y of 80 stays and rises; 79 becomes 50 and sinks.
  if (y > kTopMargin) return;
  y = kDriftDownStart;
  slide = 1;
}

TextEffect* TextEffect::TextEffectAtScreen(int32_t screenX, int32_t screenY, const char* text,
                                           const float colour[3]) {
  // The projection of the origin is thrown away by the two assignments below. lockOnScreen stays
  // 0, so the scroll is still subtracted when drawing unless the caller sets it.
  auto* effect = new TextEffect(ZeroVec3, text, colour);
  effect->x = screenX;
  effect->y = screenY;
  return effect;
}

void TextEffect::Update() {
  switch (mode) {
    case kTextFadeIn:
      // With a step of 0.25 the text is fully opaque on the fourth tick.
      intensity = teff_m1_step > 0.0f ? intensity + teff_m1_step : 1.0f;
      if (intensity >= 1.0f) {
        intensity = 1.0f;
        mode = kTextFlash;
        if (teff_wait_a_little == 0) y = Moved(y, slide);
        return;
      }
      break;
    case kTextFlash:
      // Here intensity is the share of white and runs down from 1. The test below is strict, so a
      // step of 0.5 gives 0.5, 0 and -0.5 and takes three ticks; then intensity goes back to 1 to
      // serve as the alpha.
      intensity = teff_m2_step > 0.0f ? intensity - teff_m2_step : -1.0f;
      if (intensity < 0.0f) {
        intensity = 1.0f;
        mode = kTextHold;
        timeLen = teff_m2_timelen;
      }
      break;
    case kTextHold:
      // The guard keeps the decrement from overflowing at the lowest int32_t.
      if (timeLen > std::numeric_limits<int32_t>::min()) --timeLen;
      if (timeLen <= 0) {
        mode = kTextFadeOut;
        y = Moved(y, slide);
        return;
      }
      break;
    case kTextFadeOut:
      intensity = teff_m3_step > 0.0f ? intensity - teff_m3_step : -1.0f;
      if (intensity < 0.0f) {
        intensity = 0.0f;
        to_kill = 1;
      }
      break;
    default:
      to_kill = 1;
      return;
  }
  // With teff_wait_a_little set, the text stands still through the fade-in and flash. The tick
  // that ends the flash already moves it, since mode has changed by then.
  if (teff_wait_a_little == 0 || mode > kTextFlash) y = Moved(y, slide);
}

void TextEffect::DrawAfter3D() {
  // Written as a negation so that a NaN intensity is not drawn either.
  if (!(intensity > 0.0f)) return;
  float red = color.x, green = color.y, blue = color.z, alpha = intensity;
  if (mode == kTextFadeIn) {
    red = green = blue = 1.0f;
  } else if (mode == kTextFlash) {
    // Blends towards white: a red of 0.2 at intensity 0.5 becomes 0.6, and at 0 it is the text's
    // own colour.
    red += (1.0f - red) * intensity;
    green += (1.0f - green) * intensity;
    blue += (1.0f - blue) * intensity;
    alpha = 1.0f;
  }
  int32_t drawX = x, drawY = y;
  if (lockOnScreen == 0) {
    drawX = Moved(drawX, -TheBitmapEngine.scrollX);
    drawY = Moved(drawY, -TheBitmapEngine.scrollY);
  }
  PushBlendMode();
  PushDepthWrite();
  SetBlendMode(kAlphaBlend);
  SetDepthWrite(0);
  // The 3D font takes the active back end's colour word.
  if (GameFont3D != nullptr)
    GameFont3D->DrawTextCentered(txt,
                                 PackVertexColour(Byte(red), Byte(green), Byte(blue), Byte(alpha)),
                                 0, float(drawX), float(drawY), scale);
  PopDepthWrite();
  PopBlendMode();
}

void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                     int32_t delayTicks) {
  // Built at once even when delayed, so the position is the object's at the time of the call, not
  // at the end of the delay.
  auto* effect = new TextEffect(over, text, colour);
  effect->scale = textScale;
  if (delayTicks <= 0)
    AddObject(effect);
  else
    AddObject(new Delayer(delayTicks, effect));
}

void GameWeapons::SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                                  float textScale, int32_t delayTicks) {
  ::SpawnTextEffect(over, text, colour, textScale, delayTicks);
}
