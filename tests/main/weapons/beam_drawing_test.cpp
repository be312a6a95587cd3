// The beams' drawing through the recording canvas (a ray's crossed segment, both ion passes,
// the gas cloud's corners and grey, the puddle, the rings' tint, the lightning column facing the
// camera) and the ground effects on built grids: the tile fire's phases and end, the gas
// cloud's cells over enemy turns, the puddle's fuel, the rings' timeline, the satellite beam's
// fade; the light pool exhausted and every class made by name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/dynamic_lights.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/scene_lights.h"
#include "renderapi/vertex_colour.h"
#include "tests/main/weapons/beam_fixture.h"

namespace {

// The explosions a cloud sets off, noted and not made.
struct Explosions : WeaponDouble {
  void SpawnExplosion(const Vec3&) override { ++count; }
  int32_t count = 0;
};

Vec3 Cell(float col, float row) {
  Vec3 at;
  CellToWorld(col, row, &at);
  return at;
}

// Within float rounding of the expected point's size (the beams sum their steps).
void ExpectAt(const Vec3& actual, const Vec3& expected, const char* what) {
  const float tolerance = 1e-4f + 1e-6f * Length(expected);
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

using BeamDrawingTest = BeamTest;

// A ray of half-width 2 from the aim point (-30, -40, 0) to a bone at the origin: the upright
// quad holds E's height, the flat quad lies across (0.6, 0.8); the texture runs aim to bone. A
// bone name of more than 11 characters is cut.
TEST_F(BeamDrawingTest, ARayIsOneCrossedSegmentFromTheAimToTheBone) {
  attack_laser_scale = 2.0f;
  attack_laser_life = 5.0f;
  Laser ray({}, kFrom, kTo, {-30.0f, -40.0f, 0.0f}, attacker, nullptr, "a_bone_name_too_long");
  EXPECT_STREQ(ray.boneName, "a_bone_name");
  Canvas();
  ray.DrawAfter3D();
  ASSERT_EQ(canvas->quads.size(), 2u);
  EXPECT_EQ(canvas->calls.front(), "begin 1");
  EXPECT_EQ(canvas->calls[2], "place -30.00 -40.00 0.00 scale 1.00");
  EXPECT_EQ(canvas->calls.back(), "end");
  const Vec3 upright[4] = {{0, 0, 2}, {30, 40, 2}, {30, 40, -2}, {0, 0, -2}};
  const Vec3 flat[4] = {{-1.6f, 1.2f, 0}, {28.4f, 41.2f, 0}, {31.6f, 38.8f, 0}, {1.6f, -1.2f, 0}};
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  for (int32_t i = 0; i < 4; ++i) {
    ExpectAt(canvas->quads[0].corners[i].at, upright[i], "upright");
    ExpectAt(canvas->quads[1].corners[i].at, flat[i], "flat");
    EXPECT_EQ(canvas->quads[0].corners[i].u, u[i]);
    EXPECT_EQ(canvas->quads[1].corners[i].v, v[i]);
  }
  EXPECT_EQ(canvas->quads[0].colour, 0xFFFFFFFFu);
  // A ray between coinciding points is skipped.
  Laser none({}, kFrom, kTo, {}, attacker, nullptr, "oko1");
  canvas->Clear();
  none.DrawAfter3D();
  EXPECT_TRUE(canvas->quads.empty());
}

// Both passes of 25 segments of 220 from the hands: the first from d x vs, the second from its
// end shifted by vk and back; the attacker 26 starts 260 out and turns by +0.4.
TEST_F(BeamDrawingTest, TheIonBeamDrawsTwoPassesOfTwentyFiveSegments) {
  attack_ion_size = 1.0f;
  attack_ion_vs = 10.0f;
  attack_ion_vk = 5.0f;
  attack_ion_life = 10.0f;
  struct Case {
    int32_t nameID;
    Vec3 d;
    float v;
  };
  // The hands' bone is missing: its axis is (1, 0, 0), so the beam looks along -x first.
  const std::vector<Case> cases = {
      {0, {-0.9959527f, 0.0898786f, 0.0f}, 10.0f},
      {26, {-std::cos(0.4f), -std::sin(0.4f), 0.0f}, -260.0f},
  };
  Canvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameID);
    attacker->nameID = c.nameID;
    canvas->Clear();
    Ion ion({0.0f, 0.0f, 7.0f}, kFrom, kTo, attacker, nullptr);
    ion.DrawAfter3D();
    ASSERT_EQ(canvas->batches, 50);
    ASSERT_EQ(canvas->quads.size(), 100u);
    EXPECT_EQ(canvas->calls[1], "place 0.00 0.00 7.00 scale 1.00");
    const Vec3 p0 = c.v * c.d;
    ExpectAt(canvas->quads[0].corners[0].at, {p0.x, p0.y, 1.0f}, "first start");
    const Vec3 p25 = (c.v - 25.0f * 220.0f) * c.d;
    ExpectAt(canvas->quads[48].corners[1].at, {p25.x, p25.y, 1.0f}, "first pass end");
    const Vec3 q0 = (c.v - 25.0f * 220.0f + 5.0f) * c.d;
    ExpectAt(canvas->quads[50].corners[0].at, {q0.x, q0.y, 1.0f}, "second pass start");
    const Vec3 q1 = (c.v - 24.0f * 220.0f + 5.0f) * c.d;
    ExpectAt(canvas->quads[50].corners[1].at, {q1.x, q1.y, 1.0f}, "second pass, back");
  }
  attacker->nameID = 0;
}

// The cloud over (2, 1) after its first update: wobble 0.05, grey 0.04 x 255, the corners of the
// square grown by k = 0.5 cells and raised by 3, unturned (the turn draw was 0).
TEST_F(BeamDrawingTest, TheCloudIsOneWobblingGreyQuad) {
  Explosions explosions;
  attack_schizo_gas_life = 2;
  attack_schizo_g_scale2 = 0.5f;
  attack_schizo_g_level = 3.0f;
  auto* cloud = static_cast<Gaz*>(Weapons().SpawnGaz({}, kFrom, kTo, attacker, gun));
  Canvas();
  cloud->DrawAfter3D();
  ASSERT_EQ(canvas->quads.size(), 1u);
  EXPECT_EQ(canvas->calls.front(), "begin 1");
  EXPECT_EQ(canvas->quads[0].colour, PackVertexColour(10, 10, 10, 255));
  const Vec3 a = Cell(1.5f, 0.5f), b = Cell(1.5f, 2.5f), c = Cell(3.5f, 2.5f);
  ExpectAt(canvas->placed, {a.x, a.y, a.z + 3.0f}, "placed at A");
  auto w = [](float phase) {
    const float x = std::cos(0.05f + phase), y = std::sin(0.05f + phase);
    return Vec3{20.0f * x, 20.0f * y, 2.0f * x};
  };
  ExpectAt(canvas->quads[0].corners[0].at, w(0.0f), "c0");
  const Vec3 wb = w(2.8f);
  ExpectAt(canvas->quads[0].corners[1].at, {b.x - a.x + wb.x, b.y - a.y + wb.y, wb.z}, "c1");
  const Vec3 wd = w(2.6f);
  ExpectAt(canvas->quads[0].corners[3].at, {c.x - b.x + wd.x, c.y - b.y + wd.y, wd.z}, "c3");
}

// The gas of the nine cells (those on the grid) from the spawn to the explosion, which comes in
// the first update after the enemy turns have run out; a cloud of 0 or fewer turns clears what
// it set in its first update; one made by class name leaves the grid alone.
TEST_F(BeamDrawingTest, TheCloudGassesItsCellsUntilItsTurnsRunOut) {
  Explosions explosions;
  CombatMap& map = *CurrentCombatMap();
  auto gassed = [&map] {
    std::string cells;
    for (int32_t row = 0; row < map.height; ++row)
      for (int32_t col = 0; col < map.width; ++col)
        if (map.CellOrEmpty(col, row).gas != 0)
          cells += std::to_string(col) + "," + std::to_string(row) + " ";
    return cells;
  };
  attack_schizo_gas_life = 2;
  auto* cloud = static_cast<Gaz*>(Weapons().SpawnGaz({}, kFrom, {0, 0}, attacker, gun));
  EXPECT_EQ(gassed(), "0,0 1,0 0,1 1,1 ");
  cloud->OnEnemyTurnStart();
  cloud->Update();
  EXPECT_EQ(cloud->to_kill, 0);
  cloud->OnEnemyTurnStart();
  cloud->OnEnemyTurnStart();  // no further than 0
  EXPECT_EQ(cloud->turns, 0);
  EXPECT_EQ(Resolves(), 0);
  cloud->Update();
  EXPECT_EQ(cloud->to_kill, 1);
  EXPECT_EQ(Resolves(), 1);
  EXPECT_EQ(explosions.count, 1);
  EXPECT_NE(calls.Text().find("StartSound(granat)"), std::string::npos);
  EXPECT_EQ(gassed(), "");

  for (int32_t turns : {0, -3}) {
    attack_schizo_gas_life = turns;
    auto* quick = static_cast<Gaz*>(Weapons().SpawnGaz({}, kFrom, {5, 5}, attacker, nullptr));
    EXPECT_EQ(quick->to_kill, 1) << turns;
    EXPECT_EQ(gassed(), "") << turns;
  }
  map.CellAt(0, 0)->gas = 1;
  InitClassRegistry();
  GameObject* named = CreateObjectByClass("Gaz", nullptr);
  AddObject(named);
  named->Update();
  named->DrawAfter3D();
  EXPECT_EQ(named->to_kill, 1);
  EXPECT_EQ(gassed(), "0,0 ");
  EXPECT_EQ(explosions.count, 1);
}

// A puddle between two fuel cells: the quad from the first centre to the second; it ends when
// either cell loses its fuel, or without a grid.
TEST_F(BeamDrawingTest, APuddleLiesWhileBothCellsHoldFuel) {
  CombatMap& map = *CurrentCombatMap();
  map.CellAt(2, 2)->fuel = 1;
  map.CellAt(3, 4)->fuel = 1;
  Kaluza* puddle = SpawnKaluza(2, 2, 3, 4);
  EXPECT_EQ(puddle->to_kill, 0);
  Canvas();
  puddle->Draw3D();
  EXPECT_EQ(canvas->calls.front(), "begin 2");
  ASSERT_EQ(canvas->quads.size(), 1u);
  const Vec3 a = Cell(2.5f, 2.5f), b = Cell(2.5f, 4.5f), c = Cell(3.5f, 4.5f);
  ExpectAt(canvas->quads[0].corners[1].at, {b.x - a.x, b.y - a.y, b.z - a.z}, "B - A");
  ExpectAt(canvas->quads[0].corners[2].at, {c.x - a.x, c.y - a.y, c.z - a.z}, "C - A");
  ExpectAt(canvas->quads[0].corners[3].at, {c.x - b.x, c.y - b.y, c.z - b.z}, "C - B");
  map.CellAt(3, 4)->fuel = 0;
  puddle->Update();
  EXPECT_EQ(puddle->to_kill, 1);
  map.CellAt(3, 4)->fuel = 1;
  Kaluza* same = SpawnKaluza(3, 4, 3, 4);
  EXPECT_EQ(same->to_kill, 0);
  FreeCombatMap();
  same->Update();
  EXPECT_EQ(same->to_kill, 1);
}

// A ring every 32 ticks, each gone after 90 updates, so never more than three; drawn laid flat
// at its scale with a blue tint that fades.
TEST_F(BeamDrawingTest, RingsStartEveryThirtyTwoTicksAndFade) {
  Weapons().SpawnFala(3, 3);
  Fala* fala = InWorld<Fala>().front();
  auto active = [fala] {
    int32_t n = 0;
    for (const FalaRing& ring : fala->rings) n += ring.active;
    return n;
  };
  Canvas();
  fala->DrawAfter3D();
  EXPECT_EQ(canvas->Calls(), "begin 1, tilt " + RecordingCanvas::Text(Cell(3.5f, 3.5f)) +
                                 " scale 1.00, model tint 0.69 0.69 0.99 1.00, end");
  EXPECT_NEAR(canvas->tilt[2], -1.1f, 1e-5f);  // scale 1.1 across the laid axes
  int32_t most = 0;
  for (int32_t update = 2; update <= 300; ++update) {
    fala->Update();
    if (update == 89) {
      EXPECT_EQ(fala->rings[0].active, 1);
    }
    if (update == 90) {
      EXPECT_EQ(fala->rings[0].active, 0);
    }
    if (update == 33) {
      EXPECT_EQ(active(), 2);
    }
    most = std::max(most, active());
  }
  EXPECT_EQ(most, 3);
  EXPECT_EQ(fala->to_kill, 0);
}

// The column faces the camera across its axis; seen from straight above it keeps its facing.
TEST_F(BeamDrawingTest, TheLightningColumnFacesTheCamera) {
  attack_lstrike_scale = 1.0f;
  attack_lstrike_scale_z = 2.0f;
  attack_lstrike_life = 5;
  LStrike strike(attacker, nullptr, kFrom, kTo, {4.0f, 5.0f, 6.0f}, 0);
  ASSERT_NE(strike.light, nullptr);
  EXPECT_FLOAT_EQ(strike.light->worldPosition.z, 1206.0f);
  Canvas().eye = {0.0f, -10.0f, 5.0f};
  strike.DrawAfter3D();
  ASSERT_EQ(canvas->batches, 4);
  ExpectAt(canvas->quads[0].corners[0].at, {100.0f, 0.0f, 0.0f}, "Pa low");
  ExpectAt(canvas->quads[0].corners[1].at, {-100.0f, 0.0f, 0.0f}, "Pb low");
  ExpectAt(canvas->quads[3].corners[2].at, {-100.0f, 0.0f, 800.0f}, "Pb top");
  EXPECT_EQ(canvas->quads[0].corners[0].u, 1.0f);
  canvas->Clear();
  canvas->eye = {0.0f, 0.0f, 50.0f};
  strike.DrawAfter3D();
  ExpectAt(canvas->quads[0].corners[0].at, {100.0f, 0.0f, 0.0f}, "kept from above");
  for (const RecordingCanvas::Quad& quad : canvas->quads)
    for (const EffectCorner& corner : quad.corners) EXPECT_TRUE(std::isfinite(corner.at.x));
}

// The beam fades in by dw, starts to fade out when its life reaches iw and ends below 0; with
// iw above its life it ends with its life; its turn stays within a full turn.
TEST_F(BeamDrawingTest, TheSatelliteBeamFadesInAndOut) {
  attack_ebeam_dw = 0.25f;
  attack_ebeam_dk = 3.0f;
  struct Case {
    int32_t life, iw;
    int32_t updates;
  };
  for (const Case& c : std::vector<Case>{{20, 16, 9}, {5, 9, 6}}) {
    attack_ebeam_life = c.life;
    attack_ebeam_iw = c.iw;
    EBeam beam(attacker, nullptr, kFrom, kTo, {}, 2);
    int32_t updates = 0;
    float brightest = 0.0f;
    while (beam.to_kill == 0 && updates < 100) {
      beam.Update();
      ++updates;
      brightest = std::max(brightest, beam.brightness);
      EXPECT_LE(beam.angle, 6.2831855f);
    }
    EXPECT_EQ(updates, c.updates + 2) << c.life;
    EXPECT_EQ(brightest, 1.0f) << c.life;
  }
}

// The fire follows the burning cells of the first 32 x 32 of a 40 x 40 grid: a phase while a
// cell burns, kept, a new one when it burns again; it ends in the first step after its third
// with nothing burning, and without a grid after three.
TEST_F(BeamDrawingTest, TheTileFireFollowsTheBurningCells) {
  CombatMap& map = UseMap(40, 40);
  map.CellAt(1, 1)->burning = 3;
  map.CellAt(35, 2)->burning = 3;
  Draws() = {5};
  Weapons().SpawnNapalm();
  EXPECT_EQ(NapalmExists, 30);
  Napalm* fire = InWorld<Napalm>().front();
  fire->ForgetKilledObjects();
  EXPECT_EQ(fire->phases[1 * 32 + 1], 6);
  Draws() = {9};
  fire->ForgetKilledObjects();
  EXPECT_EQ(fire->phases[1 * 32 + 1], 6);
  napalm_t = 2;
  GameClock.LogicTickCount = 6;
  Canvas();
  fire->DrawAfter3D();
  Vec3 at = Cell(1.0f + 0.4f + 6.0f / 150.0f, 1.0f + 0.4f + 6.0f / 150.0f);
  at.z += 130.0f;
  EXPECT_EQ(canvas->Calls(),
            "begin -1, frame 1 at " + RecordingCanvas::Text(at) + " size 206.00, flush, end");
  map.CellAt(1, 1)->burning = 0;
  fire->ForgetKilledObjects();
  EXPECT_EQ(fire->phases[1 * 32 + 1], 0);
  map.CellAt(1, 1)->burning = 1;
  Draws() = {2};
  fire->ForgetKilledObjects();
  EXPECT_EQ(fire->phases[1 * 32 + 1], 3);
  map.CellAt(1, 1)->burning = 0;
  map.CellAt(35, 2)->burning = 3;  // beyond the drawn cells: does not keep the fire
  fire->ForgetKilledObjects();
  EXPECT_EQ(fire->to_kill, 1);
  EXPECT_EQ(NapalmExists, 0);
  DeleteKilledObjects();

  FreeCombatMap();
  Weapons().SpawnNapalm();
  fire = InWorld<Napalm>().front();
  int32_t steps = 0;
  while (fire->to_kill == 0 && steps < 10) {
    fire->ForgetKilledObjects();
    ++steps;
  }
  EXPECT_EQ(steps, 4);
  // napalm_t 0 draws nothing.
  napalm_t = 0;
  canvas->Clear();
  fire->to_kill = 0;
  fire->DrawAfter3D();
  EXPECT_EQ(canvas->Calls(), "");
}

// With every light of the pool taken the jets and the column are made without one.
TEST_F(BeamDrawingTest, AnExhaustedLightPoolGivesEffectsWithoutLights) {
  std::vector<OmniLight*> taken;
  while (OmniLight* light = DynamicLightPool::Alloc()) taken.push_back(light);
  attack_flame_time = 3;
  auto* flame =
      static_cast<Flame*>(Weapons().SpawnFlame({}, kFrom, kTo, attacker, gun, 0, 0, 0.0f, 250.0f));
  auto* jet = static_cast<FlamePG*>(Weapons().SpawnFlamePG({}, kFrom, kTo, {}, attacker, gun));
  LStrike strike(attacker, nullptr, kFrom, kTo, {}, 0);
  EXPECT_EQ(flame->light, nullptr);
  EXPECT_EQ(jet->light, nullptr);
  EXPECT_EQ(strike.light, nullptr);
  for (int32_t i = 0; i < 5; ++i) {
    flame->Update();
    jet->Update();
    strike.Update();
  }
  for (OmniLight* light : taken) DynamicLightPool::Release(light);
}

// Every class made by name (as a save brings them back) updates, forgets, draws nothing and,
// but for the rings, ends within a few ticks.
TEST_F(BeamDrawingTest, EveryClassMadeByNameDrawsNothingAndEnds) {
  InitClassRegistry();
  Canvas();
  for (const char* name : {"Flame", "FlamePG", "Ion", "Blaster", "Luk", "Laser", "EBeam", "LStrike",
                           "Kaluza", "Gaz", "Fala", "Napalm"}) {
    SCOPED_TRACE(name);
    GameObject* object = CreateObjectByClass(name, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetClassName(), name);
    AddObject(object);
    for (int32_t tick = 0; tick < 5 && object->to_kill == 0; ++tick) {
      object->Update();
      object->ForgetKilledObjects();
      object->Draw3D();
      object->DrawAfter3D();
    }
    EXPECT_EQ(object->to_kill, std::string(name) == "Fala" ? 0 : 1);
  }
  EXPECT_TRUE(canvas->quads.empty());
  EXPECT_TRUE(canvas->rects.empty());
  EXPECT_EQ(canvas->Calls().find("frame"), std::string::npos);
}

}  // namespace

namespace {

// The jets' flicker comes from the cosmetic stream: however many frames are drawn, the game's
// own draws are the same.
TEST_F(BeamDrawingTest, DrawingTheJetsTakesNoneOfTheGamesDraws) {
  attack_flame_time = 30;
  attack_flame_tab = 30;
  attack_flame_int = 1;
  attack_flame_life = 20;
  attack_flame_range = 40;
  Canvas();
  std::vector<int32_t> counts;
  for (int32_t frames : {0, 1, 3}) {
    DrawCount() = 0;
    auto* flame = static_cast<Flame*>(
        Weapons().SpawnFlame({}, kFrom, kTo, attacker, nullptr, 0, 0, 0.0f, 250.0f));
    auto* jet = static_cast<FlamePG*>(
        Weapons().SpawnFlamePG({}, kFrom, kTo, {50, 0, 0}, attacker, nullptr));
    for (int32_t tick = 0; tick < 20; ++tick) {
      flame->Update();
      jet->Update();
      for (int32_t frame = 0; frame < frames; ++frame) {
        flame->DrawAfter3D();
        jet->DrawAfter3D();
      }
    }
    counts.push_back(DrawCount());
    flame->to_kill = jet->to_kill = 1;
    DeleteKilledObjects();
  }
  EXPECT_EQ(counts[1], counts[0]);
  EXPECT_EQ(counts[2], counts[0]);
  EXPECT_FALSE(canvas->rects.empty());
}

}  // namespace
