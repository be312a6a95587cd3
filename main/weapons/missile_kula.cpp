// The fireball: held between its thrower's hands while it grows, thrown at the target point,
// and exploding there at once (mode 4) or, landed, when its owner calls for it once enough enemy
// turns have passed (mode 0). Other modes only show a held ball for a while.
#include <algorithm>
#include <cmath>
#include <string>

#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/explosions.h"
#include "main/weapons/game_weapons.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/scene_lights.h"

namespace {

// Runs a ball through its stages by counters: startDelay, then holdCount, then for a landed ball
// turnCounter. While turnCounter is 0 the ball is held or flying; 1 means it may explode, and more
// means that enemy turns must still pass. Update drives the holding and the flight,
// OnEnemyTurnStart the countdown, and OnImpact sets off a landed ball that is ready. The ball
// keeps its own attacker, weapon and position beside the Missile fields and copies its position
// into pos at the end of a full update.
constexpr int32_t kAnimatedTextureKind = 7;
constexpr float kLightRange = 1100.0f;
constexpr float kWobble = 0.2f;
constexpr float kNoLength = 0.001f;
constexpr int32_t kModeHeld = 2;
constexpr int32_t kHeldTicks = 110;

// Updates that pass before the ball moves, grows or counts: 32 in mode 1, 45 in mode 2 and none in
// the others.
int32_t StartDelayOf(int32_t mode) { return mode == 1 ? 32 : mode == kModeHeld ? 45 : 0; }

bool Throws(int32_t mode) { return mode == 0 || mode == 4; }

}  // namespace

// The base class gets the start as its target too, since Throw sets up the real flight later from
// wherever the ball is then. frameB begins one ahead of frameA so that the two drawn layers show
// different pictures.
Kula::Kula(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target, Actor* thrower,
           GameObject* firing, int32_t ballMode)
    : Missile(startAt, from, to, startAt, "kula", nullptr, nullptr, 0.0f, 0.0f),
      attacker(thrower),
      weapon(firing),
      ballPos(startAt),
      targetPoint(target),
      holdCount(ballMode == kModeHeld ? kHeldTicks : attack_ball_life),
      mode(ballMode),
      startDelay(StartDelayOf(ballMode)),
      size(0.1f),
      maxSize(attack_ball_ms),
      ballSpeed(attack_ball_speed),
      stepA(0.024f),
      stepB(0.018f),
      ballTexture(AcquireEffectTexture("kula")),
      frameB(1) {
  targetTile[0] = to.col;
  targetTile[1] = to.row;
  attackerTile[0] = from.col;
  attackerTile[1] = from.row;
  // The halo goes into the base class's sprite, so ~Missile releases it; ~Kula has only the ball
  // texture to give back.
  animTxt = AcquireEffectTexture("poswiata");
  AttachLight(kLightRange * ActorScale, 0.1f, 0.1f, 0.1f);
  PreloadTextureList(std::string(ResourcePath(kAnimatedTextureKind, "KulaExpl")).c_str(), 1);
}

Kula::~Kula() { AnimatedTextureList().Release(ballTexture); }

void Kula::Update() {
  if (restored != 0) {
    to_kill = 1;
    return;
  }
  if (startDelay > 0) {
    --startDelay;
    return;
  }
  // The hold comes before the countdown. With holdCount 3 the ball is held for three updates, the
  // third also calls Throw from the hands' latest position, and the fourth makes the first move.
  if (holdCount > 0) Hold();
  Glow();
  Wobble();
  if (size < maxSize) size += attack_ball_ds;
  // Once landed the ball stops counting and flying, but it still glows and wobbles.
  if (turnCounter == 0) {
    --holdCount;
    if (Throws(mode)) {
      if (holdCount == 0) Throw();
      if (holdCount < 0) FlyOn();
    } else if (holdCount < 0) {
      if (auto* thrower = dynamic_cast<Actor*>(attacker)) {
        // The thrower may already have another ball, so its pointer is cleared only if it still
        // means this one.
        if (thrower->effect.kula == this) thrower->effect.kula = nullptr;
        thrower->effect.wid_kula = 0;
      }
      to_kill = 1;
    }
  }
  // The screen rectangle follows the ball.
  pos = ballPos;
}

// Between the thrower's hands; without a thrower it stays where it was.
void Kula::Hold() {
  auto* thrower = dynamic_cast<Actor*>(attacker);
  if (thrower == nullptr) return;
  const Vec3 a = thrower->GetBonePosition("kula1");
  const Vec3 b = thrower->GetBonePosition("kula2");
  ballPos = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

void Kula::Glow() {
  if (light == nullptr) return;
  light->worldPosition = ballPos;
  // Blue decides for all three colours. From 0.1 it takes about 24 updates, which leaves the light
  // near (0.58, 0.7, 0.9).
  if (light->colour[2] < 0.9f) {
    light->colour[0] += 0.02f;
    light->colour[1] += 0.025f;
    light->colour[2] += 0.033333335f;
  }
}

void Kula::Wobble() {
  // wobbleA swings between -0.2 and 0.2 and fades between the two layers in DrawAfter3D. Starting
  // from 0 in steps of 0.024, the ninth update would reach 0.216 and is held at 0.2.
  wobbleA += stepA;
  if (wobbleA > kWobble) {
    wobbleA = kWobble;
    stepA = -stepA;
    // At the upper limit the second layer has opacity 0, so its picture can change unseen; the
    // lower limit does the same for the first layer.
    frameB = (frameB + 1) % 3;
  } else if (wobbleA < -kWobble) {
    wobbleA = -kWobble;
    stepA = -stepA;
    frameA = (frameA + 1) % 3;
  } else if (wobbleA == kWobble) {
    frameB = (frameB + 1) % 3;
  } else if (wobbleA == -kWobble) {
    frameA = (frameA + 1) % 3;
  }
  // Swings by a different step than wobbleA, so the pulsing size does not keep time with the
  // fading.
  wobbleB += stepB;
  if (wobbleB > kWobble || wobbleB < -kWobble) {
    wobbleB = std::clamp(wobbleB, -kWobble, kWobble);
    stepB = -stepB;
  }
}

// From where the ball is to the target point, at its speed a tick; thrown at its own position
// it arrives at once.
void Kula::Throw() {
  start = ballPos;
  const Vec3 d = {targetPoint.x - ballPos.x, targetPoint.y - ballPos.y, targetPoint.z - ballPos.z};
  range2 = d.x * d.x + d.y * d.y + d.z * d.z;
  const float len = std::sqrt(range2);
  const float step = len < kNoLength ? 0.0f : ActorScale * ballSpeed / len;
  // Here dir is the movement of one update, not a unit vector. For a distance of 98 and a scaled
  // speed of 5 its length is 5, and the ball arrives on the twentieth move.
  Missile::dir = {d.x * step, d.y * step, d.z * step};
}

void Kula::FlyOn() {
  const Vec3& v = Missile::dir;
  ballPos = {ballPos.x + v.x, ballPos.y + v.y, ballPos.z + v.z};
  const Vec3 flown = {ballPos.x - start.x, ballPos.y - start.y, ballPos.z - start.z};
  if (range2 > flown.x * flown.x + flown.y * flown.y + flown.z * flown.z) return;
  // The last move may overshoot, so the ball is put exactly on the target before it bursts or lies
  // there.
  ballPos = targetPoint;
  auto* thrower = dynamic_cast<Actor*>(attacker);
  if (mode == 4) {
    Burst();
  } else {
    // At least 2, because 0 would mean still flying and 1 ready to explode. With attack_ball_exp 2
    // the count starts at 5 and four enemy turns bring it to 1.
    turnCounter = std::max(attack_ball_exp + 3, 2);
  }
  // Given back on arrival in both cases, so the thrower does not wait for a landed ball to
  // explode.
  if (thrower != nullptr) thrower->ReleasePendingEffect();
}

// The attack resolved (once), the explosion and its sound; the ball ends.
void Kula::Burst() {
  auto* firing = dynamic_cast<Weapon*>(weapon);
  Fighter* thrower = attacker != nullptr && attacker->IsFighter() != 0
                         ? dynamic_cast<Fighter*>(attacker)
                         : nullptr;
  // Without a weapon or a living fighter the attack is left out, but the explosion still shows.
  if (firing != nullptr && thrower != nullptr)
    Weapons().ResolveAttack(*firing, thrower, attackerTile[0], attackerTile[1], targetTile[0],
                            targetTile[1], 1);
  // Cleared so that a second call before the ball is deleted cannot resolve the attack again.
  weapon = nullptr;
  SpawnKulaExplosion(ballPos);
  Sound().StartSound("kula_explo.wav", ballPos, 1.0f);
  to_kill = 1;
}

void Kula::OnEnemyTurnStart() {
  // Stops at 1, where the ball stays ready, and leaves the 0 of a ball that has not landed alone.
  if (turnCounter > 1) --turnCounter;
}

void Kula::OnImpact() {
  if (turnCounter == 1) Burst();
}

void Kula::ForgetKilledObjects() {
  // The ball outlives its thrower: Hold then leaves it in place, and Burst skips the attack.
  if (attacker != nullptr && attacker->to_kill != 0) attacker = nullptr;
  if (weapon != nullptr && weapon->to_kill != 0) weapon = nullptr;
}

// Two cross-fading layers of the ball and its halo; nothing for a maximum size of 0 or less.
void Kula::DrawAfter3D() {
  if (model == nullptr || ballTexture == nullptr || attack_ball_ms <= 0.0f) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kKeepBlendMode);
  // Grows with the ball and is 130 when size equals attack_ball_ms; the test above keeps this from
  // dividing by 0.
  const float r = size * 130.0f / attack_ball_ms;
  // Turns the swing of -0.2 to 0.2 into an opacity of 0 to 1. At wobbleA 0.1 the layers get 0.75
  // and 0.25.
  const float i = 0.5f + 2.5f * wobbleA;
  canvas.DrawFrame(*ballTexture, {ballPos, frameA, r + 40.0f * wobbleB, i});
  canvas.DrawFrame(*ballTexture, {ballPos, frameB, r - 40.0f * wobbleB + 8.0f, 1.0f - i});
  if (animTxt != nullptr)
    canvas.DrawFrame(
        *animTxt,
        {ballPos, 0, size * 400.0f / attack_ball_ms, 1.0f, {0.2f + 0.08f * wobbleA, 0.2f, 0.4f}});
  canvas.FlushFrames();
  canvas.EndEffect();
}

void GameWeapons::OnImpact(GameObject& kula) {
  // Objects of another class are ignored, and a ball that is not ready does nothing.
  if (auto* ball = dynamic_cast<Kula*>(&kula)) ball->OnImpact();
}
