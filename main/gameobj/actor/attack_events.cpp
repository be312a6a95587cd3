// Attack events: what leaves the attacker or strikes at the moment its queued command is reached.
// The table below holds every event type as data (its sound, smoke, spawn with its launch
// tunables, resolve flag, shot light and screen shake); HandleAttackEvent walks one row in that
// order, which is the order of every type's steps.
#include <algorithm>
#include <cmath>
#include <span>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/attack_event.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_services.h"

namespace {

// Selects the case in SpawnOf. kFreezerSound, kTimeBomb and kFollowUp act without handing back an
// object, so their result is null even when they succeed.
enum class Spawn : uint8_t {
  kNone,
  kRocket,
  kThrowingKnife,
  kGrenade,
  kStunBomb,
  kGasGrenade,
  kMolotov,
  kCutterpillBullet,
  kFlare,
  kStone,
  kPuszka,
  kMissileMozg,
  kRV2,
  kMissileTrucizna,
  kFlamePG,
  kBlaster,
  kIon,
  kGaz,
  kLuk,
  kLaserPair,
  kFlameThrower,
  kStingerFlame,
  kKula,
  kStingerBall,
  kEBeam,
  kLStrike,
  kFreezerSound,
  kTimeBomb,
  kFollowUp,
};

// Where a point of a row lies.
enum class At : uint8_t {
  // Default of every point in a row. For smoke it means none; for a start or a sound, Frame::Point
  // answers with the attacker's position.
  kNowhere,
  kLaunch,    // S (x, y, level) of the row's launch tunables
  kRaised,    // the attacker's position raised by level x ActorScale
  kPosition,  // the attacker's position
  kDartgun,   // S of the dartgun tunables (the muzzle smoke)
  kTarget,    // T
};

// Differs from 0 and 1, which are both real flags passed on to ResolveAttack.
constexpr int32_t kNoResolve = -1;

// One event type as data. The table uses designated initialisers, which must follow the order of
// declaration, so moving a field here means reordering the rows too. Tunables are held as pointers
// so that their values are read when the event runs, not when the table is built.
struct EventRow {
  int32_t type;
  Spawn spawn = Spawn::kNone;
  At start = At::kNowhere;
  // Frame::Point dereferences these unchecked: a kLaunch row must set all three and a kRaised row
  // must set level.
  const float* x = nullptr;  // launch tunables (the level alone for kRaised)
  const float* y = nullptr;
  const float* level = nullptr;
  const float* rocketScale = nullptr;
  const char* model = nullptr;  // thrown model
  // Read only by the spawn cases that pass owner and armed; the other cases hand over the attacker
  // whatever this says.
  bool owner = false;           // the missile is spawned with the attacker and the weapon
  // The spawned object gives the attacker's count of effects in flight back when it ends (the
  // sequence that queues this event leaves the count raised).
  bool keepsCount = false;
  // Null for a silent event; soundAt then has no effect.
  const char* sound = nullptr;
  At soundAt = At::kNowhere;
  At smokeAt = At::kNowhere;
  float smokeScale = 1.0f;
  // The flag for ResolveAttack. Rows that spawn a missile mostly leave it unset, so that the event
  // itself does not resolve the attack at launch.
  int32_t resolve = kNoResolve;
  bool shotLight = false;
  bool shake = false;
};

// Launch tunables of the rows that share them.
#define LAUNCH(prefix, lift) .x = &prefix##_x_disp, .y = &prefix##_y_disp, .level = &lift
// Expands to .x, .y and .level, so in a row it has to stand after .start and before .rocketScale,
// .model or .owner.
#define GRENADE LAUNCH(attack_grenade, attack_grenade_start_level)
#define STONE LAUNCH(attack_stone, attack_stone_start_level)

// Every type of the event table; an unlisted type resolves with flag 1.
// clang-format off
const EventRow kEventRows[] = {
    {.type = 1, .spawn = Spawn::kRocket, .start = At::kLaunch, .x = &attack_jetelmer_rocket1_x_disp,
     .y = &attack_jetelmer_rocket1_y_disp, .level = &attack_jetelmer_rocket_start_level,
     .rocketScale = &smokerider_attack2_rocket_scale, .owner = true, .keepsCount = true},
    {.type = 2, .spawn = Spawn::kRocket, .start = At::kLaunch, .x = &attack_jetelmer_rocket2_x_disp,
     .y = &attack_jetelmer_rocket2_y_disp, .level = &attack_jetelmer_rocket_start_level,
     .rocketScale = &smokerider_attack2_rocket_scale, .owner = true, .keepsCount = true},
    {.type = 3, .resolve = 1},
    {.type = 4, .spawn = Spawn::kThrowingKnife, .start = At::kLaunch,
     LAUNCH(attack_knife, attack_knife_start_level), .owner = true, .keepsCount = true},
    {.type = 5, .resolve = 1},
    {.type = 6, .resolve = 1, .shotLight = true},
    {.type = 7, .resolve = 0},
    {.type = 9, .spawn = Spawn::kGrenade, .start = At::kLaunch, GRENADE, .owner = true,
     .keepsCount = true},
    {.type = 10, .spawn = Spawn::kStunBomb, .start = At::kLaunch, GRENADE, .owner = true,
     .keepsCount = true},
    {.type = 11, .smokeAt = At::kDartgun, .resolve = 1, .shotLight = true},
    {.type = 12, .spawn = Spawn::kFlare, .start = At::kLaunch,
     LAUNCH(attack_flaregun, attack_flaregun_start_level), .owner = true, .keepsCount = true,
     .smokeAt = At::kDartgun},
    {.type = 13, .spawn = Spawn::kCutterpillBullet, .start = At::kLaunch,
     LAUNCH(attack_cutterpill_long, attack_cutterpill_long_start_level), .owner = true,
     .keepsCount = true},
    {.type = 16, .spawn = Spawn::kRocket, .start = At::kLaunch,
     LAUNCH(fang_attack_rocket2, fang_attack_rocket2_start_level),
     .rocketScale = &fang_attack_rocket_scale, .owner = true, .keepsCount = true},
    {.type = 17, .spawn = Spawn::kStone, .start = At::kLaunch, STONE, .model = "stone",
     .owner = true, .keepsCount = true},
    {.type = 18, .spawn = Spawn::kMolotov, .start = At::kLaunch, STONE, .owner = true,
     .keepsCount = true},
    {.type = 19, .spawn = Spawn::kRocket, .start = At::kLaunch,
     LAUNCH(smokerider_attack_rocket1, smokerider_attack_rocket1_start_level),
     .rocketScale = &smokerider_attack_rocket_scale, .owner = true, .keepsCount = true},
    {.type = 20, .spawn = Spawn::kRocket, .start = At::kLaunch,
     LAUNCH(smokerider_attack2_rocket1, smokerider_attack2_rocket1_start_level),
     .rocketScale = &smokerider_attack2_rocket_scale, .owner = true, .keepsCount = true},
    {.type = 21, .spawn = Spawn::kFollowUp},
    {.type = 22, .spawn = Spawn::kMissileTrucizna, .start = At::kLaunch,
     LAUNCH(attack_grandma, attack_grandma_start_level), .keepsCount = true},
    {.type = 23, .spawn = Spawn::kRocket, .start = At::kLaunch,
     LAUNCH(attack_rocketl, attack_rocketl_start_level), .rocketScale = &attack_rocketl_scale,
     .owner = true, .keepsCount = true},
    {.type = 24, .spawn = Spawn::kFreezerSound, .start = At::kLaunch,
     LAUNCH(attack_nitro, attack_nitro_start_level), .resolve = 1},
    {.type = 25, .spawn = Spawn::kFlameThrower, .start = At::kRaised,
     .level = &attack_flameth_start_level, .keepsCount = true},
    {.type = 26, .spawn = Spawn::kIon, .start = At::kRaised, .level = &attack_ion_start_level},
    {.type = 27, .resolve = 1, .shake = true},
    {.type = 28, .spawn = Spawn::kBlaster, .start = At::kRaised,
     .level = &attack_blaster_start_level, .sound = "weapons\\energy_blaster.wav",
     .soundAt = At::kPosition},
    {.type = 30, .spawn = Spawn::kFlamePG, .start = At::kLaunch,
     LAUNCH(attack_paingod, attack_paingod_start_level)},
    {.type = 31, .spawn = Spawn::kLuk, .start = At::kPosition},
    {.type = 32, .spawn = Spawn::kMissileMozg, .start = At::kLaunch,
     LAUNCH(attack_sister, attack_sister_start_level), .owner = true},
    {.type = 33, .spawn = Spawn::kStone, .start = At::kLaunch, STONE, .model = "vodka",
     .owner = true, .keepsCount = true},
    {.type = 34, .spawn = Spawn::kStone, .start = At::kLaunch, STONE, .model = "butlagas",
     .owner = true, .keepsCount = true},
    {.type = 35, .spawn = Spawn::kLaserPair, .start = At::kPosition},
    {.type = 36, .smokeAt = At::kTarget, .resolve = 1},
    {.type = 37, .spawn = Spawn::kTimeBomb},
    {.type = 39, .sound = "dartsgun.wav", .soundAt = At::kDartgun, .smokeAt = At::kDartgun,
     .resolve = 1, .shotLight = true},
    {.type = 40, .spawn = Spawn::kGasGrenade, .start = At::kLaunch, GRENADE, .owner = true,
     .keepsCount = true},
    {.type = 42, .spawn = Spawn::kKula, .start = At::kPosition},
    {.type = 43, .spawn = Spawn::kStingerFlame, .start = At::kPosition},
    {.type = 44, .spawn = Spawn::kStingerBall, .start = At::kPosition},
    {.type = 45, .spawn = Spawn::kPuszka, .start = At::kLaunch,
     LAUNCH(attack_napalmth, attack_napalmth_start_level), .model = "napalmcan", .owner = true,
     .keepsCount = true, .sound = "weapons\\napalm_launcher.wav", .soundAt = At::kPosition},
    {.type = 46, .spawn = Spawn::kEBeam},
    {.type = 47, .spawn = Spawn::kLStrike},
    {.type = 48, .spawn = Spawn::kRV2, .start = At::kPosition, .owner = true, .keepsCount = true},
    {.type = 49, .spawn = Spawn::kGaz, .start = At::kPosition},
    {.type = 50, .smokeAt = At::kDartgun, .smokeScale = 2.5f, .resolve = 1, .shotLight = true},
};
// Stands in for types such as 8 or 14 that have no row: no sound, smoke or spawn, just a resolve
// when the record has a weapon.
constexpr EventRow kUnlistedEvent = {.type = 0, .resolve = 1};
// clang-format on

#undef STONE
#undef GRENADE
#undef LAUNCH

// The first row with the type wins, so each type should appear once. The result refers to static
// data and stays valid.
const EventRow& RowOf(int32_t type) {
  for (const EventRow& row : kEventRows)
    if (row.type == type) return row;
  return kUnlistedEvent;
}

// In model units; at a scene scale of 0.5 the target point lies 150 above the position of its
// cell.
constexpr float kTargetRaise = 300.0f;
const float kWhite[3] = {1.0f, 1.0f, 1.0f};

// The attacker's frame: position, heading, scene scale and the target point.
struct Frame {
  // Taken once at the start of an event and shared by all its steps, so sound, smoke, missile and
  // light agree on where the attacker stands.
  Vec3 p;
  float h, s;
  Vec3 target;

  // y along the heading, x to its right, level upwards, in model units.
  Vec3 Displaced(float x, float y, float level) const {
    // With heading 0, scale 0.5, x = 10 and y = 40 the point moves by +20 along world x and -5
    // along world y: forward is +x and the right-hand side is -y. Only the horizontal part turns
    // with the heading.
    return {p.x + (std::cos(h) * y + std::sin(h) * x) * s,
            p.y + (std::sin(h) * y - std::cos(h) * x) * s, p.z + level * s};
  }
  // Turns a row's symbolic place into world coordinates. The row's tunables are touched only for
  // kLaunch and kRaised, so the other places work with rows that leave them null.
  Vec3 Point(At at, const EventRow& row) const {
    switch (at) {
      case At::kLaunch:
        return Displaced(*row.x, *row.y, *row.level);
      case At::kRaised:
        return {p.x, p.y, p.z + *row.level * s};
      // Uses fixed tunables and not the row's own, so type 12 can launch its flare from one point
      // and puff smoke at another.
      case At::kDartgun:
        return Displaced(attack_dartgun_x_disp, attack_dartgun_y_disp, attack_dartgun_level);
      case At::kTarget:
        return target;
      case At::kPosition:
      case At::kNowhere:
        break;
    }
    // Reached for kPosition and kNowhere alike, which gives rows without a start a harmless
    // default.
    return p;
  }
};

// Position and heading are those of the moment the event runs, while the target comes from the
// cell recorded when the attack was queued. An occupant that has moved since does not change the
// aim.
Frame FrameOf(Actor& actor, const AttackEventRecord& record) {
  Frame frame;
  frame.p = actor.Position();
  // The display's extra angle is part of the heading, so launch points follow the direction in
  // which the actor is shown.
  frame.h = *actor.angle + actor.display.angleAdd;
  frame.s = ActorScale;
  CellToWorld(float(record.toCol) + 0.5f, float(record.toRow) + 0.5f, &frame.target);
  frame.target.z += kTargetRaise * frame.s;
  return frame;
}

// Events accept any Actor, but ResolveAttack takes a Fighter; a plain actor is passed on as null.
Fighter* AsFighter(Actor& actor) {
  return actor.IsFighter() != 0 ? static_cast<Fighter*>(&actor) : nullptr;
}

// The light lies ahead of the attacker along the heading and above it, both distances scaled by
// the scene. Colour parts are divided by 255, so 255 becomes 1.0 and 51 becomes 0.2.
void ShotLight(const Frame& f) {
  const Vec3 at = {f.p.x + std::cos(f.h) * f.s * shot_light_displacement,
                   f.p.y + std::sin(f.h) * f.s * shot_light_displacement,
                   f.p.z + f.s * shot_light_level};
  const float colour[3] = {float(shot_light_color[0]) / 255.0f, float(shot_light_color[1]) / 255.0f,
                           float(shot_light_color[2]) / 255.0f};
  Weapons().SpawnDelayedLight(colour, at, shot_light_range, shot_light_timeout);
}

// The type-21 follow-up: the rider's mount starts its attack, and the rider's second rocket
// (event 20) follows after the delay.
void QueueFollowUp(Actor& actor, const AttackEventRecord& record) {
  // A count above 1 is needed before index 1 may be read, and the live check keeps a mount that is
  // already gone from being used. Without a mount the rider still waits and fires.
  if (actor.linking.actorLinkCnt > 1 && actor.linking.linkedActors[1].actor != nullptr &&
      IsLiveObject(actor.linking.linkedActors[1].actor))
    actor.linking.linkedActors[1].actor->QueueAsyncAnimationByKind("long_attack", 0, 1, 0);
  // The wait and the event join the end of the rider's own queue, after whatever is already there;
  // only the animation goes to the mount.
  actor.QueueDelay(attack_smokerider_shot3_delay);
  // A copy, because the running record is freed when this event ends. Cells and weapon stay the
  // same and only the type changes. Type 20 keeps the count where type 21 does not, so the pending
  // count stays raised until the second rocket gives it back.
  AttackEventRecord next = record;
  next.type = 20;
  QueueAttackEvent(actor, next);
}

// The row's spawn; the object made, or null.
GameObject* SpawnOf(const EventRow& row, const Frame& f, Actor& actor,
                    const AttackEventRecord& record) {
  // Computed for every row, including those whose spawn takes no start point.
  const Vec3 start = f.Point(row.start, row);
  const AreaTile from = {record.fromCol, record.fromRow};
  const AreaTile to = {record.toCol, record.toRow};
  const float h = f.h;
  GameObject* weapon = record.weapon;
  // The missile knows its attacker and weapon before its first step.
  Actor* owner = row.owner ? &actor : nullptr;
  // The owner flag sets both or neither: a missile spawned without its attacker does not get the
  // weapon either. The weapon can be null even when the flag is set, if the record has none.
  GameObject* armed = row.owner ? weapon : nullptr;
  WeaponServices& weapons = Weapons();
  // The cases from kRocket to kRV2 pass owner and armed and so obey the row's flag. From
  // kMissileTrucizna on, the attacker is passed directly.
  switch (row.spawn) {
    case Spawn::kRocket:
      return weapons.SpawnRocket(start, from, to, f.target, h, 0.0f, owner, armed);
    case Spawn::kThrowingKnife:
      return weapons.SpawnThrowingKnife(start, from, to, f.target, h, 0.0f, owner, armed);
    case Spawn::kGrenade:
      return weapons.SpawnGrenade(start, from, to, f.target, h, owner, armed);
    case Spawn::kStunBomb:
      return weapons.SpawnStunBomb(start, from, to, f.target, h, owner, armed);
    case Spawn::kGasGrenade:
      return weapons.SpawnGasGrenade(start, from, to, f.target, h, owner, armed);
    case Spawn::kMolotov:
      return weapons.SpawnMolotov(start, from, to, f.target, h, owner, armed);
    case Spawn::kCutterpillBullet:
      return weapons.SpawnCutterpillBullet(start, from, to, f.target, h, 0.0f, owner, armed);
    case Spawn::kFlare:
      return weapons.SpawnFlare(start, from, to, f.target, h, 0.0f, owner, armed);
    case Spawn::kStone:
      return weapons.SpawnStone(start, from, to, f.target, row.model, h, owner, armed);
    case Spawn::kPuszka:
      return weapons.SpawnPuszka(start, from, to, f.target, row.model, h, owner, armed);
    case Spawn::kMissileMozg:
      return weapons.SpawnMissileMozg(start, from, to, f.target, owner, armed);
    case Spawn::kRV2:
      return weapons.SpawnRV2(start, from, to, f.target, owner, armed);
    case Spawn::kMissileTrucizna:
      return weapons.SpawnMissileTrucizna(start, from, to, f.target, &actor, weapon);
    case Spawn::kFlamePG:
      return weapons.SpawnFlamePG(start, from, to, f.target, &actor, weapon);
    case Spawn::kBlaster:
      return weapons.SpawnBlaster(start, from, to, f.target, &actor, weapon);
    case Spawn::kIon:
      return weapons.SpawnIon(start, from, to, &actor, weapon);
    case Spawn::kGaz:
      return weapons.SpawnGaz(start, from, to, &actor, weapon);
    case Spawn::kLuk:
      return weapons.SpawnLuk(start, from, to, &actor, weapon);
    case Spawn::kLaserPair: {
      // The guard's two eyes; no weapon, so no damage (event 36 brings it).
      Vec3 eyes = f.target;
      // Raises the shared aim point further for this attack only; the copy leaves the frame's
      // target as it was for the later steps.
      eyes.z += attack_guard_dst_z_add * f.s;
      weapons.SpawnLaser(start, from, to, eyes, &actor, nullptr, "oko1");
      // Only the second laser is returned. That is enough here, since row 35 neither keeps the
      // count nor sets a rocket scale.
      return weapons.SpawnLaser(start, from, to, eyes, &actor, nullptr, "oko2");
    }
    case Spawn::kFlameThrower:
      return weapons.SpawnFlame(start, from, to, &actor, weapon, 0, 0, -0.8f, 250.0f);
    case Spawn::kStingerFlame:
      // The same spawn as the flame thrower, with time and distance taken from tunables instead of
      // constants.
      return weapons.SpawnFlame(start, from, to, &actor, weapon,
                                SaturateToInt(attack_stinger_dtime), 1, 0.0f, attack_stinger_d);
    case Spawn::kKula:
      return weapons.SpawnKula(start, from, to, f.target, &actor, weapon, 0);
    case Spawn::kStingerBall:
      return weapons.SpawnKulaWithParams(start, from, to, f.target, &actor, weapon, 4,
                                         attack_stinger_ball_life, attack_stinger_ball_ms,
                                         attack_stinger_ball_speed);
    case Spawn::kEBeam:
      return weapons.SpawnEBeam(&actor, weapon, from, to);
    case Spawn::kLStrike:
      return weapons.SpawnLStrike(&actor, weapon, from, to);
    case Spawn::kFreezerSound:
      // Only a sound is started. Row 24 also sets resolve, so the strike itself follows in
      // RunEvent.
      weapons.PlayFreezerSound(start);
      return nullptr;
    case Spawn::kTimeBomb:
      // Without a weapon there is no bomb to place and the event does nothing.
      if (record.weapon != nullptr) weapons.PlaceBomb(*record.weapon, record.toCol, record.toRow);
      return nullptr;
    case Spawn::kFollowUp:
      // Queues more commands while the current one is still running; they are reached after it.
      QueueFollowUp(actor, record);
      return nullptr;
    case Spawn::kNone:
      break;
  }
  return nullptr;
}

// Each step is optional and independent, so a row may combine a sound, smoke, a spawn and a
// resolve. Type 39, for example, plays its sound, puffs smoke at the muzzle, resolves with flag 1
// and lights the shot.
void RunEvent(Actor& actor, const AttackEventRecord& record) {
  const EventRow& row = RowOf(record.type);
  const Frame f = FrameOf(actor, record);
  WeaponServices& weapons = Weapons();
  // Sound and smoke come before the spawn, so they are started even when the spawn throws.
  if (row.sound != nullptr) Sound().StartSound(row.sound, f.Point(row.soundAt, row), 1.0f);
  if (row.smokeAt != At::kNowhere)
    weapons.SpawnBitmapEffect(f.Point(row.smokeAt, row), "smoke2",
                              row.smokeScale * attack_dartgun_smoke_scale, 1.0f, kWhite);
  if (row.spawn != Spawn::kNone) {
    // The result serves two purposes: a made rocket gets its scale, and a null tells that no
    // object exists to lower the pending count. Null is normal for rows such as the time bomb,
    // which do not keep the count and so release nothing.
    GameObject* made = SpawnOf(row, f, actor, record);
    if (made != nullptr && row.rocketScale != nullptr)
      weapons.SetRocketScale(made, *row.rocketScale);
    // Nothing made, so nothing will give the count back: the turn must not wait for it.
    if (made == nullptr && row.keepsCount) actor.ReleasePendingEffect();
  }
  // Runs after the spawn and needs a weapon; a record without one skips the resolve but still gets
  // its light and shake. The cells are those of the record, not the attacker's present cell.
  if (row.resolve != kNoResolve && record.weapon != nullptr)
    weapons.ResolveAttack(*record.weapon, AsFighter(actor), record.fromCol, record.fromRow,
                          record.toCol, record.toRow, row.resolve);
  if (row.shotLight) ShotLight(f);
  if (row.shake) SetScreenShake(attack_sq_life);
}

// The command that runs the record, when it is the actor's current one: the record is given
// back with it, once, whether the event ends normally or a spawn throws.
class CommandRecordRelease {
 public:
  // Claims the record only when the current command is a data callback holding this very pointer
  // with the matching deleter. For a record handed in directly command_ stays null, and the
  // destructor leaves the record to the caller.
  CommandRecordRelease(Actor& actor, void* record) : record_(record) {
    ActorCommand* c = actor.queue.currentCommand;
    if (c != nullptr && c->code == kCmdCallbackWithData && c->call.data == record &&
        c->call.deleter == DeleteAttackEventRecord)
      command_ = c;
  }
  // Runs on normal return and during unwinding alike. The entry is tested again because the event
  // may have changed the queue: if it now holds another command or other data, the record is no
  // longer this object's to free.
  ~CommandRecordRelease() {
    // A queue cleared during the event leaves the entry holding the record: still ours.
    if (command_ == nullptr || command_->code != kCmdCallbackWithData ||
        command_->call.data != record_)
      return;
    // Data and deleter are cleared before the delete, so later cleanup of the queue entry finds
    // nothing to free a second time.
    command_->call.data = nullptr;
    command_->call.deleter = nullptr;
    DeleteAttackEventRecord(record_);
  }
  // A copy would point at the same command and record, and the two destructors would compete to
  // free it.
  CommandRecordRelease(const CommandRecordRelease&) = delete;
  CommandRecordRelease& operator=(const CommandRecordRelease&) = delete;

 private:
  void* record_;
  // Null means the record is not owned here.
  ActorCommand* command_ = nullptr;
};

}  // namespace

void HandleAttackEvent(Actor& actor, void* record) {
  if (record == nullptr) return;
  // Has to be created before the event runs, so that its destructor frees the record only after
  // the last use of it, also when RunEvent throws.
  CommandRecordRelease release(actor, record);
  RunEvent(actor, *static_cast<const AttackEventRecord*>(record));
}

// Pairs with the new in QueueAttackEvent. Null is harmless, and the type must match since the
// queue stores a bare void pointer.
void DeleteAttackEventRecord(void* record) { delete static_cast<AttackEventRecord*>(record); }

// Makes a heap copy, so callers may pass a temporary or a record about to be freed. The deleter
// given here must stay DeleteAttackEventRecord: CommandRecordRelease compares against it to
// recognise a record it has to free.
void QueueAttackEvent(Actor& actor, const AttackEventRecord& record) {
  actor.QueueCallbackWithData(HandleAttackEvent, new AttackEventRecord(record),
                              DeleteAttackEventRecord);
}
