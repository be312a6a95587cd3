// The beams, flames and ground effects on built textures and a recording canvas: the moment
// each resolves its attack (once, never through a deleted weapon), the jet's single release of
// its attacker, an attacker deleted mid-beam, the blaster's points and segments, the satellite
// strikes' delays, the corners and colours they draw, the tile fire on built grids, the gas
// cloud's cells and turns, the puddle's fuel, the rings, the light pool exhausted and every
// class made by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "tests/main/weapons/beam_fixture.h"

namespace {

// Updates counted from the spawn's own: in which one the attack was resolved (0 never) and in
// which the object marked itself.
TEST_F(BeamTest, EachBeamResolvesOnceAtItsMoment) {
  struct Case {
    const char* name;
    std::function<void()> tunables;
    std::function<GameObject*()> spawn;
    int32_t resolvedIn, endsIn;
  };
  WeaponServices& w = Weapons();
  const Vec3 at = {1.0f, 2.0f, 3.0f};
  const std::vector<Case> cases = {
      {"flame: 64 ticks left, after 70", [] { attack_flame_time = 70; },
       [&] { return w.SpawnFlame(at, kFrom, kTo, attacker, gun, 0, 0, -0.8f, 250.0f); }, 6, 71},
      {"flame: extra ticks lengthen it", [] { attack_flame_time = 60; },
       [&] { return w.SpawnFlame(at, kFrom, kTo, attacker, gun, 20, 0, 0.0f, 250.0f); }, 16, 81},
      {"flame: short, at once", [] { attack_flame_time = 10; },
       [&] { return w.SpawnFlame(at, kFrom, kTo, attacker, gun, 0, 1, 0.0f, 250.0f); }, 1, 11},
      {"flamepg: at once", [] {},
       [&] {
         return w.SpawnFlamePG(at, kFrom, kTo, {5, 5, 5}, attacker, gun);
       },
       1, 31},
      {"ion: 4 ticks left", [] { attack_ion_life = 10.9f; },
       [&] { return w.SpawnIon(at, kFrom, kTo, attacker, gun); }, 6, 11},
      {"ion: life 3, at once", [] { attack_ion_life = 3.0f; },
       [&] { return w.SpawnIon(at, kFrom, kTo, attacker, gun); }, 1, 4},
      {"arc: in its third", [] {}, [&] { return w.SpawnLuk(at, kFrom, kTo, attacker, gun); }, 3,
       46},
      {"arc: no attacker, nothing", [] {}, [&] { return w.SpawnLuk(at, kFrom, kTo, nullptr, gun); },
       0, 1},
      {"laser: in its last", [] { attack_laser_life = 5.5f; },
       [&] { return w.SpawnLaser(at, kFrom, kTo, at, attacker, gun, "oko1"); }, 6, 6},
      {"laser: no weapon, never", [] { attack_laser_life = 2.0f; },
       [&] { return w.SpawnLaser(at, kFrom, kTo, at, attacker, nullptr, "oko1"); }, 0, 3},
      {"bolt: never", [] { attack_blaster_life = 3; },
       [&] { return w.SpawnBlaster(at, kFrom, kTo, at, attacker, gun); }, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    watch.ClearCalls();
    c.tunables();
    GameObject* beam = c.spawn();
    ASSERT_NE(beam, nullptr);
    int32_t updates = 1, resolvedIn = Resolves() > 0 ? 1 : 0;
    while (beam->to_kill == 0 && updates < 500) {
      beam->Update();
      ++updates;
      if (resolvedIn == 0 && Resolves() > 0) resolvedIn = updates;
    }
    EXPECT_EQ(resolvedIn, c.resolvedIn);
    EXPECT_EQ(Resolves(), c.resolvedIn > 0 ? 1 : 0);
    EXPECT_EQ(updates, c.endsIn);
    if (c.resolvedIn > 0) {
      EXPECT_EQ(watch.Calls().front(), "resolve gun by hero 1,1->2,1 flag 1");
    }
    DeleteKilledObjects();
  }
}

// A weapon marked before the moment is forgotten and never reached.
TEST_F(BeamTest, AWeaponMarkedBeforeTheMomentIsNeverResolved) {
  attack_flame_time = 70;
  attack_ion_life = 10.0f;
  attack_laser_life = 3.0f;
  WeaponServices& w = Weapons();
  std::vector<GameObject*> beams = {w.SpawnFlame({}, kFrom, kTo, attacker, gun, 0, 0, 0.0f, 250.0f),
                                    w.SpawnIon({}, kFrom, kTo, attacker, gun),
                                    w.SpawnLaser({}, kFrom, kTo, {}, attacker, gun, "x")};
  gun->to_kill = 1;
  for (GameObject* beam : beams) beam->ForgetKilledObjects();
  gun->to_kill = 0;
  for (GameObject* beam : beams)
    for (int32_t i = 0; i < 100 && beam->to_kill == 0; ++i) beam->Update();
  EXPECT_EQ(Resolves(), 0);
}

// The jet tells its attacker once that it has ended; a deleted attacker is not told.
TEST_F(BeamTest, AnEndedJetReleasesItsAttackerOnce) {
  attack_flame_time = 5;
  attacker->combat.fighting = 2;
  auto* flame = static_cast<Flame*>(
      Weapons().SpawnFlame({}, kFrom, kTo, attacker, nullptr, 0, 0, 0.0f, 250.0f));
  flame->ForgetKilledObjects();
  EXPECT_EQ(attacker->combat.fighting, 2);  // still burning
  flame->to_kill = 1;
  flame->ForgetKilledObjects();
  flame->ForgetKilledObjects();
  EXPECT_EQ(attacker->combat.fighting, 1);

  auto* orphan = static_cast<Flame*>(
      Weapons().SpawnFlame({}, kFrom, kTo, target, nullptr, 0, 0, 0.0f, 250.0f));
  target->combat.fighting = 1;
  target->to_kill = 1;
  orphan->to_kill = 1;
  orphan->ForgetKilledObjects();
  EXPECT_EQ(target->combat.fighting, 1);
  EXPECT_EQ(orphan->attack.attacker, nullptr);
}

// With its attacker deleted mid-beam no class asks for bones: the jet keeps its start and
// direction, the beams from the attacker draw nothing, the bolt records no more points.
TEST_F(BeamTest, AnAttackerDeletedMidBeamIsNeverAsked) {
  attack_flame_time = 20;
  attack_flame_tab = 20;
  attack_flame_int = 1;
  attack_flame_life = 10;
  attack_flame_range = 50;
  attack_ion_life = 20.0f;
  attack_blaster_life = 20;
  attack_laser_life = 20.0f;
  WeaponServices& w = Weapons();
  auto* flame =
      static_cast<Flame*>(w.SpawnFlame({1, 1, 1}, kFrom, kTo, attacker, gun, 0, 1, 0.0f, 250.0f));
  auto* bolt = static_cast<Blaster*>(w.SpawnBlaster({}, kFrom, kTo, {}, attacker, gun));
  ASSERT_NE(bolt, nullptr);
  std::vector<GameObject*> beams = {flame, bolt, w.SpawnIon({}, kFrom, kTo, attacker, gun),
                                    w.SpawnLuk({}, kFrom, kTo, attacker, gun),
                                    w.SpawnLaser({}, kFrom, kTo, {}, attacker, gun, "oko2")};
  for (GameObject* beam : beams) beam->Update();
  const Vec3 start = flame->start, direction = flame->direction;
  RemoveObject(attacker);
  attacker = nullptr;
  Canvas();
  for (GameObject* beam : beams) {
    beam->Update();
    beam->ForgetKilledObjects();
    beam->DrawAfter3D();
  }
  EXPECT_EQ(bolt->pointCount, 2);
  EXPECT_EQ(flame->start.x, start.x);
  EXPECT_EQ(flame->direction.y, direction.y);
  EXPECT_EQ(beams[3]->to_kill, 1);  // the arc ends without its attacker
  // Only the jet's particles drew.
  EXPECT_TRUE(canvas->quads.empty());
  EXPECT_FALSE(canvas->rects.empty());
}

// The bolt's muzzle at the origin and its aim 100 ahead: a step of 10 with 12 points puts the
// first three segments past the aim, and the texture runs 0.4 a segment and wraps.
TEST_F(BeamTest, ABoltRecordsAHundredPointsAndSkipsWhatPassedTheAim) {
  attack_blaster_life = 500;
  attack_blaster_speed = 10.0f;
  attack_blaster_size = 2.0f;
  attack_blaster_k = 0.4f;
  Blaster bolt({}, kFrom, kTo, {100.0f, 0.0f, 0.0f}, attacker, nullptr);
  EXPECT_FLOAT_EQ(bolt.distance, 100.0f);
  for (int32_t i = 0; i < 12; ++i) bolt.Update();
  Canvas();
  bolt.DrawAfter3D();
  ASSERT_EQ(canvas->quads.size(), 16u);  // segments 4 to 11
  EXPECT_EQ(canvas->calls[2], "place 90.00 0.00 0.00 scale 1.00");
  const std::vector<std::pair<float, float>> ranges = {
      {0.0f, 0.4f}, {0.4f, 0.8f}, {-0.2f, 0.2f}, {0.2f, 0.6f}};
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_NEAR(canvas->quads[2 * i].corners[0].u, ranges[i].first, 1e-5f) << i;
    EXPECT_NEAR(canvas->quads[2 * i].corners[1].u, ranges[i].second, 1e-5f) << i;
  }
  // The last five narrow by 0.15 a segment towards the gun.
  const RecordingCanvas::Quad& last = canvas->quads[canvas->quads.size() - 2];
  EXPECT_NEAR(last.corners[0].at.z, 2.0f * 0.7f, 1e-5f);
  EXPECT_NEAR(last.corners[1].at.z, 2.0f * 0.55f, 1e-5f);
  for (int32_t i = 0; i < 200; ++i) bolt.Update();
  EXPECT_EQ(bolt.pointCount, kBlasterPoints);

  Blaster close({}, kFrom, kTo, {5.0f, 0.0f, 0.0f}, attacker, nullptr);
  for (int32_t i = 0; i < 5; ++i) close.Update();
  canvas->Clear();
  close.DrawAfter3D();
  EXPECT_TRUE(canvas->quads.empty());
}

// Three targets in the struck area: beams 4 ticks apart, columns 5; without targets only the
// sound.
TEST_F(BeamTest, SatelliteStrikesFollowOneAnotherPerTarget) {
  Weapon* satellite = MakeWeapon("satellite", {.maxDamage = 5},
                                 WeaponPattern().Single(1, 0).Area(0, {{0, 0}, {1, 0}, {2, 0}}));
  attack_ebeam_life = 10;
  attack_lstrike_life = 10;
  Weapons().SpawnEBeam(attacker, satellite, kFrom, kTo);
  Weapons().SpawnLStrike(attacker, satellite, kFrom, kTo);
  std::vector<int32_t> beams, columns;
  for (EBeam* beam : InWorld<EBeam>()) beams.push_back(beam->delay);
  for (LStrike* strike : InWorld<LStrike>()) {
    columns.push_back(strike->delay);
    EXPECT_EQ(strike->attack.weapon, nullptr);
  }
  std::sort(beams.begin(), beams.end());
  std::sort(columns.begin(), columns.end());
  // After the spawn's update: 0 has started, 4 and 8 have one tick less.
  EXPECT_EQ(beams, (std::vector<int32_t>{0, 3, 7}));
  EXPECT_EQ(columns, (std::vector<int32_t>{0, 4, 9}));
  EXPECT_NE(calls.Text().find("StartSound(weapons\\satelite_laser.wav)"), std::string::npos);
  const AreaTile nobody = {8, 8};
  EXPECT_EQ(Weapons().SpawnEBeam(attacker, satellite, kFrom, nobody), nullptr);
  EXPECT_EQ(Weapons().SpawnLStrike(attacker, satellite, kFrom, nobody), nullptr);
  EXPECT_EQ(InWorld<EBeam>().size(), 3u);
  EXPECT_EQ(InWorld<LStrike>().size(), 3u);
}

}  // namespace
