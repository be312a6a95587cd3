// The transformation's step and drawing on the actors' record (main/gameobj/actor/morf.h): the
// halo "nowy" pulsing between morf_gr and 1, ten sparks of "poswiata" that start one every
// fourth update and circle upwards ever faster, and after the delay the new model fading in.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/morf.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/game_weapons.h"
#include "renderapi/render_state.h"

namespace {

constexpr float kTurn = 2.0f * kPiF;
constexpr int32_t kSparkInterval = 4;
constexpr float kSparkSize = 80.0f;
constexpr Vec3 kSparkColour = {0.5f, 0.5f, 0.8f};

void StepPulse(Morf& morf) {
  morf.gr += morf.dr;
  if (morf.gr > 1.0f) {
    morf.gr = 1.0f;
    morf.dr = -morf.dr;
  } else if (morf.gr < morf_gr) {
    morf.gr = morf_gr;
    morf.dr = -morf.dr;
  }
}

void StepSparks(Morf& morf) {
  if (morf.ticks % kSparkInterval == 0) {
    // Takes the first idle slot in array order. Nothing here clears active, so once all slots are
    // in use no further spark starts.
    auto idle = std::find_if(std::begin(morf.particles), std::end(morf.particles),
                             [](const MorfParticle& p) { return p.active == 0; });
    if (idle != std::end(morf.particles)) idle->active = 1;
  }
  // Stops at INT32_MAX instead of overflowing. That value leaves 3 when divided by 4, so no spark
  // starts on it.
  if (morf.ticks < INT32_MAX) ++morf.ticks;
  for (MorfParticle& p : morf.particles) {
    if (p.active == 0) continue;
    p.angle += p.speed;
    if (p.angle >= kTurn) p.angle -= kTurn;
    // The climb takes the rise from before this update's increase: starting from a rise of 0,
    // three updates add 0, 1 and 2 times ActorScale.
    p.climb += p.rise;
    p.rise += ActorScale;
  }
}

void DrawNewModel(Morf& morf, EffectCanvas& canvas) {
  canvas.PlaceTurned(morf.position, morf.heading, ActorScale);
  canvas.RenderModelLit(*morf.model, float(morf.sint) / 255.0f, &morf.player);
}

void DrawHalo(Morf& morf, EffectCanvas& canvas) {
  const Mat3 stretch = {{morf_scale, 0.0f, 0.0f, 0.0f, morf_scale, 0.0f, 0.0f, 0.0f, morf_scale_z}};
  canvas.PlaceTilted(morf.position, stretch, ActorScale);
  const float glow = morf_a * morf.gr;
  const float tint[4] = {glow, glow, glow, glow};
  canvas.RenderModel(*morf.halo, tint);
}

void DrawSparks(Morf& morf, EffectCanvas& canvas) {
  for (const MorfParticle& p : morf.particles) {
    if (p.active == 0) continue;
    const float s = std::sin(p.angle), c = std::cos(p.angle);
    // Here height is the radius of the circle in x and y; only climb lifts the spark.
    const Vec3 at = {morf.position.x + c * p.height, morf.position.y + s * p.height,
                     morf.position.z + p.climb};
    canvas.DrawFrame(*morf.glow, {at, 0, kSparkSize, 1.0f, kSparkColour});
  }
}

}  // namespace

void GameWeapons::Update(Morf& morf) {
  if (morf.taken == 0) {
    morf.taken = 1;
    morf.glow = AcquireEffectTexture("poswiata");
    morf.halo = AcquireEffectModel("nowy");
  }
  StepPulse(morf);
  StepSparks(morf);
  // While the delay runs, neither life nor sint moves. A delay of 3 uses up three updates, and the
  // fourth is the first to count life.
  if (morf.delay > 0) {
    --morf.delay;
    return;
  }
  // A life of 10 reaches 0 on the tenth counted update and sets to_kill on the eleventh.
  if (--morf.life < 0) morf.to_kill = 1;
  // The step is held to 0..255 before the sum, so a negative morf_add cannot make the model fade
  // out again.
  morf.sint = std::min(255, morf.sint + std::clamp(int32_t(morf_add), 0, 255));
  if (morf.model != nullptr) morf.player.Update(morf.position);
}

void GameWeapons::Draw3D(Morf& morf) {
  // Without a model nothing is drawn, not even the halo and sparks. DrawNewModel dereferences the
  // model and relies on this check.
  if (morf.model == nullptr) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAlpha);
  if (morf.delay <= 0) DrawNewModel(morf, canvas);
  canvas.EndEffect();
  // The halo and the sparks glow over what is behind them.
  canvas.BeginEffect(kBlendAdditive);
  if (morf.halo != nullptr) DrawHalo(morf, canvas);
  if (morf.glow != nullptr) DrawSparks(morf, canvas);
  canvas.EndEffect();
}
