// The satellite strikes: their start delays, the beam's fade and turn, the column's four quads
// facing the camera.
#include "main/weapons/satellite_strikes.h"

#include <cmath>
#include <string>

#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/projectile_tunables.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/render_state.h"

namespace {

constexpr double kFullTurn = 6.283185307179586;
// Half the column's width and the height of one of its quads, before the strike's own scale and
// ActorScale are applied.
constexpr float kColumnUnit = 100.0f;
constexpr int32_t kColumnQuads = 4;
constexpr float kStrikeLightHeight = 1200.0f;
constexpr float kStrikeLightRange = 1200.0f;
constexpr int32_t kEffectKind = 7;

}  // namespace

// The life and the fade step are copied from the tunables here, so changing those two later
// affects only new beams, while the turn, the scales and attack_ebeam_iw are read afresh as the
// beam runs.
EBeam::EBeam(Actor* attacker, GameObject* weapon, AreaTile attackerTile, AreaTile targetTile,
             const Vec3& at, int32_t startDelay)
    : GameObject(nullptr),
      model(AcquireEffectModel("beam", true)),
      attack{attacker, weapon, attackerTile, targetTile},
      brightnessStep(attack_ebeam_dw),
      life(attack_ebeam_life),
      delay(startDelay),
      position(at) {}

EBeam::~EBeam() { ReleaseModel(model); }

// The start delay is used up first, and life, angle and brightness stand still meanwhile: with a
// delay of 3, three calls return early and the fourth is the first real step.
void EBeam::Update() {
  if (delay > 0) {
    delay -= 1;
    return;
  }
  life -= 1;
  if (life < 0) to_kill = 1;
  double turned = double(angle) + double(attack_ebeam_dk);
  // One subtraction is enough to keep the angle within a turn as long as attack_ebeam_dk is not
  // negative and not above a full turn.
  if (turned > kFullTurn) turned -= kFullTurn;
  angle = float(turned);
  brightness += brightnessStep;
  if (brightness > 1.0f) brightness = 1.0f;
  if (brightness < 0.0f) {
    brightness = 0.0f;
    to_kill = 1;
  }
  // Reverses the fade once, as the countdown passes attack_ebeam_iw, so that value must lie below
  // the starting life for a fade-out. With a life of 50 and 10 here, the 40th step flips the sign
  // and the 41st is the first to dim.
  if (life == attack_ebeam_iw) brightnessStep = -brightnessStep;
}

void EBeam::DrawAfter3D() {
  if (model == nullptr) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  const float c = std::cos(angle), s = std::sin(angle);
  const Mat3 turn = {{c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f}};
  const Mat3 scale = {{attack_ebeam_scale, 0.0f, 0.0f, 0.0f, attack_ebeam_scale, 0.0f, 0.0f, 0.0f,
                       attack_ebeam_scale_z}};
  canvas.PlaceTilted(position, Product(turn, scale), ActorScale);
  const float tint[4] = {brightness, brightness, brightness, brightness};
  canvas.RenderModel(*model, tint);
  canvas.EndEffect();
}

LStrike::LStrike(Actor* attacker, GameObject* weapon, AreaTile attackerTile, AreaTile targetTile,
                 const Vec3& at, int32_t startDelay)
    : GameObject(nullptr),
      attack{attacker, weapon, attackerTile, targetTile},
      life(attack_lstrike_life),
      delay(startDelay),
      position(at) {
  PreloadTextureList(ResourcePathCopy(kEffectKind, "LStrike").c_str(), 1);
  model = AcquireEffectModel("chaingun", true);
  texture = AcquireEffectTexture("LStrike");
  light = TakeEffectLight(*this, {at.x, at.y, at.z + kStrikeLightHeight * ActorScale},
                          kStrikeLightRange * ActorScale, 1.0f, 1.0f, 1.0f);
}

LStrike::~LStrike() {
  ReleaseModel(model);
  ReleaseAnimatedTexture(texture);
}

void LStrike::Update() {
  if (delay > 0) {
    delay -= 1;
    return;
  }
  life -= 1;
  if (life < 0) to_kill = 1;
}

void LStrike::DrawAfter3D() {
  // The model is not drawn, yet the column also needs it to have loaded.
  if (model == nullptr || texture == nullptr) return;
  DrawStrike();
}

void LStrike::DrawStrike() {
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAdditive);
  canvas.PlaceScaled(position, ActorScale);
  const Vec3 eye = canvas.CameraInPlacedFrame();
  // Seen from straight above the column keeps the facing it last had.
  facing = FlatUnitOr({-eye.y, eye.x, 0.0f}, facing);
  const float h = kColumnUnit * attack_lstrike_scale;
  const Vec3 pa = h * facing, pb = -pa;
  // The frame follows the shared tick count, so all strikes animate in step.
  BindEffectFrame(texture, uint32_t(GameClock.LogicTickCount));
  const float height = kColumnUnit * attack_lstrike_scale_z;
  // Stacks the quads upwards, each showing the whole texture: at a z scale of 1 they cover heights
  // 0 to 100, 100 to 200, and so on to 400.
  for (int32_t k = 0; k < kColumnQuads; ++k) {
    const float low = float(k) * height, high = float(k + 1) * height;
    const EffectCorner corners[4] = {{{pa.x, pa.y, low}, 1.0f, 1.0f},
                                     {{pb.x, pb.y, low}, 0.0f, 1.0f},
                                     {{pb.x, pb.y, high}, 0.0f, 0.0f},
                                     {{pa.x, pa.y, high}, 1.0f, 0.0f}};
    canvas.DrawQuads(corners, 1, 0xFFFFFFFFu);
  }
  canvas.EndEffect();
}
