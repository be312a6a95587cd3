// The scripted shot flash (scriptlet FX_WEAPON): after a delay the muzzle flash is linked on the
// shooter's hand or hands for a few ticks, then it is removed, smoke rises and the object ends.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/game_object.h"

class Actor;

class Strzal : public GameObject {
 public:
  // mode 0: one-hand flash, any other value: two-hand flash.
  Strzal(int32_t flashMode, Actor* shooter);
  // Ticks the delay, then the flash; marks itself to_kill on the tick the flash ends.
  void Update() override;
  void DrawAfter3D() override {}

  // The shooter, by id: it may be deleted before the flash ends.
  Actor* Owner() const;

  int32_t ownerId = -1;
  int32_t delay = 0;
  int32_t duration = 0;
  int32_t mode = 0;

 private:
  void LinkFlash(Actor& shooter) const;
  void EndFlash(Actor& shooter) const;
};

// Makes the flash, adds it to the world and runs its first tick at once.
void CreateStrzalFromScript(int32_t mode, Actor* owner);
