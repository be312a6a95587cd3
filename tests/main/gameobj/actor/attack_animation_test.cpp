// The attack sequences in the attacker's queue: rows of both tables with every tunable at 0 and
// with distinct values (each wait named by the tunable that fed it), the flash links' arguments,
// the binding bite's two branches, the saw and the fade, the queue callbacks, the shared flash
// resources, the planned position and the scripted shot flash tick by tick.
#include "main/gameobj/actor/attack_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/angles.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/attack_event.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/actor/strzal.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/ground_effects.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_tunables.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_effects.h"
#include "tests/support/model_writer.h"
#include "tests/support/raised_error.h"
#include "tests/support/weapon_script.h"

namespace {

// The step keeps sums readable backwards. Int tunables get values from 1000 and float ones from
// 3000, both far below 100000, so a wait of 300000 + 1005 can be nothing but the third hero delay
// plus the tunable numbered 1005, and 1005 - 100000 nothing but that tunable less the first one.
constexpr int32_t kHeroDelayStep = 100000;
// Kept clear of the 1000 and 3000 ranges because the ion sequence adds 10 to it. With an ordinary
// value such as 3005 the sum 3015 would be printed as the name of another tunable.
constexpr int32_t kIonLifeTicks = 9000;

// The order is the key: the entry at index k gets the value 100000 * (k + 1) in DistinctTunables,
// and Ticks turns it back by the same index. wdelay_pistol at index 2 is thus 300000.
const char* const kHeroDelays[] = {"wdelay_fist",     "wdelay_bayonet", "wdelay_pistol",
                                   "wdelay_dartgun",  "wdelay_rifle",   "wdelay_shocker",
                                   "wdelay_baseball", "wdelay_shotgun", "wdelay_grenade"};

// The fighter model with every link point the sequences name, and a saw model whose own
// animation has "obrot".
ModelFile GunnerModel() {
  ModelFile model = OneTriangleModel("dude.ani");
  std::vector<ModelFileLink> links;
  for (const char* name : {"hand", "one_hand", "two_hands", "chaingun", "pila lewa", "Pila Prawa"})
    links.push_back({name, {0.5f, 0, 0}, {0, 0, 0}, 1});
  model.links = links;
  return model;
}

// Turns an attacker's queue into one line of text, so that a whole sequence can be compared with a
// string. Sequence sets up an attack and calls Queue, which walks the ring and has Describe print
// each command; Describe leaves waits to Ticks and callbacks to CallbackName. In that text "!"
// marks a silent animation, E an attack event with its type, C another callback, L a link and X a
// special effect; other commands appear as their bare code.
class AttackAnimationTest : public FighterTest {
 protected:
  // The map has to exist before an attack is set up, since headings are worked out from cells, and
  // the data file before the first Attacker, whose mesh "gunner" is read from it.
  void SetUp() override {
    FighterTest::SetUp();
    UseMap(12, 12);
    WriteData(true);
    weapon = new Weapon(Script("gun", WeaponScriptText({})));
  }
  // Event records hold a plain pointer to this weapon, so no queue left over from a test may be
  // run once it is deleted.
  void TearDown() override {
    delete weapon;
    FighterTest::TearDown();
  }

  // The common data file: the test model "gunner" and, unless left out, the flash resources.
  void WriteData(bool withEffects) {
    // A test may call this again after SetUp to replace the same file, so the open one is closed
    // before it is rewritten.
    CommonDataFile.Close();
    // One mesh serves as fighter and as saw. Its six poses cover both sequences: "idle" takes 0 to
    // 2 and "obrot" 3 to 5. The attack animations are not in it, which does not matter for
    // comparing queues, because a command keeps the name it was given.
    std::vector<DataFileFixtureEntry> entries = {
        {"gfx_3d\\gunner.msh", ModelFileBytes(GunnerModel())},
        {"gfx_3d\\dude.ani", AnimationFileBytes({{"idle", 0, 2, 0, {}}, {"obrot", 3, 5, 0, {}}})},
        {"gfx_3d\\dude.bfr", KeyDataBytes(6, NumberedPoses(6, 2), NumberedBoxes(6))}};
    // Without these entries the first request for a flash resource has nothing to load, which is
    // the case MissingFlashModelIsFatal needs.
    if (withEffects)
      for (const DataFileFixtureEntry& entry : AttackEffectEntries()) entries.push_back(entry);
    WriteFixtureFile("common.dat", DataFileImage(entries));
    // ASSERT_EQ leaves just this function when it fails, and compiles here because the function
    // returns void.
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
  }

  // One script does for every attacker: nameID is overwritten after the fighter is made, and the
  // attack tables are chosen by that number, not by the name or the mesh.
  Fighter* Attacker(int32_t nameId, const std::string& name = "attacker") {
    FighterScriptBuilder script;
    script.Actor().Mesh("gunner").Idle(0, "idle", 1);
    Fighter* fighter = Make(name, script);
    fighter->nameID = nameId;
    return fighter;
  }

  // Every attack tunable a distinct value: int i is 1000 + i, float j is 3000 + j + 0.25 (a
  // wait truncates it), the hero delays multiples of 100000, attack_ion_life 9000.25.
  void DistinctTunables() {
    // The order of the steps matters. Every int tunable is numbered first, the hero delays among
    // them, and the later loop then replaces those nine values. Their old numbers stay in the
    // names map but no variable holds them any more.
    int32_t i = 0;
    for (const AttackIntTunable& row : AttackIntTunables()) {
      *row.variable = 1000 + i;
      names[1000 + i++] = row.name;
    }
    // The quarter is there to be lost or kept: a wait made from 3005.25 must be 3005, while a
    // flash scale or offset must arrive with its fraction. A wait rounded up would print the name
    // of the next row.
    int32_t j = 0;
    for (const AttackFloatTunable& row : AttackFloatTunables()) {
      *row.variable = float(3000 + j) + 0.25f;
      names[3000 + j++] = row.name;
    }
    // The delays are looked up by name among the int tunables. A name missing from the table would
    // leave its delay unset, and the rows that use it would then fail.
    for (int32_t k = 0; k < 9; ++k)
      for (const AttackIntTunable& row : AttackIntTunables())
        if (std::string(row.name) == kHeroDelays[k]) *row.variable = kHeroDelayStep * (k + 1);
    attack_ion_life = float(kIonLifeTicks) + 0.25f;
  }

  // A wait by the tunables that fed it, or its number of ticks when none did.
  std::string Ticks(int32_t n) const {
    // An empty map means that the test did not call DistinctTunables, so each wait is printed as a
    // number. With the map filled, small values are still numbers, because no tunable is below
    // 1000: the fixed waits 30, 50, 75 and 80 of the sequences come out this way.
    if (names.empty() || (n > -1000 && n < 1000)) return std::to_string(n);
    // Tested before the lookups, as 9010 is the value of no tunable.
    if (n == kIonLifeTicks + 10) return "attack_ion_life+10";
    if (auto found = names.find(n); found != names.end()) return found->second;
    // Tries each hero delay as an addend and then as a deduction. For 301005 the third round finds
    // 1005 left over and prints "wdelay_pistol+" and its name; for -98995 the first round adds
    // 100000, finds 1005 and prints the name followed by "-wdelay_fist". The ranges lie too far
    // apart for two rounds to match.
    for (int32_t k = 0; k < 9; ++k) {
      const int32_t w = kHeroDelayStep * (k + 1);
      if (auto plus = names.find(n - w); plus != names.end())
        return std::string(kHeroDelays[k]) + "+" + plus->second;
      if (auto minus = names.find(n + w); minus != names.end())
        return minus->second + "-" + kHeroDelays[k];
    }
    // An unexplained wait keeps its number behind a question mark, so the failed comparison shows
    // what was queued.
    return "?" + std::to_string(n);
  }

  // Callbacks are recognised by their function address. An unknown one becomes "?", which no
  // expected row contains.
  static std::string CallbackName(ActorDataCallback callback) {
    if (callback == SetIntensityCallback) return "intensity";
    if (callback == StartSawRotation) return "saw";
    if (callback == SpawnFalaCallback) return "fala";
    return "?";
  }

  // The two strings of a command mean different things by its code: a link has its point in the
  // second, while a special effect uses both. The comma between them is written here, so the third
  // part of "X3(victim,hand,1.500000)" comes from the strings themselves.
  std::string Describe(const Actor& actor, const ActorCommand& c) const {
    const std::string name = actor.CommandName(c), second = actor.CommandSecond(c);
    switch (c.code) {
      case kCmdAnimation:
      case kCmdAsyncAnimation:
        return std::to_string(c.code) + ":" + name + (c.animation.silent != 0 ? "!" : "");
      case kCmdDelay:
        return "22(" + Ticks(c.values.number) + ")";
      case kCmdWaitForActor:
        return "8:" + name;
      case kCmdCallbackWithData:
        // For an attack event the data is the address of a record, different on each run, so the
        // record's type is printed in its place.
        if (c.call.dataCallback == HandleAttackEvent)
          return "E" + std::to_string(static_cast<AttackEventRecord*>(c.call.data)->type);
        // The other callbacks carry a small integer inside the pointer itself. It is cast back and
        // must never be followed as an address.
        return "C:" + CallbackName(c.call.dataCallback) + "(" +
               std::to_string(reinterpret_cast<intptr_t>(c.call.data)) + ")";
      // Switching a link off is the same command with no model, so the null model is what tells
      // the two apart.
      case kCmdActivateLink:
        return "L:" + second + (c.link.model == nullptr ? ":off" : "");
      case kCmdStartSpecialEffect:
        return "X" + std::to_string(c.values.number) + "(" + name + "," + second + ")";
      case kCmdEndSpecialEffect:
        return "Xend";
      default:
        return std::to_string(c.code);
    }
  }

  // Pending commands run from cmdOut up to but not including cmdIn, and the index wraps at the
  // ring's size. Equal indices mean an empty queue, which gives an empty string.
  std::string Queue(const Actor& actor) const {
    std::string text;
    for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize)
      text += (text.empty() ? "" : " ") + Describe(actor, actor.queue.commands[i]);
    return text;
  }

  // The queue of one attack from (1, 1) on (3, 7) by a new attacker.
  std::string Sequence(int32_t attackerId, int32_t weaponId) {
    // The counter gives each attacker a name of its own. The text has to be taken before
    // StopQueue, which drops the commands. The target cell (3, 7) used here is also what the
    // number 458755 in the fala rows encodes: 7 * 65536 + 3.
    Fighter* attacker = Attacker(attackerId, "a" + std::to_string(++made));
    weapon->nameID = weaponId;
    SetupAttackAnimation(attacker, weapon, 1, 1, 3, 7);
    std::string text = Queue(*attacker);
    attacker->StopQueue();
    return text;
  }

  // The pointers lead into the actor's own ring, so they are good until the queue is stopped or
  // its entries are written over.
  std::vector<const ActorCommand*> Commands(const Actor& actor, int32_t code) const {
    std::vector<const ActorCommand*> found;
    for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize)
      if (actor.queue.commands[i].code == code) found.push_back(&actor.queue.commands[i]);
    return found;
  }

  // Owned by the fixture and shared by all attacks of a test. The cases change its nameID before
  // each setup, and the setup picks the sequence by it.
  Weapon* weapon = nullptr;
  // From a tunable's value to its name. Left empty, it switches Ticks to plain numbers.
  std::map<int32_t, std::string> names;
  // Counts the fighters made so far, for unique names; the derived flash tests use it too.
  int32_t made = 0;
};

// How to read a row: {1, 42} expects animation "attack_axe", a wait of attack_axe_hit_delay ticks,
// an event of type 5 and then code 6. Code 5 in the prelude raises the attacker's count of effects
// in flight, 18 is the turn and 6 lowers the count again. Rows without a 6 therefore leave the
// count raised, as the grenade's does.
struct SequenceCase {
  int32_t attacker, weapon;
  const char* queue;  // after the prelude "5 18"
};

// Table 2 by weapon, for a plain fighter (1), the heroes with weapon delays (24, 29), attacker
// 26 and a nameID of the monsters' range that Table 1 does not list (134).
const SequenceCase kWeaponRows[] = {
    {24, 33, "20:attack_grenade 22(wdelay_grenade+attack_grenade_start_delay) E10"},
    {1, 33, "20:attack_grenade 22(attack_grenade_start_delay) E10"},
    {24, 34, "20:attack_timebomb 22(50) E37 L:one_hand:off 6"},
    {1, 34, "19:pickup_start E37 L:one_hand:off 19:pickup_end 6"},
    {29, 35, "20:attack_grenade 22(wdelay_grenade+attack_grenade_start_delay) E9"},
    {1, 40, "20:attack_knife 22(attack_knife_start_delay) E4"},
    {1, 41, "20:attack_stone 22(attack_stone_hit_delay) E17"},
    {1, 42, "20:attack_axe 22(attack_axe_hit_delay) E5 6"},
    {24, 47, "20:attack_axe 22(attack_axe_hit_delay) E5 6"},
    {24, 43, "20:attack_butcher 22(wdelay_bayonet+attack_bayonet_hit_delay) E5 6"},
    {24, 76, "20:attack_baseball 22(attack_baseball_hit_delay-wdelay_baseball) E5 6"},
    {1, 44, "20:attack_baseball 22(attack_baseball_hit_delay) E5 6"},
    {24, 45, "20:attack_gun! 22(wdelay_dartgun+attack_dartgun_delay) E39 6"},
    {1, 46, "20:attack_gun 22(attack_flaregun_hit_delay) E12"},
    {29, 70, "20:attack_boxing 22(attack_fist_hit_delay-wdelay_fist) E5 6"},
    {1, 48, "20:attack_boxing 22(attack_fist_hit_delay) E5 6"},
    {24, 49,
     "20:attack_gun 22(wdelay_pistol+attack_dartgun_delay) L:one_hand E11 "
     "22(attack_rifle_flash_timeout) L:one_hand:off 6"},
    {26, 49,
     "20:attack_gun 22(attack_dartgun_delay) L:one_hand E11 22(attack_rifle_flash_timeout) "
     "L:one_hand:off 6"},
    {24, 50,
     "20:attack_gun 22(attack_dartgun_delay) L:one_hand E11 22(attack_rifle_flash_timeout) "
     "L:one_hand:off 6"},
    {24, 52, "20:attack_shocker 22(wdelay_shocker+attack_shocker_hit_delay) E5 6"},
    {24, 54, "20:attack_butcher 22(attack_dagger_hit_delay) E5 6"},
    {134, 55, "20:attack_shocker 22(attack_shocker_hit_delay) E5 6"},
    {1, 80, "20:attack_syringe 22(attack_matches_delay) E5 6"},
    {29, 86, "20:attack_molotov 22(75) E18"},
    {24, 86, "20:attack_stone 22(attack_stone_hit_delay) E18"},
    {24, 98,
     "20:attack_sniper 22(wdelay_rifle+attack_rifle_hit_delay) L:two_hands E11 "
     "22(attack_rifle_flash_timeout) L:two_hands:off 6"},
    {1, 1022,
     "20:attack_chaingun 22(attack_chaingun_hit_delay) L:two_hands E6 "
     "22(attack_chaingun_flash_timeout) L:two_hands:off 6"},
    {29, 1023,
     "20:attack_rifle 22(wdelay_shotgun+attack_shotgun_hit_delay) L:two_hands E11 "
     "22(attack_rifle_flash_timeout) L:two_hands:off 6"},
    {1, 1024, "20:attack_bazooka 22(attack_rocketl_shot_delay) E23"},
    {1, 1025,
     "20:attack_flame! 22(attack_nitro_shot_delay) L:two_hands E24 22(attack_nitro_timeout) "
     "L:two_hands:off 6"},
    {1, 1026, "20:attack_flame 22(attack_flameth_shot_delay) E25"},
    {24, 1027, "20:attack_grenade 22(wdelay_grenade+attack_grenade_start_delay) E40"},
    {1, 1028, "20:attack_bazooka! 22(attack_napalmth_delay) E45"},
    {1, 1029, "20:attack_ionrifle 22(attack_ion_shot_delay) E26 22(attack_ion_life+10) 6"},
    // One projectile: 86's throw with the weapon's own event in place of 18.
    {29, 1030, "20:attack_molotov 22(75) E34"},
    {1, 1030, "20:attack_stone 22(attack_stone_hit_delay) E34"},
    {1, 1032, "20:attack_stone 22(attack_stone_hit_delay) E33"},
    // (3, 7) packed as 7 x 65536 + 3.
    {24, 1031, "20:attack_timebomb 22(50) E5 L:one_hand:off C:fala(458755) 6"},
    {1, 1031, "19:pickup_start E5 L:one_hand:off 19:pickup_end C:fala(458755) 6"},
    {1, 1037,
     "20:attack_blaster 22(attack_blaster_delay1) E28 22(attack_blaster_delay2) E5 "
     "22(attack_blaster_delay3) 6"},
    {1, 1038, "20:ude_radio 22(attack_ebeam_delay) E46 22(attack_ebeam_delay2) E5 6"},
    {1, 1039, "20:ude_radio 22(attack_lstrike_delay) E47 22(attack_lstrike_delay2) E5 6"},
    {1, 1040, "20:use_radio 22(attack_missile_delay) E48"},
    {24, 999, "20:attack_rifle 22(attack_rifle_hit_delay) E3 6"},
};

// Table 1 by attacker; the bites strike the empty cell (3, 7).
const SequenceCase kAttackerRows[] = {
    {100, 56, "20:short_attack 22(attack_jetelmer_delay) E5 22(attack_jetelmer_scr) E5 22(30) 6"},
    {100, 57,
     "20:long_attack 22(attack_jetelmer_delay1) E1 5 22(attack_jetelmer_delay2) E2 22(30)"},
    {101, 66,
     "20:short_attack 22(garcia_attack_short_delay) 22(garcia_attack_short_delay2) E5 "
     "22(garcia_attack_short_delay3) E7 22(sf_delay) 6"},
    {101, 67,
     "20:long_attack 22(garcia_attack_long_delay1) L:chaingun X1(,) "
     "22(garcia_attack_long_delay2) E5 22(garcia_attack_long_delay3) Xend L:chaingun:off "
     "22(sf_delay) 6"},
    {102, 73,
     "20:short_attack 22(sphinx_attack_short_delay) E5 22(sphinx_attack_short_delay2) E7 "
     "22(sf_delay) 6"},
    {105, 88,
     "20:short_attack 22(attack_cutterpill_short_delay1) 22(attack_cutterpill_short_delay2) E5 "
     "22(attack_cutterpill_short_delay3) 22(80) 6"},
    {105, 89, "20:long_attack 22(attack_cutterpill_long_start_delay) E13"},
    {106, 92, "20:short_attack 22(rc28_attack_short_delay) E5 22(sf_delay) 6"},
    {107, 90, "20:short_attack 22(fang_attack_short_delay) E5 6"},
    {107, 91, "20:long_attack 22(fang_attack_long_delay1) 22(fang_attack_long_delay2) E16 22(30)"},
    {108, 49, "20:short_attack 22(attack_hound_delay) E5 22(30) 6"},
    {109, 1, "20:short_attack 22(attack_siner_delay) E5 22(30) 6"},
    {110, 1003, "20:long_attack 22(attack_smokerider_shot_delay) E19 22(30)"},
    {110, 1004, "20:ladder_start 22(attack_smokerider_shot2_delay) E21 22(30)"},
    {113, 1005, "20:short_attack 22(attack_grandma_delay) E5 22(30) 6"},
    {113, 1006, "20:long_attack 22(attack_grandma_delay) E22 22(30)"},
    {114, 0, "20:long_attack 22(attack_grandson_delay) E5 22(30) 6"},
    {115, 0, "20:short_attack 22(attack_judge_delay) E5 22(attack_judge_delay2) 6"},
    {116, 0, "20:short_attack 22(attack_judgechild_delay) E5 22(attack_judgechild_delay2) 6"},
    {117, 1015, "20:short_attack 22(attack_shogoth_tail_delay) E5 6"},
    {118, 0,
     "20:short_attack 22(attack_headnail_delay1) C:saw(0) 22(attack_headnail_delay2) C:saw(1) "
     "22(attack_headnail_delay3) L:pila lewa E5 22(attack_headnail_delay4) L:pila lewa:off "
     "22(attack_headnail_delay5) L:pila prawa E5 22(attack_headnail_delay6) L:pila prawa:off "
     "22(30) 6"},
    {119, 1021,
     "20:short_attack 22(attack_medusa_s_delay) L:paszcza E5 22(attack_medusa_s_timeout) "
     "L:paszcza:off 22(30) 6"},
    {119, 1020, "20:long_attack 22(attack_medusa_l_delay) E31 22(attack_medusa_l_delay2) 22(20) 6"},
    {120, 0,
     "20:short_attack C:intensity(255) X6(o,) 22(attack_invisible_delay) E5 22(40) X6(i,) "
     "22(80) Xend C:intensity(0) 6"},
    {121, 0, "20:long_attack 22(attack_paingod_delay) E30 22(attack_paingod_delay2) 6"},
    {122, 0, "20:short_attack 22(attack_harvester_delay) E5 22(30) 6"},
    {123, 0, "20:short_attack 22(attack_sister_delay) E32 22(attack_sister_delay2) 6"},
    {124, 1075, "20:long_attack 22(attack_fatman_s_delay) E5 22(30) 6"},
    {124, 1076,
     "20:short_attack 22(attack_fatman_l_delay) L:chaingun E50 22(attack_rifle_flash_timeout) "
     "L:chaingun:off 22(30) 6"},
    {125, 0,
     "20:long_attack 22(attack_cripple_delay1) L:chaingun1 E11 22(5) L:chaingun1:off "
     "22(attack_cripple_delay2) 6"},
    {126, 0,
     "20:long_attack 22(attack_revinsect_delay) L:chaingun 22(attack_revinsect_delay2) E24 "
     "22(attack_revinsect_delay3) L:chaingun:off 22(30) 6"},
    {127, 1071, "20:short_attack 22(attack_stinger_s_delay) E43 22(attack_stinger_s_delay2) 6"},
    {127, 1072, "20:long_attack 22(attack_stinger_l_delay) E44 22(attack_stinger_l_delay2) 6"},
    {128, 0,
     "20:long_attack 22(attack_hornet_delay1) 22(attack_hornet_delay2) E5 "
     "22(attack_hornet_delay3) 22(30) 6"},
    {129, 0, "20:short_attack 22(attack_lilith_delay) E5 22(30) 6"},
    {135, 0, "20:short_attack 22(attack_lilith_delay) E5 22(30) 6"},
    {130, 0, "20:short_attack 22(attack_needle_delay) E5 22(30) 6"},
    {131, 1062, "20:short_attack 22(attack_guard_1_delay) E5 22(30) 6"},
    {131, 1063,
     "20:long_attack 22(attack_guard_2_delay) E35 22(5) E36 22(attack_guard_2_delay2) 6"},
    {131, 1064, "20:attack_3 22(attack_guard_3_delay) E5 22(30) 6"},
    {132, 1067, "20:short_attack 22(attack_puppet_s_delay) E5 22(30) 6"},
    {132, 1068,
     "20:long_attack 22(attack_puppet_l_delay) L:chaingun E11 22(attack_puppet_l_timeout) "
     "L:chaingun:off 22(30) 6"},
    {133, 0, "20:long_attack 22(attack_sq_delay) E27 22(attack_sq_delay2) 6"},
    {136, 1077, "20:short_attack 22(attack_schizo_t_delay) E5 22(attack_schizo_t_delay2) 6"},
    {136, 1078,
     "20:long_attack 22(attack_schizo_g_delay) L:dmuchawa 22(attack_schizo_g_delay2) E49 "
     "22(attack_schizo_g_delay3) L:dmuchawa:off 6"},
    {136, 1079,
     "20:attack_3 22(attack_schizo_r_delay) L:chaingun E11 22(attack_schizo_r_delay2) "
     "L:chaingun:off 6"},
    {137, 1057, "20:short_attack 22(attack_lucy_s_delay) E5 22(30) 6"},
    {137, 1058,
     "20:long_attack 22(attack_lucy_l_delay) L:chaingun E11 22(attack_rifle_flash_timeout) "
     "L:chaingun:off 22(20) 6"},
    {138, 0, "20:long_attack 22(attack_incubus_delay) E42 22(attack_incubus_delay2) 6"},
    {139, 1073, "20:short_attack 22(attack_messiah_s_delay) E5 22(30) 6"},
    {139, 1074, "20:long_attack 22(attack_messiah_l_delay) E5 22(60) 6"},
};

// The tunables are set once for all rows, since a setup reads them and does not change them. The
// tables differ in length, so both are copied into vectors to share one loop. The prelude is added
// here because it is the same for every row.
TEST_F(AttackAnimationTest, EveryWaitIsFedByItsTunable) {
  DistinctTunables();
  for (const auto& rows :
       {std::vector<SequenceCase>(std::begin(kWeaponRows), std::end(kWeaponRows)),
        std::vector<SequenceCase>(std::begin(kAttackerRows), std::end(kAttackerRows))})
    for (const SequenceCase& row : rows)
      EXPECT_EQ(Sequence(row.attacker, row.weapon), std::string("5 18 ") + row.queue)
          << "attacker " << row.attacker << " weapon " << row.weapon;
}

// Nothing is set here, so the names map is empty and what is left of each wait is its constant
// part: the ion rifle's second wait is 0 + 10, the molotov's 75 has no tunable in it at all. These
// rows spell out the prelude themselves.
TEST_F(AttackAnimationTest, WithEveryTunableAtZeroTheWaitsAreTheConstants) {
  const SequenceCase cases[] = {
      {1, 999, "5 18 20:attack_rifle 22(0) E3 6"},
      {24, 49, "5 18 20:attack_gun 22(0) L:one_hand E11 22(0) L:one_hand:off 6"},
      {29, 86, "5 18 20:attack_molotov 22(75) E18"},
      {1, 1029, "5 18 20:attack_ionrifle 22(0) E26 22(10) 6"},
      {100, 57, "5 18 20:long_attack 22(0) E1 5 22(0) E2 22(30)"},
      {139, 1074, "5 18 20:long_attack 22(0) E5 22(60) 6"},
  };
  for (const SequenceCase& c : cases)
    EXPECT_EQ(Sequence(c.attacker, c.weapon), c.queue) << c.attacker << "/" << c.weapon;
}

// The heroes' weapon delays count for 24 and 29 only.
TEST_F(AttackAnimationTest, PistolWaitsTheHeroDelayOnlyForHeroes) {
  // 7 + 4 gives 11 for the two heroes, while 25, a number between them, must stay at 7. This
  // catches a test written as a range from 24 to 29.
  attack_dartgun_delay = 7;
  wdelay_pistol = 4;
  for (auto [attacker, ticks] : {std::pair{24, 11}, std::pair{29, 11}, std::pair{25, 7}}) {
    Fighter* fighter = Attacker(attacker, "p" + std::to_string(attacker));
    weapon->nameID = 49;
    SetupAttackAnimation(fighter, weapon, 0, 0, 1, 0);
    // The first delay is the one before the shot. The pistol queues a second one for the flash
    // timeout, to which no hero delay is added.
    EXPECT_EQ(Commands(*fighter, kCmdDelay).front()->values.number, ticks) << attacker;
  }
}

// Attackers of Table 1 given a weapon their rows do not name: the turn and the count only.
TEST_F(AttackAnimationTest, UnexpectedWeaponOfAListedMonsterOnlyTurnsAndCounts) {
  // The count is raised and lowered again, so an attack that shows nothing still leaves the
  // attacker as it was. 108 is not in the list because its row does play an animation with weapon
  // 49.
  for (int32_t attacker : {100, 101, 102, 105, 106, 107, 110, 113, 117})
    EXPECT_EQ(Sequence(attacker, 49), "5 18 6") << attacker;
}

TEST_F(AttackAnimationTest, NothingWithoutAnAttacker) {
  // No fighter is made in this test, so a count other than 0 would mean that the setup had taken
  // the flash model before it looked at the attacker.
  SetupAttackAnimation(nullptr, weapon, 0, 0, 1, 1);
  EXPECT_EQ(ModelManager().Count(), 0);
}

// The turn heads from the attacker's covered square's centre to the target cell's centre; every
// event carries the cells and the weapon.
TEST_F(AttackAnimationTest, TurnAndEventRecords) {
  // The map gets an origin away from zero and unequal measures, and the expected heading is taken
  // from world points, so a setup that worked in another frame would not match by luck.
  UseMap(12, 12, 0.4f, 2.0f, 3.0f, {5.0f, 6.0f, 0.0f});
  Fighter* big = Attacker(1, "big");
  *big->charSize = 4;
  // This weapon queues two events, of types 28 and 5, so the test can see that the second record
  // is filled in like the first.
  weapon->nameID = 1037;
  SetupAttackAnimation(big, weapon, 2, 3, 6, 1);
  Vec3 from, to;
  // The attacker stands at (2, 3) and covers two cells each way, so its centre is one cell
  // further, at (3, 4). The target is a single cell, (6, 1), and its centre is half a cell
  // further, at (6.5, 1.5).
  CellToWorld(3.0f, 4.0f, &from);
  CellToWorld(6.5f, 1.5f, &to);
  std::vector<const ActorCommand*> turns = Commands(*big, kCmdTurn);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_NEAR(turns[0]->values.value, std::atan2(to.y - from.y, to.x - from.x), 1e-5);
  std::vector<const ActorCommand*> events = Commands(*big, kCmdCallbackWithData);
  ASSERT_EQ(events.size(), 2u);
  // The record keeps the attacker's corner cell (2, 3), not the centre used for the turn. Each
  // command names the deleter for its own record, so a queue dropped halfway can still release the
  // records that never ran.
  for (const ActorCommand* event : events) {
    const auto* record = static_cast<const AttackEventRecord*>(event->call.data);
    EXPECT_EQ(event->call.deleter, DeleteAttackEventRecord);
    EXPECT_EQ(
        std::vector<int32_t>({record->fromCol, record->fromRow, record->toCol, record->toRow}),
        std::vector<int32_t>({2, 3, 6, 1}));
    EXPECT_EQ(record->weapon, weapon);
  }
}

// A texture that the list does not know gives "none", so a wrong or null link shows up as a failed
// comparison and not as a crash.
std::string TextureName(AnimatedTexture* texture) {
  ResourceNode<AnimatedTexture>* node = AnimatedTextureList().NodeOf(texture);
  return node != nullptr ? node->name : "none";
}

// The order of the arguments counts, as matrix products do not commute: the expected orientations
// below put the turn about z on the left.
Mat3 Product(const Mat3& a, const Mat3& b) {
  Mat3 out;
  return Mat3Multiply(out, a, b);
}
Mat3 Rz(float a) {
  Mat3 out;
  return MakeRotation2D(a, out);
}
Mat3 Ry(float a) {
  Mat3 out;
  return MakeRotationY(a, out);
}
// Written out by hand, row by row: the first row and column leave x alone, and a positive angle
// turns y towards z.
Mat3 Rx(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {{1, 0, 0, 0, c, -s, 0, s, c}};
}

// The flash links: point, texture, scale, offset, orientation and mode, with distinct tunables.
TEST_F(AttackAnimationTest, FlashLinkArguments) {
  // Must come first. The locals and the table below copy the tunables' values when they are built,
  // so setting them later would compare the links with the old numbers.
  DistinctTunables();
  const float px = attack_pistol_flash_disp_x, py = attack_pistol_flash_disp_y,
              pz = attack_pistol_flash_disp_z, revolver = attack_revolver_flash_disp;
  // The scale and the orientation are checked through CommandTransform, the offset and the mode
  // directly on the queued link.
  struct Case {
    int32_t attacker, weapon;
    const char* point;
    const char* texture;
    float scale;
    Vec3 offset;
    Mat3 orientation;
    int32_t mode;
  };
  // Neighbouring rows show what a choice depends on. With weapon 49 attacker 26 gets the same
  // flash as 1, but 10 higher and turned by -0.2; with 1022 it gets the fixed offset (7, -21, -35)
  // where 1 gets the chaingun's tunables. Weapon 50 takes the pistol's offset multiplied by the
  // revolver factor.
  const Case cases[] = {
      {1,
       49,
       "one_hand",
       "chaingun",
       attack_pistol_flash_scale,
       {px, py, pz},
       pistolFlashOrientation,
       1},
      {26,
       49,
       "one_hand",
       "chaingun",
       attack_pistol_flash_scale,
       {px, py, pz + 10},
       Product(Rz(-0.2f), pistolFlashOrientation),
       1},
      {1,
       50,
       "one_hand",
       "chaingun",
       attack_pistol_flash_scale,
       {revolver * px, revolver * py, revolver * pz},
       pistolFlashOrientation,
       1},
      {1,
       98,
       "two_hands",
       "chaingun",
       attack_rifle_flash_scale,
       {attack_rifle_flash_disp_x, attack_rifle_flash_disp_y, attack_rifle_flash_disp_z},
       Ry(-0.2f),
       1},
      {26,
       1022,
       "two_hands",
       "chaingun",
       attack_rifle_flash_scale,
       {7, -21, -35},
       Product(Rz(-0.32f), Ry(-0.2f)),
       1},
      {1,
       1022,
       "two_hands",
       "chaingun",
       attack_rifle_flash_scale,
       {attack_chaingun_flash_disp_x, attack_chaingun_flash_disp_y, attack_chaingun_flash_disp_z},
       Product(Rz(-1.82f), Ry(0.3f)),
       1},
      {1,
       1023,
       "two_hands",
       "chaingun",
       attack_rifle_flash_scale,
       {attack_shotgun_flash_disp_x, attack_shotgun_flash_disp_y, attack_shotgun_flash_disp_z},
       Ry(-0.1f),
       1},
      {1,
       1025,
       "two_hands",
       "nitro",
       1.0f,
       {attack_nitro_x_disp, attack_nitro_y_disp, attack_nitro_start_level},
       Ry(kPiF - 0.1f),
       1},
      {101, 67, "chaingun", "chaingun", 1.0f, {0, 0, 0}, IdentityMat3, 1},
      {118, 0, "pila lewa", "sparks", 2.0f, {549, 137, 0}, Product(Rz(kPiF), Rx(kPiF / 2)), 2},
      {119,
       1021,
       "paszcza",
       "gas",
       attack_medusa_s_scale,
       {attack_medusa_s_disp_x, attack_medusa_s_disp_y, attack_medusa_s_disp_z},
       Product(Rz(kPiF), Rx(kPiF / 2)),
       1},
      {126, 0, "chaingun", "nitro", 1.0f, {320, 0, 0}, Ry(kPiF), 1},
      {136,
       1078,
       "dmuchawa",
       "gas3",
       attack_schizo_g_scale,
       {attack_schizo_g_disp_x, attack_schizo_g_disp_y, attack_schizo_g_disp_z},
       Rz(kPiF),
       1},
  };
  // Every link must carry this very model, also those with nitro, gas or sparks: the flashes share
  // one mesh and differ by their texture.
  ModelTemplate* flash = AcquireEffectModel(0, "chaingun");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.attacker) + "/" + std::to_string(c.weapon));
    Fighter* fighter = Attacker(c.attacker, "f" + std::to_string(++made));
    weapon->nameID = c.weapon;
    SetupAttackAnimation(fighter, weapon, 0, 0, 1, 1);
    // The first link command is the one that switches the flash on; the later one, with no model,
    // removes it. For attacker 118, which has two flashes, this checks the left one.
    const ActorCommand* link = Commands(*fighter, kCmdActivateLink).front();
    EXPECT_STREQ(fighter->CommandSecond(*link), c.point);
    EXPECT_EQ(link->link.model, flash);
    EXPECT_EQ(TextureName(link->link.texture),
              std::string("gfx_3d\\Effects\\") + c.texture + "\\" + c.texture + ".dsc");
    const LinkTransform transform = fighter->CommandTransform(*link);
    EXPECT_FLOAT_EQ(transform.scale, c.scale);
    EXPECT_FLOAT_EQ(link->link.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(link->link.offset.y, c.offset.y);
    EXPECT_FLOAT_EQ(link->link.offset.z, c.offset.z);
    // A small tolerance, since the orientations pass through sines, cosines and products in single
    // precision.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(transform.orientation[i], c.orientation[i], 1e-5) << i;
    EXPECT_EQ(link->link.mode, c.mode);
    // Ends the use of the link pointer above, which leads into this queue.
    fighter->StopQueue();
  }
}

TEST_F(AttackAnimationTest, PistolFlashOrientationIsTheProductOfItsThreeTurns) {
  // The turns are multiplied as x, then y, then z. Another order gives a different matrix, so
  // anyone who changes the angles has to keep the sequence of factors.
  const Mat3 expected = Product(Product(Rx(-0.3f), Ry(-0.6f)), Rz(-2.1f));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(pistolFlashOrientation[i], expected[i], 1e-6) << i;
  // Rz turns x towards y; Ry turns x away from z.
  EXPECT_NEAR(Rz(kPiF / 2)[3], 1.0f, 1e-6);
  EXPECT_NEAR(Ry(kPiF / 2)[6], 1.0f, 1e-6);
}

// Kept sequences leave the count of effects in flight raised for their projectile; the others
// end with it where it was.
TEST_F(AttackAnimationTest, KeptSequencesLeaveTheCountRaised) {
  struct Case {
    int32_t attacker, weapon, fighting;
  };
  // The expected count is the number of 5s less the number of 6s in the row's sequence. 100/57 has
  // a second 5 between its two events and no 6, hence 2; 1/42 has one of each, hence 0.
  const Case cases[] = {{1, 35, 1}, {1, 41, 1},  {100, 57, 2},   {110, 1004, 1},
                        {1, 42, 0}, {1, 999, 0}, {119, 1020, 0}, {100, 56, 0}};
  for (const Case& c : cases) {
    Fighter* fighter = Attacker(c.attacker, "k" + std::to_string(++made));
    weapon->nameID = c.weapon;
    SetupAttackAnimation(fighter, weapon, 0, 0, 1, 1);
    // The events are the event code's business: these count nothing.
    for (int32_t i = fighter->queue.cmdOut; i != fighter->queue.cmdIn;
         i = (i + 1) % kCommandRingSize)
      if (fighter->queue.commands[i].code == kCmdCallbackWithData &&
          fighter->queue.commands[i].call.dataCallback == HandleAttackEvent)
        fighter->queue.commands[i].call.dataCallback = [](Actor&, void*) {};
    // Every tunable is 0 here, so the waits are at most short constants and 500 ticks are plenty.
    // The limit keeps a queue that never empties from hanging the test; the idle check after it
    // reports that case.
    for (int tick = 0; tick < 500 && !fighter->IsIdle(); ++tick) Tick(*fighter);
    EXPECT_TRUE(fighter->IsIdle());
    EXPECT_EQ(fighter->combat.fighting, c.fighting) << c.attacker << "/" << c.weapon;
  }
}

// With a victim the attacker goes to the head of the world list and waits for the victim's turn;
// an empty cell gives the plain bite and leaves the list and every other queue alone.
TEST_F(AttackAnimationTest, BindingBiteBothBranches) {
  // Three different waits and a level with a fraction, so that each can be recognised at its place
  // in the queue text.
  attack_cutterpill_bind_level = 1.5f;
  attack_cutterpill_short_delay1 = 3;
  attack_cutterpill_short_delay2 = 4;
  attack_cutterpill_short_delay3 = 5;
  Fighter* biter = Attacker(105, "biter");
  Fighter* victim = Attacker(1, "victim");
  victim->OccupyCells(4, 4);
  weapon->nameID = 88;
  // The fighter made last stands at the head. The test relies on this start, because a biter
  // already at the head would hide whether it was moved there.
  ASSERT_EQ(WorldObjectListHead(), victim);

  // Nobody stands on (2, 2), so no wait for an actor and no effect is queued.
  SetupAttackAnimation(biter, weapon, 1, 1, 2, 2);
  EXPECT_EQ(Queue(*biter), "5 18 20:short_attack 22(3) 22(4) E5 22(5) 22(80) 6");
  EXPECT_EQ(Queue(*victim), "");
  EXPECT_EQ(WorldObjectListHead(), victim);
  // Clears the first bite, or the second comparison would find both sequences in one queue.
  biter->StopQueue();

  // Now the target is the victim's cell. The wait for the victim sits before the animation, and
  // the binding effect runs from after the first wait until Xend, so it covers the strike E5.
  SetupAttackAnimation(biter, weapon, 3, 4, 4, 4);
  EXPECT_EQ(Queue(*biter),
            "5 18 8:victim 20:short_attack 22(3) X3(victim,hand,1.500000) 22(4) E5 22(5) Xend "
            "22(80) 6");
  // Being first and followed by the victim shows that the biter was taken out of its old place and
  // linked in again, with the rest of the list kept.
  EXPECT_EQ(WorldObjectListHead(), biter);
  EXPECT_EQ(biter->next, victim);
  // The victim is given exactly one turn, and its heading is half a circle from the biter's: the
  // two end up face to face.
  std::vector<const ActorCommand*> turns = Commands(*victim, kCmdTurn);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_NEAR(TurnDifference(turns[0]->values.value, Commands(*biter, kCmdTurn)[0]->values.value),
              kPiF, 1e-5);
}

TEST_F(AttackAnimationTest, BindingBiteRelinkNeverRunsInsideAPass) {
  Fighter* biter = Attacker(128, "hornet");
  Fighter* victim = Attacker(1, "victim");
  victim->OccupyCells(4, 4);
  // A WorldPass is open while the setup wants to move the attacker to the head of the list, which
  // would alter the list under a running walk. The setup has to raise an error, and the text must
  // name passDepth, so that some other failure does not count as success.
  std::string raised = RaisedErrorText([&] {
    WorldPass pass;
    SetupAttackAnimation(biter, weapon, 3, 4, 4, 4);
  });
  EXPECT_NE(raised.find("passDepth"), std::string::npos) << raised;
}

// Only a link of the named point that has a player of its own plays "obrot".
TEST_F(AttackAnimationTest, SawRotationPlaysOnTheNamedLinksOwnPlayer) {
  // Both links use the same model but different modes, and the second is asserted to have a
  // player. The data value picks the point, 0 for the left saw and 1 for the right. The call with
  // 0 has to do nothing and in particular not follow a missing player.
  Fighter* saw = Attacker(118, "saw");
  ModelTemplate* sawModel = AcquireModel("gunner");
  saw->ActivateLink("pila lewa", sawModel, 2, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  saw->ActivateLink("Pila Prawa", sawModel, 3, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  ReleaseModel(sawModel);
  ASSERT_EQ(saw->linking.linkCnt, 2);
  ASSERT_NE(saw->linking.links[1].player, nullptr);
  StartSawRotation(*saw, reinterpret_cast<void*>(intptr_t(0)));  // no player of its own
  StartSawRotation(*saw, reinterpret_cast<void*>(intptr_t(1)));
  const AnimationPlayer& player = *saw->linking.links[1].player;
  EXPECT_EQ(player.sequence, player.FindSequence("obrot"));
  // Needed beside the comparison above: if "obrot" were not found, both sides would be null and
  // would match.
  EXPECT_NE(player.sequence, nullptr);
}

TEST_F(AttackAnimationTest, IntensityAndFalaCallbacks) {
  Fighter* fighter = Attacker(120, "fader");
  // 255 and 0 are the two values that the sequence of attacker 120 sends, before the fade and
  // after it.
  SetIntensityCallback(*fighter, reinterpret_cast<void*>(intptr_t(255)));
  EXPECT_EQ(fighter->display.intensity, 255);
  SetIntensityCallback(*fighter, reinterpret_cast<void*>(intptr_t(0)));
  EXPECT_EQ(fighter->display.intensity, 0);
  // Column 3 in the low half, row 7 in the high: the rings start at the centre of (3, 7).
  SpawnFalaCallback(*fighter, reinterpret_cast<void*>(intptr_t(7 * 65536 + 3)));
  // Half a cell is added to each of the unpacked numbers. Swapped halves would put the ring at
  // (7.5, 3.5).
  Vec3 centre;
  CellToWorld(3.5f, 7.5f, &centre);
  int32_t rings = 0;
  // The walk visits all world objects and skips those that are not rings. The positions are
  // compared exactly, as both sides come from the same conversion of the same cell.
  ForEachWorldObject([&](GameObject& object) {
    auto* fala = dynamic_cast<Fala*>(&object);
    if (fala == nullptr) return;
    ++rings;
    EXPECT_EQ(fala->position.x, centre.x);
    EXPECT_EQ(fala->position.y, centre.y);
    EXPECT_EQ(fala->ticks, 1);  // its first update already ran
  });
  EXPECT_EQ(rings, 1);
}

// One use per slot for the run, taken once; the reset gives them back.
TEST_F(AttackAnimationTest, SharedFlashResourcesAreTakenOnce) {
  // The slot number is the key and the name matters on the first request alone, which is why
  // "ignored" returns the same model and loads nothing. Two requests still count as one use, so
  // the single release in ReleaseEffectResources is enough to unload it.
  ModelTemplate* model = AcquireEffectModel(0, "chaingun");
  EXPECT_EQ(AcquireEffectModel(0, "ignored"), model);
  EXPECT_EQ(ModelManager().NodeOf(model)->useCount, 1);
  AnimatedTexture* sparks = AcquireEffectTexture(kEffectSparks, "sparks");
  EXPECT_EQ(AcquireEffectTexture(kEffectSparks, "sparks"), sparks);
  EXPECT_EQ(TextureName(sparks), "gfx_3d\\Effects\\sparks\\sparks.dsc");
  EXPECT_EQ(AnimatedTextureList().NodeOf(sparks)->useCount, 1);
  ReleaseEffectResources();
  // The old pointer serves as a search key here and is not followed, since the model is gone.
  EXPECT_EQ(ModelManager().NodeOf(model), nullptr);
}

TEST_F(AttackAnimationTest, MissingFlashModelIsFatal) {
  // Has to come before the first attack: once the flash model sits in its slot, later setups take
  // it from there and would not notice that the file lacks it.
  WriteData(false);
  Fighter* fighter = Attacker(1, "shooter");
  weapon->nameID = 49;
  EXPECT_NE(RaisedErrorText([&] { SetupAttackAnimation(fighter, weapon, 0, 0, 1, 1); }), "");
}

// --- The planned position ---

TEST_F(AttackAnimationTest, PlannedPosition) {
  Fighter* pusher = Attacker(1, "pusher");
  const Vec3 here = pusher->Position();
  // Prints the point in whole numbers, so that each step below is one string comparison.
  auto planned = [&] {
    Vec3 p = pusher->GetPlannedPosition();
    char text[64];
    snprintf(text, sizeof text, "%.0f,%.0f,%.0f", double(p.x), double(p.y), double(p.z));
    return std::string(text);
  };
  // Idle, with never-written entries behind the read index: the position.
  EXPECT_EQ(planned(), "0,0,0");
  // Two delays, one of them started: a running command that is no move must not be taken for one,
  // and the answer remains the actor's position.
  pusher->QueueDelay(5);
  pusher->QueueDelay(5);
  pusher->ExecuteNextCommand();
  EXPECT_EQ(planned(), "0,0,0");
  pusher->StopQueue();
  // The running straight move, alone or with more behind it.
  pusher->QueueStraightMove({7, 8, 9});
  // Starting the command is enough. It has been read from the queue but no tick has moved the
  // actor, so the answer is the target and not the position.
  pusher->ExecuteNextCommand();
  EXPECT_EQ(planned(), "7,8,9");
  pusher->QueueDelay(3);
  EXPECT_EQ(planned(), "7,8,9");
  // A later walk started answers first; pending commands do not count.
  pusher->StopQueue();
  // After two starts the walk point and the delay have been read and the straight move is still
  // waiting. Looking back from the read index, the scan passes the delay and stops at (1, 2, 3);
  // (4, 5, 6) lies ahead and is not seen.
  pusher->QueueWalkPoint({1, 2, 3});
  pusher->QueueDelay(3);
  pusher->QueueStraightMove({4, 5, 6});
  pusher->ExecuteNextCommand();
  pusher->ExecuteNextCommand();
  EXPECT_EQ(planned(), "1,2,3");
  // None of the calls above ticked the actor, so it still stands where it began.
  EXPECT_EQ(here.x, pusher->Position().x);
}

// The scan wraps from entry 0 to entry 511.
TEST_F(AttackAnimationTest, PlannedPositionWrapsTheRing) {
  Fighter* pusher = Attacker(1, "pusher");
  pusher->StopQueue();
  pusher->QueueStraightMove({5, 5, 5});  // at the end of a ring moved near its end
  // Each round queues one command and starts one, so the ring never fills although 509 rounds take
  // the indices almost all the way round.
  for (int i = 0; i < kCommandRingSize - 3; ++i) {
    pusher->QueueDelay(1);
    pusher->ExecuteNextCommand();
  }
  pusher->StopQueue();
  // Equal indices are an empty queue wherever they stand, so both can be moved by hand to the last
  // entry. The next command goes there and the one after it to entry 0.
  pusher->queue.cmdIn = pusher->queue.cmdOut = kCommandRingSize - 1;
  pusher->QueueStraightMove({9, 9, 9});  // entry 511
  pusher->QueueDelay(1);                 // entry 0
  pusher->QueueDelay(1);
  // Starts the move in the last entry and the delay in entry 0, which leaves the read index at 1.
  // A scan that stopped at entry 0 would return the actor's position, and x would not be 9.
  pusher->ExecuteNextCommand();
  pusher->ExecuteNextCommand();
  EXPECT_EQ(pusher->GetPlannedPosition().x, 9.0f);
}

// --- The scripted shot flash ---

struct FlashTick {
  // How many links the owner has after the tick. The flash is the one link in these tests, so 1
  // means visible. The other two fields say whether the flash has asked to be removed and whether
  // its smoke was spawned in this very tick.
  int32_t links;
  bool killed;
  bool smoke;
};

class StrzalTest : public AttackAnimationTest {
 protected:
  // The flash's state after each tick of CreateStrzalFromScript's own and the ticks after it.
  std::vector<FlashTick> Run(Actor& owner, int32_t mode, int32_t ticks) {
    // The creation already runs the first tick, so the state is recorded before the first Update
    // and four ticks take three calls. The new flash is found at the head of the world list.
    std::vector<FlashTick> seen;
    CreateStrzalFromScript(mode, &owner);
    auto* flash = dynamic_cast<Strzal*>(WorldObjectListHead());
    EXPECT_NE(flash, nullptr);
    for (int32_t i = 0; flash != nullptr; ++i) {
      seen.push_back({owner.linking.linkCnt, flash->to_kill != 0,
                      CallsOf("SpawnBitmapEffect").find("smoke2") != std::string::npos});
      // The recorded calls are emptied after each tick. Otherwise the smoke of one tick would be
      // seen again in all that follow.
      StandInCalls().clear();
      if (i + 1 >= ticks) break;
      flash->Update();
    }
    return seen;
  }
  // One word for each tick: the number of links, then "k" once the flash is to be removed and "s"
  // when smoke appeared. "0ks " is a tick that took the link off, ended the flash and left smoke.
  static std::string Text(const std::vector<FlashTick>& ticks) {
    std::string text;
    for (const FlashTick& t : ticks)
      text += std::to_string(t.links) + (t.killed ? "k" : "") + (t.smoke ? "s" : "") + " ";
    return text;
  }
};

TEST_F(StrzalTest, TickByTick) {
  struct Case {
    int32_t mode, delay;
    float timeout;
    const char* ticks;
  };
  // In the first row the timeout 1.9 is cut to 1, not rounded to 2, so the flash is seen for one
  // tick. After the end further updates add neither a link nor more smoke, which is why "s" occurs
  // once in every row.
  const Case cases[] = {
      {0, 2, 1.9f, "0 0 1 0ks "},       // two ticks waiting, one shown, gone on the next
      {1, 0, 0.0f, "0ks 0k 0k 0k "},    // linked and removed at once, smoke then
      {0, 1, -4.0f, "0 0ks 0k 0k "},    // a negative timeout ends it too
      {0, 0, -1e30f, "0ks 0k 0k 0k "},  // saturated, never wrapping
  };
  for (const Case& c : cases) {
    Fighter* owner = Attacker(1, "o" + std::to_string(++made));
    // Both delays get the same value, so a row need not care which of them its mode reads.
    attack_dartgun_delay = attack_shotgun_hit_delay = c.delay;
    attack_rifle_flash_timeout = c.timeout;
    std::string seen = Text(Run(*owner, c.mode, 4));
    EXPECT_EQ(seen, c.ticks) << c.mode << " " << c.delay << " " << c.timeout;
  }
}

// Mode 0 flashes on one hand, any other mode on both; the smoke ends each.
TEST_F(StrzalTest, FlashPointByMode) {
  // Long enough for the link to be still there when the creation returns; with 0 it would be gone
  // within the same tick. The delay is left at 0, so the first tick already shows the flash.
  attack_rifle_flash_timeout = 2.0f;
  for (auto [mode, point] : {std::pair{0, "one_hand"}, std::pair{3, "two_hands"}}) {
    Fighter* owner = Attacker(26, "m" + std::to_string(mode));
    CreateStrzalFromScript(mode, owner);
    ASSERT_EQ(owner->linking.linkCnt, 1);
    EXPECT_STREQ(owner->linking.links[0].linkPoint->name, point);
    EXPECT_EQ(owner->linking.links[0].model, AcquireEffectModel(0, "chaingun"));
    EXPECT_EQ(owner->linking.links[0].mode, 1);
  }
}

// The smoke rises beside the shooter: its heading (with angleAdd) turns the dartgun's
// displacement, ActorScale scales it.
TEST_F(StrzalTest, SmokeAtTheTurnedDisplacement) {
  // Different numbers for the three directions, so that a mix-up of two of them changes the
  // result.
  attack_dartgun_x_disp = 3.0f;
  attack_dartgun_y_disp = 5.0f;
  attack_dartgun_level = 7.0f;
  attack_dartgun_smoke_scale = 0.5f;
  ActorScale = 2.0f;
  Fighter* owner = Attacker(1, "smoker");
  *owner->x = 10.0f;
  *owner->y = 20.0f;
  *owner->z = 1.0f;
  *owner->angle = 0.5f;
  owner->display.angleAdd = 0.25f;
  CreateStrzalFromScript(0, owner);
  // The heading is 0.5 + 0.25. The y displacement of 5 goes forward along it and the x
  // displacement of 3 to its side, then both are doubled by ActorScale: 10 + 5.70 * 2 = 21.41 and
  // 20 + 1.21 * 2 = 22.43, with the height at 1 + 7 * 2 = 15. The smoke's own scale stays 0.50, as
  // ActorScale does not act on it.
  const double h = 0.75, c = std::cos(h), s = std::sin(h);
  char expected[160];
  snprintf(expected, sizeof expected,
           "SpawnBitmapEffect(texture smoke2 at %.2f %.2f %.2f scale 0.50 speed 1.00 colour 1.00 "
           "1.00 1.00)",
           10.0 + (c * 5.0 + s * 3.0) * 2.0, 20.0 + (s * 5.0 - c * 3.0) * 2.0, 1.0 + 7.0 * 2.0);
  // With delay and timeout at 0 the smoke comes within the creation itself, so no Update is
  // needed. The whole text is compared, which also rules out a second call.
  EXPECT_EQ(CallsOf("SpawnBitmapEffect"), expected);
}

TEST_F(StrzalTest, OwnerGoneBeforeTheFlashEnds) {
  // One tick of delay means that the owner is removed while the flash still waits and has no link
  // on it yet.
  attack_dartgun_delay = 1;
  attack_rifle_flash_timeout = 3.0f;
  Fighter* owner = Attacker(1, "gone");
  CreateStrzalFromScript(0, owner);
  auto* flash = dynamic_cast<Strzal*>(WorldObjectListHead());
  ASSERT_NE(flash, nullptr);
  RemoveObject(owner);
  // The flash has to notice the loss by itself. The loop stops as soon as it asks to be removed,
  // and its limit of 5 keeps a flash that never ends from running on.
  for (int i = 0; i < 5 && flash->to_kill == 0; ++i) flash->Update();
  EXPECT_NE(flash->to_kill, 0);
  // Without an owner there is no place for the smoke, so the flash must end with no call at all.
  EXPECT_EQ(CallsOf("SpawnBitmapEffect"), "");
}

// --- Registration ---

TEST(AttackTunables, EveryNameIsRegisteredOnceWithItsKind) {
  // The sizes are fixed on purpose: whoever adds or removes an attack tunable has to change them
  // here as well.
  EXPECT_EQ(AttackIntTunables().size(), 136u);
  EXPECT_EQ(AttackFloatTunables().size(), 118u);
  EXPECT_EQ(AttackColourTunables().size(), 1u);
  // All registered tunables are gathered by name, walking the list through its older links, so
  // that a name registered twice shows up as a vector of two. Those without a name are passed
  // over.
  std::map<std::string, std::vector<Adjustable*>> listed;
  for (Adjustable* t = TunableList; t != nullptr; t = t->older)
    if (t->name != nullptr) listed[t->name].push_back(t);
  // The last argument is a null pointer used for its type alone: decltype turns it into the class
  // that the registered object must have. A name that was never registered gives an empty vector,
  // and the ASSERT on the size leaves the lambda before the first element is read.
  auto check = [&](const char* name, void* variable, auto* kind) {
    ASSERT_EQ(listed[name].size(), 1u) << name;
    EXPECT_EQ(listed[name][0]->variable, variable) << name;
    EXPECT_NE(dynamic_cast<decltype(kind)>(listed[name][0]), nullptr) << name;
  };
  for (const AttackIntTunable& t : AttackIntTunables())
    check(t.name, t.variable, static_cast<IntAdjustable*>(nullptr));
  for (const AttackFloatTunable& t : AttackFloatTunables())
    check(t.name, t.variable, static_cast<FloatAdjustable*>(nullptr));
  check("shot_light_color", shot_light_color, static_cast<RGBAdjustable*>(nullptr));
  check("attack_ion_life", &attack_ion_life, static_cast<FloatAdjustable*>(nullptr));
}

}  // namespace
