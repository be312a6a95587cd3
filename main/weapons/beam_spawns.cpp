// The spawns of the beams, flames and ground effects: each makes its object (one per target for
// the bolts and the satellite strikes), adds it to the world and runs its first update at once.
#include <algorithm>
#include <cmath>

#include "core/ut/game_log.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/attacker_beams.h"
#include "main/weapons/flame_effects.h"
#include "main/weapons/game_weapons.h"
#include "main/weapons/ground_effects.h"
#include "main/weapons/satellite_strikes.h"
#include "main/weapons/weapon.h"

namespace {

// Upper bound that SpawnFlame puts on a flame's capacity, tied to kFlameParticles so that the two
// cannot drift apart.
constexpr int32_t kFlameMostParticles = kFlameParticles;
// Multiplied by ActorScale where it is used, so the aim height follows the size actors are shown
// at.
constexpr float kAimRaise = 300.0f;
// Ticks between neighbouring strikes of one attack: with a spacing of 4 the targets 0, 1 and 2 get
// the delays 0, 4 and 8.
constexpr int32_t kEBeamSpacing = 4;
constexpr int32_t kLStrikeSpacing = 5;

template <typename Effect>
Effect* Started(Effect* effect) {
  // The effect joins the world before its first update, so whatever that update does already finds
  // it there. Fields that the update reads must therefore be set before Started is called.
  AddObject(effect);
  effect->Update();
  return effect;
}

// The beams an attacker starts are named in game.log (debug mode), so a run can be followed.
template <typename Effect>
Effect* Started(Effect* effect, const char* name, Actor* attacker) {
  GameLogPrintf("Weapons: %s by %s", name, attacker != nullptr ? attacker->GetName() : "nobody");
  return Started(effect);
}

// The targets of the attacked area, none without a weapon.
int32_t TargetsOf(GameObject* weapon, AreaTile from, AreaTile to,
                  GameObject* (&targets)[kTargetCapacity]) {
  // GetTargetsInArea fills the array and the count; an answer of 0 or less counts as no targets,
  // whatever the count holds. The weapon test has to come before the cast to Weapon.
  int32_t count = 0;
  if (weapon == nullptr || weapon->IsWeapon() == 0) return 0;
  if (static_cast<Weapon*>(weapon)->GetTargetsInArea(from.col, from.row, to.col, to.row, targets,
                                                     &count) <= 0)
    return 0;
  // The callers loop up to this count over arrays of kTargetCapacity entries, so a larger count
  // would read past their end.
  return std::min(count, kTargetCapacity);
}

// A null object or a failed position query gives ZeroVec3 itself rather than `at`, which the
// failed call might have partly written.
Vec3 PositionOf(GameObject* object) {
  Vec3 at = ZeroVec3;
  if (object == nullptr || !ScriptWorldPosition(*object, &at)) return ZeroVec3;
  return at;
}

// One strike per target, spaced by `spacing` ticks; the last one made, or null.
template <typename Strike>
GameObject* Strikes(Actor* attacker, GameObject* weapon, AreaTile from, AreaTile to,
                    int32_t spacing) {
  // The weapon serves only to find the targets here; the strikes get null in the weapon's place.
  // With a spacing of 5, three targets make strikes with the delays 0, 5 and 10. Without targets
  // the loop does not run and the answer stays null.
  GameObject* targets[kTargetCapacity] = {};
  const int32_t count = TargetsOf(weapon, from, to, targets);
  GameObject* last = nullptr;
  for (int32_t i = 0; i < count; ++i)
    last = Started(new Strike(attacker, nullptr, from, to, PositionOf(targets[i]), spacing * i));
  return last;
}

}  // namespace

GameObject* GameWeapons::SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                    GameObject* weapon, int32_t extraTicks, int32_t mode,
                                    float angle, float emitDistance) {
  // The constructor's values are adjusted before Started, because the first update runs inside it
  // and would otherwise work with the unadjusted timer, angle and mode.
  auto* flame = new Flame(start, from, to, attacker, weapon);
  flame->timer += extraTicks;
  // A negative extraTicks shrinks the capacity, but not below 0; a large one stops at the particle
  // limit, while the timer above takes the whole amount.
  flame->capacity = std::clamp(flame->capacity + extraTicks, 0, kFlameMostParticles);
  flame->angle = angle;
  flame->emitDistance = emitDistance;
  flame->mode = mode;
  return Started(flame, "Flame", attacker);
}

GameObject* GameWeapons::SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Started(new FlamePG(start, from, to, target, attacker, weapon), "FlamePG", attacker);
}

GameObject* GameWeapons::SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                  GameObject* weapon) {
  return Started(new Ion(start, from, to, attacker, weapon), "Ion", attacker);
}

GameObject* GameWeapons::SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to, const Vec3&,
                                      Actor* attacker, GameObject* weapon) {
  // The target point the caller passes is ignored: the bolts aim at the targets the weapon finds
  // in the area, one bolt for each. When it finds none, nothing is made or logged and the answer
  // is null.
  GameObject* targets[kTargetCapacity] = {};
  const int32_t count = TargetsOf(weapon, from, to, targets);
  GameObject* last = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    Vec3 aim = PositionOf(targets[i]);
    // Lifts the aim above the target's own position by 300 units times ActorScale.
    aim.z += kAimRaise * ActorScale;
    last = Started(new Blaster(start, from, to, aim, attacker, nullptr), "Blaster", attacker);
  }
  return last;
}

GameObject* GameWeapons::SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                  GameObject* weapon) {
  return Started(new Luk(start, from, to, attacker, weapon), "Luk", attacker);
}

GameObject* GameWeapons::SpawnLaser(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, Actor* attacker, GameObject* weapon,
                                    const char* linkPoint) {
  return Started(new Laser(start, from, to, target, attacker, weapon, linkPoint), "Laser",
                 attacker);
}

GameObject* GameWeapons::SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from,
                                    AreaTile to) {
  // Played once at the attacker, before the targets are looked up, so it is heard even when no
  // strike follows. Without an attacker the position is ZeroVec3.
  Sound().StartSound("weapons\\satelite_laser.wav", PositionOf(attacker), 1.0f);
  return Strikes<EBeam>(attacker, weapon, from, to, kEBeamSpacing);
}

GameObject* GameWeapons::SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                                      AreaTile to) {
  // As in SpawnEBeam, one sound for the whole volley, however many strikes it makes.
  Sound().StartSound("weapons\\satelite_lighting.wav", PositionOf(attacker), 1.0f);
  return Strikes<LStrike>(attacker, weapon, from, to, kLStrikeSpacing);
}

GameObject* GameWeapons::SpawnGaz(const Vec3&, AreaTile from, AreaTile to, Actor* attacker,
                                  GameObject* weapon) {
  // The start point is ignored; the cloud stands in the middle of the target tile. Adding 0.5
  // moves from the tile's corner to its centre, so column 7, row 3 becomes 7.5, 3.5.
  Vec3 centre;
  CellToWorld(float(to.col) + 0.5f, float(to.row) + 0.5f, &centre);
  auto* cloud = new Gaz(centre, from, to, attacker, weapon);
  // Set before the first update, so a cloud that explodes in it clears what it set.
  cloud->MarkCells(1);
  cloud->marked = true;
  return Started(cloud);
}

// The object belongs to the world once it is added, and callers get no pointer to it.
void GameWeapons::SpawnFala(int32_t col, int32_t row) {
  Vec3 centre;
  CellToWorld(float(col) + 0.5f, float(row) + 0.5f, &centre);
  Started(new Fala(centre));
}

void GameWeapons::PlayFreezerSound(const Vec3& position) {
  Sound().StartSound("weapons\\zamrazacz.wav", position, 1.0f);
}

Kaluza* SpawnKaluza(int32_t firstCol, int32_t firstRow, int32_t secondCol, int32_t secondRow) {
  return Started(new Kaluza(firstCol, firstRow, secondCol, secondRow));
}
