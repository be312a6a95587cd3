// The attack events: every type as the seam calls it makes, with its launch point worked out
// from chosen tunables and ActorScale, its resolve flag, its screen shake and the count of
// effects in flight; missiles given their attacker, weapon and scale; the shot light; the
// type-21 follow-up; records without a weapon; and each record freed exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/rdzen/log.h"
#include "main/gameobj/actor/attack_event.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/beam_spawn_notes.h"
#include "tests/support/raised_error.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr Vec3 kAttackerAt = {10.0f, 20.0f, 5.0f};
constexpr float kScale = 0.5f;
// The values the table gives the three tunables a row names, and the dartgun's muzzle.
constexpr float kFirst = 2.0f, kSecond = 4.0f, kThird = 6.0f;

std::string Point(const Vec3& p) {
  char text[64];
  snprintf(text, sizeof text, "%.2f %.2f %.2f", double(p.x), double(p.y), double(p.z));
  return text;
}

void Replace(std::string& text, const std::string& token, const std::string& value) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
    text.replace(at, token.size(), value);
}

// Sets an int or float attack tunable by name.
void SetTunable(const std::string& name, float value) {
  for (const AttackFloatTunable& t : AttackFloatTunables())
    if (name == t.name) {
      *t.variable = value;
      return;
    }
  for (const AttackIntTunable& t : AttackIntTunables())
    if (name == t.name) {
      *t.variable = int32_t(value);
      return;
    }
  ADD_FAILURE() << "no tunable " << name;
}

const char* const kProjectileSpawns[] = {
    "SpawnRocket",          "SpawnThrowingKnife", "SpawnFlare",         "SpawnCutterpillBullet",
    "SpawnGrenade",         "SpawnStunBomb",      "SpawnGasGrenade",    "SpawnMolotov",
    "SpawnStone",           "SpawnPuszka",        "SpawnMissileMozg",   "SpawnRV2",
    "SpawnMissileTrucizna", "SpawnKula",          "SpawnKulaWithParams"};

class AttackEventsTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    for (const AttackFloatTunable& t : AttackFloatTunables()) savedFloats.push_back(*t.variable);
    for (const AttackIntTunable& t : AttackIntTunables()) savedInts.push_back(*t.variable);
    savedScale = ActorScale;
    ZeroTunables();
    ActorScale = kScale;
    UseMap(8, 8);
    attacker = Make("rider");
    SetPose(*attacker, kAttackerAt, 0.0f, 0.0f);
    weapon.reset(new Weapon(Script("gun", WeaponScriptText())));
    weapon->nameID = 1001;
    recorder = std::make_unique<SeamRecorder>();
    seam.sink = [this](const std::string& call) { recorder->Record(call); };
    // The projectiles' spawns are seen, not made: nothing flies in these tests.
    for (const char* name : kProjectileSpawns) seam.spawned[name] = nullptr;
  }
  void TearDown() override {
    seam.sink = nullptr;
    recorder.reset();
    weapon.reset();
    size_t i = 0;
    for (const AttackFloatTunable& t : AttackFloatTunables()) *t.variable = savedFloats[i++];
    i = 0;
    for (const AttackIntTunable& t : AttackIntTunables()) *t.variable = savedInts[i++];
    for (uint8_t& byte : shot_light_color) byte = 0;
    ActorScale = savedScale;
    ScreenShakeFrames = 0;
    FighterTest::TearDown();
  }

  static void ZeroTunables() {
    for (const AttackFloatTunable& t : AttackFloatTunables()) *t.variable = 0.0f;
    for (const AttackIntTunable& t : AttackIntTunables()) *t.variable = 0;
  }
  static void SetPose(Actor& actor, const Vec3& at, float angle, float angleAdd) {
    *actor.x = at.x;
    *actor.y = at.y;
    *actor.z = at.z;
    *actor.angle = angle;
    actor.display.angleAdd = angleAdd;
  }
  AttackEventRecord Record(int32_t type, bool withWeapon = true) const {
    return {type, 1, 2, 3, 4, withWeapon ? weapon.get() : nullptr};
  }
  // The target point of the records: the centre of (3, 4) raised by 300 x ActorScale.
  static Vec3 TargetPoint() {
    Vec3 t;
    CellToWorld(3.5f, 4.5f, &t);
    t.z += 300.0f * ActorScale;
    return t;
  }
  // The calls of the spawn, sound, smoke and light seams and the weapon's, in order.
  std::string SeamCalls() const {
    std::string text;
    for (const std::string& call : recorder->Calls())
      for (const char* seamCall : {"PlayFreezerSound", "Spawn", "StartSound", "resolve ", "bomb "})
        if (call.rfind(seamCall, 0) == 0) text += (text.empty() ? "" : " ") + call;
    return text;
  }

  std::vector<float> savedFloats;
  std::vector<int32_t> savedInts;
  float savedScale = 0.0f;
  AttackWatch seam;
  // Over the watch: the beams' spawns are noted with their arguments and make nothing.
  BeamSpawnNotes beams{[this](const std::string& call) { recorder->Record(call); }};
  Fighter* attacker = nullptr;
  std::unique_ptr<Weapon> weapon;
  std::unique_ptr<SeamRecorder> recorder;
};

// Each row names up to three tunables, which get 2, 4 and 6 (every other attack tunable is 0,
// the dartgun's muzzle x, y and level 1, 3 and 5, the smoke scale 0.5); the attacker stands at
// (10, 20, 5) heading 0 with ActorScale 0.5. In the expected calls {S} is the launch point of
// the three (y along the heading, x to its right), {R} the position raised by the third, {D} the
// dartgun's point, {P} the position, {T} the target, {C} the cells; {Sg}, {Dg} and {Pg} are the
// same points as the sound seam writes them.
TEST_F(AttackEventsTest, EveryTypeMakesItsSeamCallsFromItsOwnTunables) {
  struct Case {
    int32_t type;
    const char* first = nullptr;  // the tunables, where the type has them
    const char* second = nullptr;
    const char* third = nullptr;
  };
  const std::string aimed = "start {S} {C} target {T} by rider weapon gun";
  const std::string flight = aimed + " h 0.00 0.00";
  const std::string thrown = aimed + " h 0.00";
  auto made = [&](const char* name, const std::string& arguments) {
    return std::string(name) + "(" + arguments + ")";
  };
  const std::string resolve1 = "resolve gun by rider 1,2->3,4 flag 1";
  const std::string light = "SpawnDelayedLight(0.00 0.00 0.00 at {P} radius 0.00 ticks 0)";
  const std::string smoke =
      "SpawnBitmapEffect(texture smoke2 at {D} scale 0.50 speed "
      "1.00 colour 1.00 1.00 1.00)";
  auto beam = [&](const char* name, const std::string& arguments) {
    return std::string(name) + "(" + arguments + ")";
  };
  const std::vector<std::pair<Case, std::string>> rows = {
      {{1, "attack_jetelmer_rocket1_x_disp", "attack_jetelmer_rocket1_y_disp",
        "attack_jetelmer_rocket_start_level"},
       made("SpawnRocket", flight)},
      {{2, "attack_jetelmer_rocket2_x_disp", "attack_jetelmer_rocket2_y_disp",
        "attack_jetelmer_rocket_start_level"},
       made("SpawnRocket", flight)},
      {{3}, resolve1},
      {{4, "attack_knife_x_disp", "attack_knife_y_disp", "attack_knife_start_level"},
       made("SpawnThrowingKnife", flight)},
      {{5}, resolve1},
      {{6}, resolve1 + " " + light},
      {{7}, "resolve gun by rider 1,2->3,4 flag 0"},
      {{9, "attack_grenade_x_disp", "attack_grenade_y_disp", "attack_grenade_start_level"},
       made("SpawnGrenade", thrown)},
      {{10, "attack_grenade_x_disp", "attack_grenade_y_disp", "attack_grenade_start_level"},
       made("SpawnStunBomb", thrown)},
      {{11, "attack_dartgun_x_disp", "attack_dartgun_y_disp", "attack_dartgun_level"},
       "SpawnBitmapEffect(texture smoke2 at {S} scale 0.50 speed 1.00 colour 1.00 1.00 "
       "1.00) " +
           resolve1 + " " + light},
      {{12, "attack_flaregun_x_disp", "attack_flaregun_y_disp", "attack_flaregun_start_level"},
       smoke + " " + made("SpawnFlare", flight)},
      {{13, "attack_cutterpill_long_x_disp", "attack_cutterpill_long_y_disp",
        "attack_cutterpill_long_start_level"},
       made("SpawnCutterpillBullet", flight)},
      {{16, "fang_attack_rocket2_x_disp", "fang_attack_rocket2_y_disp",
        "fang_attack_rocket2_start_level"},
       made("SpawnRocket", flight)},
      {{17, "attack_stone_x_disp", "attack_stone_y_disp", "attack_stone_start_level"},
       made("SpawnStone", thrown + " model stone")},
      {{18, "attack_stone_x_disp", "attack_stone_y_disp", "attack_stone_start_level"},
       made("SpawnMolotov", thrown)},
      {{19, "smokerider_attack_rocket1_x_disp", "smokerider_attack_rocket1_y_disp",
        "smokerider_attack_rocket1_start_level"},
       made("SpawnRocket", flight)},
      {{20, "smokerider_attack2_rocket1_x_disp", "smokerider_attack2_rocket1_y_disp",
        "smokerider_attack2_rocket1_start_level"},
       made("SpawnRocket", flight)},
      {{22, "attack_grandma_x_disp", "attack_grandma_y_disp", "attack_grandma_start_level"},
       made("SpawnMissileTrucizna", aimed)},
      {{23, "attack_rocketl_x_disp", "attack_rocketl_y_disp", "attack_rocketl_start_level"},
       made("SpawnRocket", flight)},
      {{24, "attack_nitro_x_disp", "attack_nitro_y_disp", "attack_nitro_start_level"},
       "PlayFreezerSound(at {S}) " + resolve1},
      {{25, "", "", "attack_flameth_start_level"},
       beam("SpawnFlame",
            "start {R} {C} by rider weapon gun ticks 0 mode 0 angle -0.80 distance 250.00")},
      {{26, "", "", "attack_ion_start_level"},
       beam("SpawnIon", "start {R} {C} by rider weapon gun")},
      {{27, "attack_sq_life"}, resolve1},
      {{28, "", "", "attack_blaster_start_level"},
       "StartSound(weapons\\energy_blaster.wav, {Pg}, 1) " +
           beam("SpawnBlaster", "start {R} {C} target {T} by rider weapon gun")},
      {{30, "attack_paingod_x_disp", "attack_paingod_y_disp", "attack_paingod_start_level"},
       beam("SpawnFlamePG", aimed)},
      {{31}, beam("SpawnLuk", "start {P} {C} by rider weapon gun")},
      {{32, "attack_sister_x_disp", "attack_sister_y_disp", "attack_sister_start_level"},
       made("SpawnMissileMozg", aimed)},
      {{33, "attack_stone_x_disp", "attack_stone_y_disp", "attack_stone_start_level"},
       made("SpawnStone", thrown + " model vodka")},
      {{34, "attack_stone_x_disp", "attack_stone_y_disp", "attack_stone_start_level"},
       made("SpawnStone", thrown + " model butlagas")},
      {{35, "attack_guard_dst_z_add"},
       beam("SpawnLaser", "start {P} {C} target {T+1} by rider weapon (none) bone oko1") + " " +
           beam("SpawnLaser", "start {P} {C} target {T+1} by rider weapon (none) bone oko2")},
      {{36},
       "SpawnBitmapEffect(texture smoke2 at {T} scale 0.50 speed 1.00 colour 1.00 1.00 "
       "1.00) " +
           resolve1},
      {{37}, "bomb gun 3,4"},
      {{39, "attack_dartgun_x_disp", "attack_dartgun_y_disp", "attack_dartgun_level"},
       "StartSound(dartsgun.wav, {Sg}, 1) SpawnBitmapEffect(texture smoke2 at {S} scale "
       "0.50 speed 1.00 colour 1.00 1.00 1.00) " +
           resolve1 + " " + light},
      {{40, "attack_grenade_x_disp", "attack_grenade_y_disp", "attack_grenade_start_level"},
       made("SpawnGasGrenade", thrown)},
      {{42}, made("SpawnKula", "start {P} {C} target {T} by rider weapon gun request 0")},
      {{43, "attack_stinger_dtime", "attack_stinger_d"},
       beam("SpawnFlame",
            "start {P} {C} by rider weapon gun ticks 2 mode 1 angle 0.00 distance 4.00")},
      {{44, "attack_stinger_ball_life", "attack_stinger_ball_ms", "attack_stinger_ball_speed"},
       made("SpawnKulaWithParams",
            "start {P} {C} target {T} by rider weapon gun kind 4 life 2 ms 4.00 speed 6")},
      {{45, "attack_napalmth_x_disp", "attack_napalmth_y_disp", "attack_napalmth_start_level"},
       "StartSound(weapons\\napalm_launcher.wav, {Pg}, 1) " +
           made("SpawnPuszka", thrown + " model napalmcan")},
      {{46}, beam("SpawnEBeam", "by rider weapon gun {C}")},
      {{47}, beam("SpawnLStrike", "by rider weapon gun {C}")},
      {{48}, made("SpawnRV2", "start {P} {C} target {T} by rider weapon gun")},
      {{49}, beam("SpawnGaz", "start {P} {C} by rider weapon gun")},
      {{50, "attack_dartgun_x_disp", "attack_dartgun_y_disp", "attack_dartgun_level"},
       "SpawnBitmapEffect(texture smoke2 at {S} scale 1.25 speed 1.00 colour 1.00 1.00 "
       "1.00) " +
           resolve1 + " " + light},
      {{8}, resolve1},
      {{99}, resolve1},
  };
  // The rows whose sequences leave the count raised for the spawned object to give back.
  const std::vector<int32_t> kept = {1,  2,  4,  9,  10, 12, 13, 16, 17, 18,
                                     19, 20, 22, 23, 25, 33, 34, 40, 45, 48};
  for (const auto& [c, calls] : rows) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    ZeroTunables();
    SetTunable("attack_dartgun_x_disp", 1.0f);
    SetTunable("attack_dartgun_y_disp", 3.0f);
    SetTunable("attack_dartgun_level", 5.0f);
    SetTunable("attack_dartgun_smoke_scale", 0.5f);
    const float values[3] = {kFirst, kSecond, kThird};
    const char* names[3] = {c.first, c.second, c.third};
    for (int i = 0; i < 3; ++i)
      if (names[i] != nullptr && names[i][0] != '\0') SetTunable(names[i], values[i]);
    recorder->Clear();
    seam.ClearCalls();
    ScreenShakeFrames = 0;
    attacker->combat.fighting = 1;

    AttackEventRecord record = Record(c.type);
    HandleAttackEvent(*attacker, &record);

    const Vec3 p = kAttackerAt;
    const Vec3 s = {p.x + kSecond * kScale, p.y - kFirst * kScale, p.z + kThird * kScale};
    const Vec3 d = {p.x + 3.0f * kScale, p.y - 1.0f * kScale, p.z + 5.0f * kScale};
    Vec3 raisedTarget = TargetPoint();
    raisedTarget.z += kFirst * kScale;
    std::string expected = calls;
    Replace(expected, "{S}", Point(s));
    Replace(expected, "{Sg}", SeamText(s));
    Replace(expected, "{D}", Point(d));
    Replace(expected, "{R}", Point({p.x, p.y, p.z + kThird * kScale}));
    Replace(expected, "{P}", Point(p));
    Replace(expected, "{Pg}", SeamText(p));
    Replace(expected, "{T+1}", Point(raisedTarget));
    Replace(expected, "{T}", Point(TargetPoint()));
    Replace(expected, "{C}", "from 1 2 to 3 4");
    EXPECT_EQ(SeamCalls(), expected);
    EXPECT_EQ(ScreenShakeFrames, c.type == 27 ? 2 : 0);
    bool keeps = std::find(kept.begin(), kept.end(), c.type) != kept.end();
    EXPECT_EQ(attacker->combat.fighting, keeps ? 0 : 1);
  }
}

TEST_F(AttackEventsTest, TheLaunchPointTurnsWithTheHeadingAndItsOffset) {
  // Heading pi/4 plus angleAdd pi/4: y runs along +y, x along +x.
  SetPose(*attacker, kAttackerAt, kPiF / 4, kPiF / 4);
  SetTunable("attack_grenade_x_disp", kFirst);
  SetTunable("attack_grenade_y_disp", kSecond);
  SetTunable("attack_grenade_start_level", kThird);
  AttackEventRecord record = Record(9);
  HandleAttackEvent(*attacker, &record);
  EXPECT_EQ(SeamCalls(), "SpawnGrenade(start 11.00 22.00 8.00 from 1 2 to 3 4 target " +
                             Point(TargetPoint()) + " by rider weapon gun h 1.57)");
}

TEST_F(AttackEventsTest, WithNoDisplacementAGrenadeStartsAtTheAttackerAndAimsAboveTheCell) {
  ActorScale = 0.15f;
  AttackEventRecord record = Record(9);
  HandleAttackEvent(*attacker, &record);
  Vec3 centre;
  CellToWorld(3.5f, 4.5f, &centre);
  centre.z += 45.0f;
  EXPECT_EQ(SeamCalls(), "SpawnGrenade(start " + Point(kAttackerAt) + " from 1 2 to 3 4 target " +
                             Point(centre) + " by rider weapon gun h 0.00)");
}

// A spawn that answers a missile: it is spawned with the attacker and the weapon and, for
// rockets, then gets the scale of the row's tunable; the count of effects in flight stays raised
// for the missile to give back.
TEST_F(AttackEventsTest, AMissileMadeGetsItsAttackerWeaponAndScale) {
  struct Case {
    int32_t type;
    const char* spawn;
    const char* scale;  // the rocket's scale tunable, or null
  };
  const Case cases[] = {
      {1, "SpawnRocket", "smokerider_attack2_rocket_scale"},
      {2, "SpawnRocket", "smokerider_attack2_rocket_scale"},
      {16, "SpawnRocket", "fang_attack_rocket_scale"},
      {19, "SpawnRocket", "smokerider_attack_rocket_scale"},
      {20, "SpawnRocket", "smokerider_attack2_rocket_scale"},
      {23, "SpawnRocket", "attack_rocketl_scale"},
      {4, "SpawnThrowingKnife", nullptr},
      {9, "SpawnGrenade", nullptr},
      {10, "SpawnStunBomb", nullptr},
      {12, "SpawnFlare", nullptr},
      {13, "SpawnCutterpillBullet", nullptr},
      {17, "SpawnStone", nullptr},
      {18, "SpawnMolotov", nullptr},
      {22, "SpawnMissileTrucizna", nullptr},
      {32, "SpawnMissileMozg", nullptr},
      {33, "SpawnStone", nullptr},
      {34, "SpawnStone", nullptr},
      {40, "SpawnGasGrenade", nullptr},
      {45, "SpawnPuszka", nullptr},
      {48, "SpawnRV2", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    ZeroTunables();
    if (c.scale != nullptr) SetTunable(c.scale, 1.5f);
    Missile missile(nullptr);
    seam.spawned = {{c.spawn, &missile}};
    seam.ClearCalls();
    attacker->combat.fighting = 1;
    AttackEventRecord record = Record(c.type);
    HandleAttackEvent(*attacker, &record);
    const std::string call = seam.CallText();
    EXPECT_EQ(call.rfind(c.spawn, 0), 0u) << call;
    EXPECT_NE(call.find(" by rider weapon gun"), std::string::npos) << call;
    EXPECT_EQ(missile.scale, c.scale != nullptr ? 1.5f : 0.0f);
    EXPECT_EQ(attacker->combat.fighting, 1);
  }
}

TEST_F(AttackEventsTest, TheShotLightLivesOnADelayerAtTheMuzzle) {
  SetPose(*attacker, kAttackerAt, kPiF / 2, 0.0f);  // facing +y
  shot_light_color[0] = 255;
  shot_light_color[1] = 51;
  shot_light_color[2] = 0;
  SetTunable("shot_light_displacement", 2.0f);
  SetTunable("shot_light_level", 4.0f);
  SetTunable("shot_light_range", 7.0f);
  SetTunable("shot_light_timeout", 9.0f);
  for (int32_t type : {6, 11, 39, 50}) {
    recorder->Clear();
    AttackEventRecord record = Record(type);
    HandleAttackEvent(*attacker, &record);
    std::string calls = SeamCalls();
    EXPECT_NE(calls.find("SpawnDelayedLight(1.00 0.20 0.00 at 10.00 21.00 7.00 radius "
                         "7.00 ticks 9)"),
              std::string::npos)
        << type << ": " << calls;
  }
}

// Without a weapon no event resolves or places a bomb; the spawns still run.
TEST_F(AttackEventsTest, ARecordWithoutAWeaponSkipsResolvesAndTheBomb) {
  for (int32_t type : {3, 5, 6, 7, 11, 24, 27, 36, 37, 39, 50, 99}) {
    AttackEventRecord record = Record(type, false);
    HandleAttackEvent(*attacker, &record);
  }
  EXPECT_EQ(seam.CallText(), "");
  recorder->Clear();
  for (int32_t type : {9, 22, 31}) {
    AttackEventRecord record = Record(type, false);
    HandleAttackEvent(*attacker, &record);
  }
  EXPECT_EQ(SeamCalls(), "SpawnGrenade(start " + Point(kAttackerAt) + " from 1 2 to 3 4 " +
                             "target " + Point(TargetPoint()) +
                             " by rider weapon (none) h 0.00) SpawnMissileTrucizna(start " +
                             Point(kAttackerAt) + " from 1 2 to 3 4 target " +
                             Point(TargetPoint()) + " by rider weapon (none)) SpawnLuk(start " +
                             Point(kAttackerAt) + " from 1 2 to 3 4 by rider weapon (none))");
  AttackEventRecord* none = nullptr;
  HandleAttackEvent(*attacker, none);  // nothing happens
}

// Event 21 starts the mount's attack when the rider carries a second actor, then queues the
// wait and event 20 with the same cells and weapon; with one linked actor only the wait and the
// event. The follow-up then fires its rocket.
TEST_F(AttackEventsTest, TheFollowUpChainsAWaitAndEventTwenty) {
  SetTunable("attack_smokerider_shot3_delay", 3.0f);
  Actor* first = ActorTest::Make("saddle", Dude());
  Actor* mount = ActorTest::Make("mount", Dude());
  for (int32_t links : {2, 1}) {
    SCOPED_TRACE(links);
    attacker->StopQueue();
    mount->StopQueue();
    attacker->linking.actorLinkCnt = links;
    attacker->linking.linkedActors[0].actor = first;
    attacker->linking.linkedActors[1].actor = mount;
    QueueAttackEvent(*attacker, Record(21));
    Tick(*attacker);
    EXPECT_EQ(QueueText(*mount), links == 2 ? "20:long_attack" : "");
    EXPECT_EQ(QueueText(*first), "");
    ASSERT_EQ(attacker->PendingCommandCount(), 2);
    const ActorCommand& delay = attacker->queue.commands[attacker->queue.cmdOut];
    const ActorCommand& event =
        attacker->queue.commands[(attacker->queue.cmdOut + 1) % kCommandRingSize];
    EXPECT_EQ(delay.code, kCmdDelay);
    EXPECT_EQ(delay.values.number, 3);
    ASSERT_EQ(event.code, kCmdCallbackWithData);
    const auto* next = static_cast<const AttackEventRecord*>(event.call.data);
    EXPECT_EQ(next->type, 20);
    EXPECT_EQ(next->fromCol * 1000 + next->fromRow * 100 + next->toCol * 10 + next->toRow, 1234);
    EXPECT_EQ(next->weapon, weapon.get());
    recorder->Clear();
    Tick(*attacker, 6);
    EXPECT_NE(SeamCalls().find("SpawnRocket("), std::string::npos) << SeamCalls();
  }
  attacker->linking.actorLinkCnt = 0;
}

// A record belongs to its queued command: it is freed when its event runs, when the queue is
// cleared or the actor goes before it runs, and when a spawn throws. ASan reports a second free.
TEST_F(AttackEventsTest, EachRecordIsFreedExactlyOnce) {
  // Run: the running entry no longer holds it.
  QueueAttackEvent(*attacker, Record(5));
  const int32_t entry = attacker->queue.cmdOut;
  ASSERT_NE(attacker->queue.commands[entry].call.data, nullptr);
  Tick(*attacker);
  EXPECT_EQ(attacker->queue.commands[entry].call.data, nullptr);
  EXPECT_EQ(seam.CallText(), "resolve gun by rider 1,2->3,4 flag 1");

  // Cleared before it runs.
  attacker->QueueDelay(5);
  QueueAttackEvent(*attacker, Record(5));
  attacker->StopQueue();
  Tick(*attacker, 8);
  EXPECT_EQ(seam.Calls().size(), 1u);

  // A spawn that throws: the error goes on, the record is freed with it.
  struct ThrowingSeam : AttackWatch {
    GameObject* Spawned(const char*, GameObject*) override { RaiseError("no grenade today"); }
  };
  {
    ThrowingSeam throwing;
    QueueAttackEvent(*attacker, Record(9));
    const int32_t thrown = attacker->queue.cmdOut;
    EXPECT_EQ(RaisedErrorText([&] { Tick(*attacker); }), "no grenade today");
    EXPECT_EQ(attacker->queue.commands[thrown].call.data, nullptr);
    attacker->StopQueue();
  }

  // Pending when the actor is deleted: its entries free what they hold.
  Fighter* other = Make("other");
  other->QueueDelay(10);
  QueueAttackEvent(*other, Record(5));
  QueueAttackEvent(*other, Record(21));
  delete other;

  // An event whose resolution clears its attacker's queue still frees its record once.
  struct ClearingSeam : AttackWatch {
    int32_t ResolveAttack(Weapon& w, Fighter* by, int32_t fc, int32_t fr, int32_t tc, int32_t tr,
                          int32_t flag) override {
      by->StopQueue();
      return AttackWatch::ResolveAttack(w, by, fc, fr, tc, tr, flag);
    }
  };
  ClearingSeam clearing;
  QueueAttackEvent(*attacker, Record(5));
  const int32_t cleared = attacker->queue.cmdOut;
  Tick(*attacker);
  EXPECT_EQ(attacker->queue.commands[cleared].call.data, nullptr);
  EXPECT_EQ(clearing.CallText(), "resolve gun by rider 1,2->3,4 flag 1");
}

}  // namespace
