// The projectiles: the straight flight (impact tick and snap, acceleration, the first step, the
// grid, removed partners), the orientations, the rocket's and the satellite rocket's starts, the
// thrown arc and its degenerate throws, the five impacts and the fireball's modes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/weapons/delayer.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/missile_parts.h"
#include "main/weapons/missile_spawns.h"
#include "main/weapons/projectile_tunables.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/effect_files.h"
#include "tests/support/recording_canvas.h"

namespace {

float Distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

class MissileTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    saved_ = {ActorScale, SpeedScale, FloorHeight, CombatMode};
    for (const ProjectileTunable& t : ProjectileTunables()) savedTunables_.push_back(Bytes(t));
    ZeroTunables();
    ActorScale = 0.15f;
    SpeedScale = 1.0f;
    FloorHeight = 0.0f;
    CombatMode = 0;
    UseMap(40, 40);
    weapon = MakeWeapon("gun");
    attacker = Stand("rider", 0, 0);
    std::vector<DataFileFixtureEntry> entries;
    for (const char* name :
         {"smoke1", "stun", "molotov", "flame", "Trail1", "kula", "poswiata", "KulaExpl",
          "explosion1", "flare1", "Rocket", "Rocket1", "trucizna", "arrows"})
      for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 4))
        entries.push_back(entry);
    for (const char* model : {"chaingun", "pocisk", "brain"})
      entries.push_back(EffectModelEntry(model));
    CommonDataFile.Close();
    WriteFixtureFile("effects.dat", DataFileImage(entries));
    ASSERT_EQ(CommonDataFile.Open("effects.dat", "", 0), 1);
  }
  void TearDown() override {
    ClearWorld(0);
    size_t i = 0;
    for (const ProjectileTunable& t : ProjectileTunables()) Restore(t, savedTunables_[i++]);
    ActorScale = saved_.actorScale;
    SpeedScale = saved_.speedScale;
    FloorHeight = saved_.floor;
    CombatMode = saved_.combat;
    CommonDataFile.Close();
    WeaponTest::TearDown();
  }

  static std::vector<uint8_t> Bytes(const ProjectileTunable& t) {
    const size_t size = t.kind == ProjectileTunableKind::kColour ? 3 : 4;
    const auto* bytes = static_cast<const uint8_t*>(t.variable);
    return {bytes, bytes + size};
  }
  static void Restore(const ProjectileTunable& t, const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(t.variable));
  }
  static void ZeroTunables() {
    for (const ProjectileTunable& t : ProjectileTunables())
      Restore(t, std::vector<uint8_t>(Bytes(t).size(), 0));
  }

  // One tick of the game for the object: its update, then the forgetting.
  static void Step(GameObject& object) {
    object.Update();
    ForEachWorldObject([](GameObject& o) { o.ForgetKilledObjects(); });
  }
  std::string Resolves() const {
    std::string text;
    for (const std::string& call : watch.Calls())
      if (call.rfind("resolve", 0) == 0) text += (text.empty() ? "" : "; ") + call;
    return text;
  }
  // The classes in the world other than the fixture's, by count.
  static std::map<std::string, int32_t> Made() {
    std::map<std::string, int32_t> made;
    ForEachWorldObject([&](GameObject& o) {
      const std::string name = o.GetClassName();
      if (o.IsFighter() == 0 && o.IsWeapon() == 0) ++made[name];
    });
    return made;
  }

  AttackWatch watch;
  Weapon* weapon = nullptr;
  Fighter* attacker = nullptr;

 private:
  struct Saved {
    float actorScale, speedScale, floor;
    int32_t combat;
  } saved_{};
  std::vector<std::vector<uint8_t>> savedTunables_;
};

// A missile of speed 1 towards a target 10 along x impacts in the update in which it has flown
// 10, snapped to the target; at SpeedScale 4 it takes 3 updates and still stops at the target.
TEST_F(MissileTest, AMissileImpactsInTheUpdateItReachesItsTargetAndSnapsToIt) {
  struct Case {
    float speed, speedScale, distance;
    int32_t updates;
  };
  for (const Case& c : {Case{1.0f, 1.0f, 10.0f, 10}, Case{1.0f, 4.0f, 10.0f, 3},
                        Case{0.25f, 1.0f, 2.5f, 10}, Case{2.5f, 1.0f, 0.0f, 1}}) {
    SCOPED_TRACE(std::to_string(c.speed) + " x " + std::to_string(c.speedScale));
    SpeedScale = c.speedScale;
    const Vec3 from = {1.0f, 2.0f, 3.0f}, to = {1.0f + c.distance, 2.0f, 3.0f};
    Missile missile(from, {0, 0}, {3, 0}, to, nullptr, nullptr, nullptr, 0.0f, 0.0f);
    missile.speed = c.speed;
    int32_t updates = 0;
    while (missile.to_kill == 0 && updates < 100) {
      missile.Update();
      ++updates;
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(missile.explode, 1);
    if (c.distance > 0.0f) {
      EXPECT_FLOAT_EQ(missile.pos.x, to.x);
      EXPECT_FLOAT_EQ(missile.pos.y, to.y);
    }
  }
}

// With a delay of 3, speed 1, gain 0.5 and cap 2 the steps run 1, 1, 1, 1, 1.5, 2, 2; a speed
// above the cap raises the cap at the next update.
TEST_F(MissileTest, AccelerationWaitsItsDelayAndStopsAtTheCap) {
  Missile missile({0.0f, 0.0f, 0.0f}, {}, {}, {1000.0f, 0.0f, 0.0f}, nullptr, nullptr, nullptr,
                  0.0f, 0.0f);
  missile.speed = 1.0f;
  missile.acceleration = 0.5f;
  missile.accelTimeout = 3;
  missile.maxSpeed = 2.0f;
  std::vector<float> steps;
  for (int32_t i = 0; i < 7; ++i) {
    const float before = missile.pos.x;
    missile.Update();
    steps.push_back(missile.pos.x - before);
  }
  EXPECT_EQ(steps, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 2.0f, 2.0f}));
  missile.speed = 5.0f;
  missile.Update();
  EXPECT_EQ(missile.maxSpeed, 5.0f);
  // The rocket's byte-wide delay holds a larger tunable as 255.
  rocket1_accel_timeout = 300;
  Rocket* rocket = SpawnRocket({}, {}, {}, {1000.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
  EXPECT_EQ(rocket->accelTimeout, 255);
}

// The spawn gives the owner before the first step: a knife whose target is within that step
// resolves its attack there. The rocket takes no step at its spawn; the others take one.
TEST_F(MissileTest, TheFirstStepKnowsItsOwnerAndOnlyTheRocketWaits) {
  attack_knife_speed = 50.0f;
  const Vec3 start = {1.0f, 1.0f, 1.0f}, near = {2.0f, 1.0f, 1.0f};
  Missile* knife = SpawnThrowingKnife(start, {1, 1}, {2, 1}, near, 0.0f, 0.0f, attacker, weapon);
  EXPECT_EQ(knife->explode, 1);
  EXPECT_EQ(Resolves(), "resolve gun by rider 1,1->2,1 flag 1");
  rocket1_speed = 3.0f;
  Rocket* rocket = SpawnRocket(start, {}, {}, {100.0f, 1.0f, 1.0f}, 0.0f, 0.0f, attacker, weapon);
  EXPECT_EQ(rocket->pos.x, start.x);
  EXPECT_EQ(rocket->ftr, attacker);
  attack_grandma_speed = 0.0f;  // flies at the least speed
  MissileTrucizna* poison =
      SpawnMissileTrucizna(start, {}, {}, {100.0f, 1.0f, 1.0f}, attacker, weapon);
  EXPECT_FLOAT_EQ(poison->pos.x, start.x + kMinimumMissileSpeed);
}

// With a combat map a missile with an attacker that leaves the grid ends unresolved, and its
// attacker waits and gets its pending effect back; without an attacker, or without a combat
// map, it flies on to its target.
TEST_F(MissileTest, LeavingTheGridEndsOnlyAKnownAttackersMissileInCombat) {
  missile_default_explosion_time = 7;
  struct Case {
    bool map, owner;
    int32_t updates;  // until it ends
  };
  for (const Case& c : {Case{true, true, 4}, Case{true, false, 20}, Case{false, true, 20}}) {
    SCOPED_TRACE(std::string(c.map ? "map" : "no map") + (c.owner ? " owner" : ""));
    if (c.map)
      UseMap(4, 4);
    else
      FreeCombatMap();
    watch.ClearCalls();
    attacker->StopQueue();
    attacker->combat.fighting = 1;
    attack_knife_speed = 1.0f;
    Missile* m = SpawnThrowingKnife({0.5f, 0.5f, 0.0f}, {0, 0}, {19, 0}, {20.5f, 0.5f, 0.0f}, 0.0f,
                                    0.0f, c.owner ? attacker : nullptr, c.owner ? weapon : nullptr);
    int32_t updates = 1;
    while (m->to_kill == 0 && updates < 50) {
      Step(*m);
      ++updates;
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(m->explode, c.updates == 20 ? 1 : 0);
    EXPECT_EQ(Resolves(),
              c.owner && c.updates == 20 ? "resolve gun by rider 0,0->19,0 flag 1" : "");
    EXPECT_EQ(attacker->combat.fighting, c.owner ? 0 : 1);
    ASSERT_EQ(attacker->PendingCommandCount(), c.owner ? 1 : 0);
    if (c.owner) {
      EXPECT_EQ(attacker->queue.commands[attacker->queue.cmdOut].values.number, 7);
    }
    DeleteKilledObjects();
  }
}

// A weapon or attacker removed before the impact is forgotten: nothing is resolved, and a
// projectile without its attacker no longer leaves the grid.
TEST_F(MissileTest, ARemovedWeaponOrAttackerResolvesNothing) {
  UseMap(40, 4);
  for (bool removeWeapon : {true, false}) {
    SCOPED_TRACE(removeWeapon ? "weapon" : "attacker");
    Weapon* gun = MakeWeapon("spare");
    Fighter* by = Stand("thrower", 1, 1);
    Missile* m = SpawnThrowingKnife({0.5f, 0.5f, 0.0f}, {0, 0}, {9, 0}, {9.5f, 0.5f, 0.0f}, 0.0f,
                                    0.0f, by, gun);
    m->speed = 1.0f;
    (removeWeapon ? static_cast<GameObject*>(gun) : by)->to_kill = 1;
    Step(*m);
    EXPECT_EQ(removeWeapon ? m->wpn : m->ftr, nullptr);
    DeleteKilledObjects();
    while (m->to_kill == 0) Step(*m);
    EXPECT_EQ(m->explode, 1);
    EXPECT_EQ(Resolves(), "");
    DeleteKilledObjects();
  }
}

// The orientation is a rotation whose model -y axis lies along the flight, vertical and
// zero-length flights included; the knife's turn is applied before the model's.
TEST_F(MissileTest, OrientationsAreRotationsAlongTheFlight) {
  const Vec3 targets[] = {{5, 0, 0}, {0, -3, 0}, {1, 2, 3}, {0, 0, 4}, {0, 0, -4}, {0, 0, 0}};
  for (const Vec3& t : targets) {
    Missile m({}, {}, {}, t, nullptr, nullptr, nullptr, 0.0f, 0.0f);
    SCOPED_TRACE(std::to_string(t.x) + " " + std::to_string(t.y) + " " + std::to_string(t.z));
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 3; ++c) {
        float dot = 0.0f;
        for (int32_t k = 0; k < 3; ++k) dot += m.rot[3 * r + k] * m.rot[3 * c + k];
        EXPECT_NEAR(dot, r == c ? 1.0f : 0.0f, 1e-5f) << r << c;
      }
    Vec3 axis;
    Mat3TransformVector(m.rot, {0.0f, -1.0f, 0.0f}, axis);
    EXPECT_NEAR(Distance(axis, m.dir), 0.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(m.rot[0]) && std::isfinite(m.rot[4]) && std::isfinite(m.rot[8]));
  }
  const Mat3 y = {{0.4356824f, 0.0f, -0.9001005f, 0.0f, 1.0f, 0.0f, 0.9001005f, 0.0f, 0.4356824f}};
  const Mat3 x = {{1.0f, 0.0f, 0.0f, 0.0f, 0.9780309f, -0.2084599f, 0.0f, 0.2084599f, 0.9780309f}};
  Mat3 held;
  Mat3Multiply(held, x, y);
  const Vec3 to = {3.0f, 4.0f, 1.0f};
  Missile plain({}, {}, {}, to, nullptr, nullptr, &held, 0.0f, 0.0f);
  Missile* knife = SpawnThrowingKnife({}, {}, {}, to, 0.0f, 0.0f);
  for (int32_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(knife->rot[i], plain.rot[i]) << i;
  Vec3 v = {1.0f, 2.0f, 3.0f};
  Mat3TransformVectorInPlace(y, v);
  EXPECT_FLOAT_EQ(v.x, 0.4356824f - 3.0f * 0.9001005f);
  EXPECT_FLOAT_EQ(v.z, 0.9001005f + 3.0f * 0.4356824f);
}

// Placed as a projectile draws it, a model's x axis points along the flight: the axis the
// sample's long projectiles lie along. The satellite rocket's body, turned a quarter about z
// first, flies along its z axis (-z ahead).
TEST_F(MissileTest, TheModelsXAxisFliesAlongTheFlight) {
  const SceneCameraRecord savedCamera = SceneCamera;
  SceneCamera.view = IdentityMat3;
  const Vec3 targets[] = {{5, 0, 0}, {0, -3, 0}, {1, 2, 3}, {-2, 1, -1}};
  for (const Vec3& t : targets) {
    SCOPED_TRACE(std::to_string(t.x) + " " + std::to_string(t.y) + " " + std::to_string(t.z));
    Missile m({}, {}, {}, t, nullptr, nullptr, nullptr, 0.0f, 0.0f);
    Vec3 axis;
    Mat3TransformVector(ComputePlaceModelTilted({}, m.rot, 1.0f).matrix, {1.0f, 0.0f, 0.0f}, axis);
    EXPECT_NEAR(Distance(axis, m.dir), 0.0f, 1e-5f);
    constexpr Mat3 kQuarterZ = {
        {kQuarterCosine, -1.0f, 0.0f, 1.0f, kQuarterCosine, 0.0f, 0.0f, 0.0f, 1.0f}};
    Mat3 body;
    Mat3Multiply(body, m.rot, kQuarterZ);
    Mat3TransformVector(ComputePlaceModelTilted({}, body, 1.0f).matrix, {0.0f, 0.0f, -1.0f}, axis);
    EXPECT_NEAR(Distance(axis, m.dir), 0.0f, 1e-5f);
  }
  SceneCamera = savedCamera;
}

// The satellite rocket starts attack_rv2_dist x s from the target towards a point rv2_h x s
// above the attacker; when that point is the target it starts at the target. It is not removed
// by the grid.
TEST_F(MissileTest, TheSatelliteRocketStartsOnTheLineToHighAboveTheAttacker) {
  UseMap(4, 4);
  attack_rv2_dist = 100.0f;
  rv2_h = 1000.0f;
  attack_rv2_speed = 1.0f;
  const float s = ActorScale;
  const Vec3 at = {2.0f, 2.0f, 0.0f}, target = {3.0f, 3.0f, 0.0f};
  RV2* rocket = SpawnRV2(at, {2, 2}, {3, 3}, target, attacker, weapon);
  const Vec3 high = {at.x + 0.1f * s, at.y, s * rv2_h};
  const float len = Distance(high, target);
  EXPECT_NEAR(rocket->start.x, target.x + s * 100.0f * (high.x - target.x) / len, 1e-4f);
  EXPECT_NEAR(rocket->start.z, target.z + s * 100.0f * high.z / len, 1e-4f);
  EXPECT_EQ(rocket->to_kill, 0);
  EXPECT_EQ(watch.Calls().size(), 0u);
  const Vec3 above = {at.x + 0.1f * s, at.y, s * rv2_h};
  RV2* onTarget = SpawnRV2(at, {}, {}, above);
  EXPECT_EQ(onTarget->start.x, above.x);
  EXPECT_EQ(onTarget->explode, 1);
}

// Thrown from a height to a point at any height, a grenade lands under the target point on the
// floor, after the first update whose time is past the flight time; at SpeedScale 4 in fewer
// updates but at the same point. The tolerance is the last update's own step.
TEST_F(MissileTest, AThrowLandsOnTheFloorUnderItsTarget) {
  FreeCombatMap();
  gravity = 900.0f;
  air_resistance = 20.0f;
  FloorHeight = 10.0f;
  struct Case {
    float height, targetHeight, angle, speedScale;
  };
  std::map<float, int32_t> updatesAt;
  for (const Case& c : {Case{60.0f, 55.0f, 0.6f, 1.0f}, Case{60.0f, 55.0f, 0.6f, 4.0f},
                        Case{30.0f, 200.0f, 0.9f, 1.0f}, Case{10.0f, 10.0f, 0.3f, 1.0f},
                        Case{120.0f, 0.0f, 1.2f, 2.0f}}) {
    SCOPED_TRACE(std::to_string(c.height) + " to " + std::to_string(c.targetHeight) + " at " +
                 std::to_string(c.angle) + " x " + std::to_string(c.speedScale));
    SpeedScale = c.speedScale;
    attack_grenade_angle = c.angle;
    const Vec3 start = {0.0f, 0.0f, c.height}, target = {300.0f, 200.0f, c.targetHeight};
    Grenade* g = SpawnGrenade(start, {}, {}, target, 0.0f);
    Vec3 last = g->pos;
    float step = Distance(start, g->pos);
    int32_t updates = 1;
    while (g->to_kill == 0 && updates < 10000) {
      last = g->pos;
      g->Update();
      step = Distance(last, g->pos);
      ++updates;
    }
    EXPECT_GT(g->t, g->time);
    EXPECT_LE(Distance(g->pos, {target.x, target.y, FloorHeight}), step * 1.1f + 1e-3f);
    if (c.height == 60.0f) updatesAt[c.speedScale] = updates;
  }
  EXPECT_GT(updatesAt[1.0f], updatesAt[4.0f]);
}

// A throw without an arc (a flat angle, or more air resistance than gravity can carry) lands in
// its first update, on the floor under the target.
TEST_F(MissileTest, ADegenerateThrowLandsAtOnceUnderItsTarget) {
  FloorHeight = 5.0f;
  struct Case {
    float angle, gravity, airResistance;
  };
  for (const Case& c : {Case{0.0f, 900.0f, 0.0f}, Case{0.5f, 10.0f, 100.0f}}) {
    SCOPED_TRACE(c.angle);
    attack_grenade_angle = c.angle;
    gravity = c.gravity;
    air_resistance = c.airResistance;
    Grenade* g = SpawnGrenade({0.0f, 0.0f, 50.0f}, {}, {}, {40.0f, 30.0f, 60.0f}, 0.0f);
    EXPECT_EQ(g->explode, 1);
    EXPECT_EQ(g->pos.x, 40.0f);
    EXPECT_EQ(g->pos.y, 30.0f);
    EXPECT_EQ(g->pos.z, 5.0f);
  }
}

// What each kind's landing makes: its effects above the landing point, delayed where it is
// delayed, and its sound; the napalm can starts the fire only while none burns.
TEST_F(MissileTest, EachThrownKindMakesItsImpact) {
  attack_grenade_angle = 0.0f;  // every throw lands at once
  attack_stunbomb_smoke_delay = 6;
  attack_stunbomb_smoke_scale = attack_stunbomb_explosion_scale = 2.0f;
  attack_stunbomb_flash_speed = attack_molotov_scale = 1.0f;
  struct NapalmCount : WeaponDouble {
    void SpawnNapalm() override { ++count; }
    int32_t count = 0;
  } napalm;
  using Spawn =
      Grenade* (*)(const Vec3&, AreaTile, AreaTile, const Vec3&, float, Actor*, GameObject*);
  auto stone = [](const Vec3& s, AreaTile f, AreaTile t, const Vec3& p, float h, Actor* a,
                  GameObject* w) { return SpawnStone(s, f, t, p, "stone", h, a, w); };
  auto can = [](const Vec3& s, AreaTile f, AreaTile t, const Vec3& p, float h, Actor* a,
                GameObject* w) { return SpawnPuszka(s, f, t, p, "napalmcan", h, a, w); };
  struct Case {
    const char* kind;
    Spawn spawn;
    std::map<std::string, int32_t> made;
    const char* sound;
  };
  const Case cases[] = {
      {"Grenade", SpawnGrenade, {{"Delayer", 1}}, "StartSound(granat)"},
      {"StunBomb", SpawnStunBomb, {{"FlashEffect", 1}, {"Delayer", 1}}, "StartSound(grenade_deaf)"},
      {"GasGrenade",
       SpawnGasGrenade,
       {{"BitmapEffect", 1}},
       "StartSound(weapons\\gas_grenade.wav)"},
      {"Molotov", SpawnMolotov, {{"BitmapEffect", 1}}, "StartSound(weapons\\molotov_expl.wav)"},
      {"Stone", stone, {}, "StartSound(weapons\\bottle.wav)"},
      {"Puszka", can, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    calls.calls.clear();
    Grenade* g =
        c.spawn({0.0f, 0.0f, 30.0f}, {0, 0}, {2, 2}, {2.5f, 2.5f, 0.0f}, 0.0f, attacker, weapon);
    EXPECT_STREQ(g->GetClassName(), c.kind);
    EXPECT_EQ(g->to_kill, 1);
    std::map<std::string, int32_t> made = Made();
    made.erase(c.kind);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(calls.Text(), c.sound);
    EXPECT_EQ(Resolves(), "resolve gun by rider 0,0->2,2 flag 1");
    watch.ClearCalls();
    if (std::string(c.kind) == "StunBomb")
      ForEachWorldObject([](GameObject& o) {
        if (auto* delayer = dynamic_cast<Delayer*>(&o)) {
          EXPECT_EQ(delayer->timeout, 6);
        }
      });
    ForEachWorldObject([](GameObject& o) {
      if (o.IsFighter() == 0 && o.IsWeapon() == 0) o.to_kill = 1;
    });
    DeleteKilledObjects();
  }
  EXPECT_EQ(napalm.count, 1);
  NapalmExists = 30;
  can({0.0f, 0.0f, 30.0f}, {}, {}, {2.5f, 2.5f, 0.0f}, 0.0f, nullptr, nullptr);
  NapalmExists = 0;
  EXPECT_EQ(napalm.count, 1);
}

// The burning wick: the flame's frame of the tick (two ticks each) bound, the bottle placed as
// it tumbles, the wick's point (25, 45, 45) of its model space taken to the camera and a 10 x 14
// rectangle (times the zoom) drawn about its screen point at its depth, at most 1. With the
// perspective camera the point is divided by its depth, except at the eye.
TEST_F(MissileTest, TheBottlesWickBurnsInScreenSpace) {
  Molotov bottle({1.0f, 2.0f, 3.0f}, {0, 0}, {2, 2}, {2.5f, 2.5f, 0.0f}, "molotov", 0.0f, 0.9f);
  ASSERT_NE(bottle.fire, nullptr);
  bottle.visible = 1;
  bottle.scale = 2.0f;
  bottle.rotYSpeed = 0.1f;
  bottle.vAngle = 0.5f;
  const int32_t savedPerspective = PerspectiveMode, savedTick = GameClock.LogicTickCount;
  const float savedZoom = TheBitmapEngine.zoom;
  GameClock.LogicTickCount = 6;  // frame 3 of 4
  struct Case {
    int32_t perspective;
    float zoom;
    Vec3 camera;
    RecordingCanvas::Rect rect;
  };
  const Case cases[] = {
      {0, 1.0f, {0.5f, -0.5f, -0.25f}, {475, 354, 10, 14, 0xFFFFFFFFu, 0.25f}},
      {0, 2.0f, {0.0f, 0.0f, -3.0f}, {310, 228, 20, 28, 0xFFFFFFFFu, 1.0f}},
      {0, 1.5f, {0.0f, 0.0f, -0.5f}, {313, 231, 15, 21, 0xFFFFFFFFu, 0.5f}},
      {1, 1.0f, {1.0f, -1.0f, -2.0f}, {475, 354, 10, 14, 0xFFFFFFFFu, 1.0f}},
      {1, 1.0f, {0.5f, 0.5f, 0.0f}, {475, 114, 10, 14, 0xFFFFFFFFu, 0.0f}},
  };
  // Turned about its own y axis by vAngle.
  const float c5 = std::cos(0.5f), s5 = std::sin(0.5f);
  const Mat3 spin = {{c5, 0.0f, -s5, 0.0f, 1.0f, 0.0f, s5, 0.0f, c5}};
  Mat3 spun;
  Mat3Multiply(spun, spin, bottle.rot);
  for (const Case& c : cases) {
    SCOPED_TRACE(RecordingCanvas::Text(c.camera));
    PerspectiveMode = c.perspective;
    TheBitmapEngine.zoom = c.zoom;
    RecordingCanvas canvas;
    canvas.camera = c.camera;
    bottle.DrawAfter3D();
    EXPECT_EQ(canvas.Calls(), "begin " + std::to_string(FlameBlendMode()) + ", bind " +
                                  std::to_string(bottle.fire->frames[3]) +
                                  ", tilt 1.00 2.00 3.00 scale 0.30, point 25.00 45.00 45.00, "
                                  "rect, end");
    for (int32_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(canvas.tilt[i], spun[i]);
    ASSERT_EQ(canvas.rects.size(), 1u);
    const RecordingCanvas::Rect& r = canvas.rects[0];
    EXPECT_EQ((std::vector<int32_t>{r.x, r.y, r.w, r.h}),
              (std::vector<int32_t>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}));
    EXPECT_EQ(r.colour, c.rect.colour);
    EXPECT_FLOAT_EQ(r.depth, c.rect.depth);
  }
  PerspectiveMode = savedPerspective;
  TheBitmapEngine.zoom = savedZoom;
  GameClock.LogicTickCount = savedTick;
  // Unseen, or without its flame, the bottle has no wick.
  RecordingCanvas canvas;
  bottle.visible = 0;
  bottle.DrawAfter3D();
  bottle.visible = 1;
  AnimatedTextureList().Release(bottle.fire);
  bottle.fire = nullptr;
  bottle.DrawAfter3D();
  EXPECT_EQ(canvas.Calls(), "");
}

// The calls a canvas saw, each cut before its first number, except the blend modes.
std::string CallKinds(const RecordingCanvas& canvas) {
  std::string kinds;
  for (const std::string& call : canvas.calls) {
    const bool keepsNumber = call.rfind("begin", 0) == 0 || call.rfind("body", 0) == 0;
    const size_t cut = keepsNumber ? std::string::npos : call.find_first_of("-0123456789");
    std::string kind = call.substr(0, cut);
    while (!kind.empty() && kind.back() == ' ') kind.pop_back();
    kinds += (kinds.empty() ? "" : ", ") + kind;
  }
  return kinds;
}

// The bodies draw through the effects' canvas in the states they ask for: a missile's model lit
// (unseen, it draws no sprite after); the rocket's body and exhaust alpha-blended with writes
// off, the exhaust blended as flames are; the satellite rocket's body solid with its exhaust;
// the poison missile's body behind its point; the brain lit and seen as the canvas answers.
TEST_F(MissileTest, BodiesDrawThroughTheEffectsCanvas) {
  const std::string flame = "begin " + std::to_string(FlameBlendMode());
  const Vec3 start = {1.0f, 2.0f, 3.0f}, target = {9.0f, 2.0f, 3.0f};
  RecordingCanvas canvas;
  Missile shell(start, {0, 0}, {2, 0}, target, "pocisk", "smoke1", nullptr, 0.0f, 0.0f);
  ASSERT_NE(shell.model, nullptr);
  shell.Draw3D();
  shell.DrawAfter3D();
  EXPECT_EQ(CallKinds(canvas), "tilt, lit model alpha, frame");
  EXPECT_EQ(shell.visible, 1);
  canvas.Clear();
  canvas.litModelShown = 0;
  shell.Draw3D();
  shell.DrawAfter3D();
  EXPECT_EQ(CallKinds(canvas), "tilt, lit model alpha");
  EXPECT_EQ(shell.visible, 0);
  canvas.litModelShown = 1;

  Rocket rocket(start, {0, 0}, {2, 0}, target, "pocisk", 0.0f, 0.0f);
  ASSERT_NE(rocket.fireModel, nullptr);
  canvas.Clear();
  rocket.Draw3D();
  rocket.DrawAfter3D();
  EXPECT_EQ(CallKinds(canvas),
            "begin 2, tilt, model slot, " + flame + ", tilt, model slot, end, end");
  EXPECT_EQ(canvas.calls[2],
            "model slot " + std::to_string(rocket.rocket->frames[0]) + " tint 1.00 1.00 1.00 1.00");

  RV2 falling(start, {0, 0}, {2, 0}, target);
  canvas.Clear();
  falling.DrawAfter3D();
  EXPECT_EQ(CallKinds(canvas),
            "body 0, tilt, lit model alpha, " + flame + ", tilt, model slot, end, end body");

  MissileTrucizna poison(start, {0, 0}, {2, 0}, target, "pocisk", nullptr, attacker, 0.0f, 0.0f,
                         weapon);
  canvas.Clear();
  poison.DrawAfter3D();
  EXPECT_EQ(CallKinds(canvas), "begin 2, tilt, model slot, end");

  MissileMozg brain(start, {0, 0}, {2, 0}, target);
  canvas.Clear();
  canvas.litModelShown = 0;
  brain.Draw3D();
  EXPECT_EQ(CallKinds(canvas), "tilt, lit model alpha");
  EXPECT_EQ(brain.visible, 0);
}

// The fireball's course as a tick table: the start delay of modes 1 and 2, mode 2's fixed hold,
// the throw and the arrival of mode 4 (resolved in its arrival tick) and of mode 0 (landed and
// waiting); the turn count with its minimum; OnImpact only at 1.
TEST_F(MissileTest, TheFireballRunsItsModes) {
  attack_ball_life = 5;
  attack_ball_speed = 100.0f;
  attack_ball_ms = 1.0f;
  attack_ball_ds = 0.1f;
  const Vec3 target = {30.0f, 0.0f, 0.0f};  // 30 from the start: two steps of 15
  struct Case {
    int32_t mode, exp;
    int32_t endTick;    // the tick it marks itself (0: it stays)
    int32_t landTick;   // the tick its turn count is set (mode 0)
    int32_t turnCount;  // after landing
  };
  for (const Case& c : {Case{4, 0, 7, 0, 0}, Case{0, 0, 0, 7, 3}, Case{0, -5, 0, 7, 2},
                        Case{1, 0, 32 + 6, 0, 0}, Case{2, 0, 45 + 111, 0, 0}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " exp " + std::to_string(c.exp));
    attack_ball_exp = c.exp;
    watch.ClearCalls();
    attacker->combat.fighting = 1;
    Kula* ball = SpawnKula({}, {0, 0}, {3, 0}, target, attacker, weapon, c.mode);
    int32_t tick = 1, ended = 0, landed = 0;
    while (tick < 400) {
      if (ball->to_kill != 0) {
        ended = tick;
        break;
      }
      if (landed == 0 && ball->turnCounter != 0) landed = tick;
      ball->Update();
      ++tick;
    }
    EXPECT_EQ(ended, c.endTick);
    EXPECT_EQ(landed, c.landTick);
    EXPECT_EQ(Resolves(), c.mode == 4 ? "resolve gun by rider 0,0->3,0 flag 1" : "");
    EXPECT_EQ(attacker->combat.fighting, c.mode == 4 || c.mode == 0 ? 0 : 1);
    if (c.mode != 0) continue;
    EXPECT_EQ(ball->turnCounter, c.turnCount);
    EXPECT_FLOAT_EQ(ball->ballPos.x, target.x);
    if (c.turnCount == 3) {
      ball->OnImpact();  // at 3: nothing
      EXPECT_EQ(ball->to_kill, 0);
      ball->OnEnemyTurnStart();
    }
    ball->OnEnemyTurnStart();
    ball->OnEnemyTurnStart();  // stops at 1
    EXPECT_EQ(ball->turnCounter, 1);
    ball->OnImpact();
    EXPECT_EQ(ball->to_kill, 1);
    EXPECT_EQ(Resolves(), "resolve gun by rider 0,0->3,0 flag 1");
  }
}

// The thrower removed while the ball flies: it is forgotten, the ball flies on and bursts
// without resolving and without touching it (ASan watches).
TEST_F(MissileTest, AFireballOutlivesItsThrower) {
  attack_ball_life = 2;
  attack_ball_speed = 100.0f;
  Fighter* thrower = Stand("stinger", 1, 1);
  Kula* ball = SpawnKulaWithParams({}, {}, {}, {30.0f, 0.0f, 0.0f}, thrower, weapon, 4, 2, 1.0f, 7);
  EXPECT_FLOAT_EQ(ball->ballSpeed, 7.0f);
  thrower->to_kill = 1;
  Step(*ball);
  EXPECT_EQ(ball->attacker, nullptr);
  DeleteKilledObjects();
  while (ball->to_kill == 0) ball->Update();
  EXPECT_EQ(Resolves(), "");
  EXPECT_EQ(ball->weapon, nullptr);
}

}  // namespace
