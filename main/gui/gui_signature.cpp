/*
 * Keeps one timed picture in a single shared record, which showing fills and hiding puts back to
 * its defaults. Both drawing functions compare the program clock with the stored start time, so
 * the phases need no update per tick. When the last phase has passed the record stays filled, and
 * the sprite held, until HideSignature runs.
 */
#include "main/gui/gui_signature.h"

#include <string>

#include "core/rdzen/clock.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gui/gui_services.h"
#include "renderapi/screen_rects.h"

namespace {

constexpr char kSignatureSprite[] = "intro.spr";
constexpr int32_t kLeft = 0, kTop = 440;
constexpr double kShownFrom = 2.0, kSteadyFrom = 3.0, kFadeFrom = 7.0, kShownUntil = 8.0;

struct SignatureState {
  uint8_t shown = 0;
  int32_t frame = 0;
  double startTime = 0.0;
  Sprite* picture = nullptr;
};
SignatureState Signature;

// The world reset's last step clears the picture (through the interface in use, so a test's
// double sees it).
const StateReset signatureReset(
    ResetLifetime::kGame, ResetLayer::kInterface, "signature picture",
    [] { Gui().HideSignature(); },
    [] {
      return Signature.shown != 0 ? "shown, frame " + std::to_string(Signature.frame)
                                  : std::string();
    });

double Elapsed() { return GetTimeSeconds() - Signature.startTime; }

}  // namespace

void ShowSignature(int32_t frame) {
  GuiFinalPass = 1;
  Signature.frame = frame;
  // A second call while the picture is held reuses the pointer, so the one Release in
  // HideSignature still balances the Acquire.
  if (Signature.picture == nullptr) Signature.picture = SpriteList().Acquire(kSignatureSprite);
  Signature.shown = 1;
  Signature.startTime = GetTimeSeconds();
}

void HideSignature() {
  GuiFinalPass = 0;
  // The release comes before the record is reset, because the reset drops the pointer kept here.
  if (Signature.picture != nullptr) SpriteList().Release(Signature.picture);
  Signature = SignatureState();
}

bool SignatureShown() { return Signature.shown != 0; }

void DrawSignature() {
  if (Signature.shown == 0 || Signature.picture == nullptr) return;
  double t = Elapsed();
  if (t >= kShownFrom && t <= kShownUntil) Signature.picture->Draw(kLeft, kTop, Signature.frame);
}

void DrawSignatureFades() {
  if (Signature.shown == 0 || Signature.picture == nullptr) return;
  const int32_t w = Signature.picture->FrameWidth(Signature.frame);
  const int32_t h = Signature.picture->FrameHeight(Signature.frame);
  double t = Elapsed();
  // Both ramps stay between 0 and 1: t = 2.25 gives 3.0 - 2.25 = 0.75, and t = 7.25 gives 0.25.
  if (t >= kShownFrom && t < kSteadyFrom)
    DarkenRect(kLeft, kTop, w, h, float(kSteadyFrom - t));
  else if (t >= kFadeFrom && t < kShownUntil)
    DarkenRect(kLeft, kTop, w, h, float(t - kFadeFrom));
}
