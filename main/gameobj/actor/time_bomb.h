// Time bombs: fighters on the combat grid that hits never damage and that count down once per
// enemy turn. The small bomb explodes through a temporary time-bomb weapon that strikes its
// effect area; the large one puts every fighter through its death. Also the placement of the
// grid objects that a weapon or a script puts on a free cell (time bombs and distractors), with
// their run-long name counters.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class Scripter;

class TimeBomb : public Fighter {
  QUARNEL_REGISTERED_CLASS(TimeBomb)
 public:
  explicit TimeBomb(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeTimeBomb; }
  int32_t IsFighter() override { return 0; }
  int32_t IsCreature() override { return 0; }
  int32_t IsFixed() override { return 0; }
  int32_t Hit(int32_t, GameObject*, Fighter*, int32_t) override { return 0; }
  void ForgetKilledObjects() override;
  // The "time %d" label at the top left of the screen rectangle, instead of the fighter's
  // overlays.
  void DrawAfter3D() override;

  // Once per enemy turn with the bomb's cell: counts down and, at 0 in a combat level, explodes,
  // leaves the grid and is marked for deletion. A bomb already marked does nothing.
  virtual void OnTurn(int32_t col, int32_t row);

  // The owner and the id it had, so that another object made at a deleted owner's address is
  // not taken for it.
  void SetOwner(Fighter* hero);
  // The owner, forgotten first when it has been deleted or marked (the weapons credit it).
  Fighter* LiveOwner() {
    ForgetDeletedOwner();
    return owner;
  }

  int32_t countdown = 2;  // enemy turns left
  // Credited with the explosion; forgotten when it is deleted. Set through SetOwner.
  Fighter* owner = nullptr;

 protected:
  // The explosion's light, effect and sound at the cell, then off the grid and marked.
  void FinishExplosion(int32_t col, int32_t row);
  // Counts down; true when the bomb goes off now.
  bool CountDown();
  // The weapons credit the owner, so an explosion must not reach a deleted one.
  void ForgetDeletedOwner();

 private:
  int32_t ownerId = -1;
};
QUARNEL_DECLARE_CLASS_LIST(TimeBomb)

class TimeBombLarge : public TimeBomb {
  QUARNEL_REGISTERED_CLASS(TimeBombLarge)
 public:
  explicit TimeBombLarge(Scripter* script) : TimeBomb(script) { countdown = 6; }
  // At 0 every fighter not yet dead or marked dies, without weapon or attacker; a hero's or an
  // obstacle item's death in the sweep is game over and no victory opens with it.
  void OnTurn(int32_t col, int32_t row) override;
};
QUARNEL_DECLARE_CLASS_LIST(TimeBombLarge)

// Each counter is raised before use, so the first object of a kind is number 1. They count for
// the whole run: a new game does not restart them.
struct GridObjectCounters {
  int32_t explosions = 0;
  int32_t timeBombs = 0;
  int32_t largeTimeBombs = 0;
  int32_t distractors = 0;
};
extern GridObjectCounters GridObjectCount;

// 1 when the current level manager is a combat level.
int32_t InCombatLevel();
// In a combat level, on a cell of the map that is usable and free: raises the counter, names
// the object by the format with it, gives it the script file, makes it, adds it to the world and
// places it on the cell facing 0. Null, with nothing made or counted, anywhere else.
Fighter* PlaceGridObject(int32_t col, int32_t row, int32_t& counter, const char* nameFormat,
                         const char* scriptFile, Fighter* (*make)(Scripter* script));

// A time bomb of the owner (the hero using the time-bomb weapon) on the cell.
void PlaceTimeBomb(int32_t col, int32_t row, Fighter* owner);
// The script's large time bomb (also declared for the natives in script_calls.h).
void PlaceLargeTimeBomb(int32_t col, int32_t row);
