// A double of the weapons that notes every floating text and delayed light before the weapons
// below (the real ones) make them, in the form the stand-ins noted them:
// "SpawnTextEffect(f \"8+4\" scale 0.80 delay 0 colour 1.000 0.000 0.000)",
// "SpawnDelayedLight(1.00 0.20 0.00 at 10.00 21.00 7.00 radius 2.00 ticks 3)"; so are the
// explosions, particle bursts and bitmap effects ("SpawnExplosion(15, 27, 6)"). Header and
// source here; the programs that use it link the game.
#pragma once

#include <functional>
#include <string>

#include "tests/support/weapon_double.h"

class EffectWatch : public WeaponDouble {
 public:
  // Told of each call as it is made.
  explicit EffectWatch(std::function<void(const std::string& call)> sink)
      : sink_(std::move(sink)) {}

  void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                       int32_t delayTicks) override;
  void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                         int32_t ticks) override;
  void SpawnExplosion(const Vec3& point) override;
  void SpawnParticleBurst(const ParticleBurst& burst) override;
  void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale, float animationSpeed,
                         const float colour[3]) override;

 private:
  std::function<void(const std::string& call)> sink_;
};
