// A double of the weapons that notes each spawn of a beam, flame or ground effect with its
// arguments ("SpawnFlame(start 1.00 2.00 3.00 from 1 2 to 3 4 by rider weapon gun ticks 0 mode 0
// angle -0.80 distance 250.00)", points and numbers to two decimals) and makes nothing, so a
// test of what calls them reads the calls without the effects' own. Header and source here;
// the programs that use it link the game.
#pragma once

#include <functional>
#include <string>

#include "tests/support/weapon_double.h"

class BeamSpawnNotes : public WeaponDouble {
 public:
  explicit BeamSpawnNotes(std::function<void(const std::string& call)> sink)
      : sink_(std::move(sink)) {}

  GameObject* SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLaser(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         Actor* attacker, GameObject* weapon, const char* linkPoint) override;
  GameObject* SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                         GameObject* weapon, int32_t extraTicks, int32_t mode, float angle,
                         float emitDistance) override;
  GameObject* SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from, AreaTile to) override;
  GameObject* SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                           AreaTile to) override;
  void SpawnFala(int32_t col, int32_t row) override;
  void SpawnNapalm() override;
  void PlayFreezerSound(const Vec3& position) override;

 private:
  std::function<void(const std::string& call)> sink_;
};
