// The scripted shot flash.
#include "main/gameobj/actor/strzal.h"

#include <cmath>
#include <cstdint>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/attack_animation.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/weapon_services.h"

namespace {

// Compared with the shooter's nameID in LinkFlash, for the one-hand flash.
constexpr int32_t kPistolShooterNameId = 26;
constexpr float kPistolShooterRaise = 10.0f;
constexpr float kSmokeColour[3] = {1.0f, 1.0f, 1.0f};

// A counter far below -1 means nothing more, so it stops there rather than wrapping.
int32_t Decrement(int32_t& value) {
  if (value > INT32_MIN) --value;
  return value;
}

}  // namespace

// Keeps the shooter's id and not the pointer, so Owner can tell later whether the actor still
// exists. Without a shooter the id is -1: the object counts down and ends, linking nothing and
// making no smoke.
Strzal::Strzal(int32_t flashMode, Actor* shooter)
    : GameObject(nullptr),
      ownerId(shooter != nullptr ? shooter->id : -1),
      delay(flashMode != 0 ? attack_shotgun_hit_delay : attack_dartgun_delay),
      duration(SaturateToInt(attack_rifle_flash_timeout)),
      mode(flashMode) {}

Actor* Strzal::Owner() const {
  // A negative id is not looked up, and the object found must say it is an actor before the cast.
  GameObject* found = ownerId >= 0 ? FindObjectById(ownerId) : nullptr;
  return found != nullptr && found->IsActor() != 0 ? static_cast<Actor*>(found) : nullptr;
}

void Strzal::Update() {
  if (to_kill != 0) return;
  // A delay of 2 returns on the ticks that leave 1 and 0 and goes on at -1, the third tick.
  if (Decrement(delay) >= 0) return;
  // Starts falling on the tick that links the flash: with a duration of 3 the flash ends three
  // ticks later, with 0 on the same tick.
  Decrement(duration);
  Actor* shooter = Owner();
  if (delay == -1 && shooter != nullptr) LinkFlash(*shooter);
  // Below -1 too: a negative timeout must not keep the flash alive.
  if (duration > -1) return;
  if (shooter != nullptr) EndFlash(*shooter);
  to_kill = 1;
}

void Strzal::LinkFlash(Actor& shooter) const {
  ModelTemplate* flash = AcquireEffectModel(0, "chaingun");
  AnimatedTexture* texture = AcquireEffectTexture(kEffectChaingun, "chaingun");
  if (mode != 0) {
    Mat3 orientation;
    shooter.ActivateLink(
        "two_hands", flash, 1, texture,
        {attack_shotgun_flash_disp_x, attack_shotgun_flash_disp_y, attack_shotgun_flash_disp_z},
        MakeRotationY(-0.1f, orientation), attack_rifle_flash_scale);
    return;
  }
  Vec3 offset = {attack_pistol_flash_disp_x, attack_pistol_flash_disp_y,
                 attack_pistol_flash_disp_z};
  Mat3 orientation = pistolFlashOrientation;
  if (shooter.nameID == kPistolShooterNameId) {
    offset.z += kPistolShooterRaise;
    Mat3 tilt;
    Mat3Multiply(orientation, MakeRotation2D(-0.2f, tilt), pistolFlashOrientation);
  }
  shooter.ActivateLink("one_hand", flash, 1, texture, offset, orientation,
                       attack_pistol_flash_scale);
}

void Strzal::EndFlash(Actor& shooter) const {
  // The null model clears the link, so the name chosen by mode must match the one LinkFlash used.
  shooter.ActivateModelLink(mode != 0 ? "two_hands" : "one_hand", nullptr, 0, nullptr, ZeroVec3,
                            IdentityMat3, 1.0f);
  // The smoke point turns with the shooter: attack_dartgun_y_disp runs along the heading,
  // attack_dartgun_x_disp across it. At h = 0 the point is p.x + y_disp * s, p.y - x_disp * s, in
  // both modes.
  const float h = *shooter.angle + shooter.display.angleAdd;
  const float s = ActorScale;
  const Vec3 p = shooter.Position();
  const Vec3 at = {
      p.x + (std::cos(h) * attack_dartgun_y_disp + std::sin(h) * attack_dartgun_x_disp) * s,
      p.y + (std::sin(h) * attack_dartgun_y_disp - std::cos(h) * attack_dartgun_x_disp) * s,
      p.z + attack_dartgun_level * s};
  Weapons().SpawnBitmapEffect(at, "smoke2", attack_dartgun_smoke_scale, 1.0f, kSmokeColour);
}

void CreateStrzalFromScript(int32_t mode, Actor* owner) {
  auto* flash = new Strzal(mode, owner);
  AddObject(flash);
  // AddObject destroys an object already marked to_kill; a new one never is.
  flash->Update();
}
