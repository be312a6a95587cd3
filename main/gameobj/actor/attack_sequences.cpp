// The two tables of attack sequences, written as the items they queue. A row without a final
// P- is kept: its projectile or effect gives the attacker's count of effects in flight back.
#include "main/gameobj/actor/attack_sequences.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/angles.h"
#include "main/gameobj/actor/attack_animation.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/weapons/weapon_tunables.h"

namespace {

// --- Waits ---
SequenceTicks T(const int32_t* tunable) { return {tunable, nullptr, nullptr, 1, 0}; }
// Pointer type alone picks the slot: an int32_t tunable goes in the first field, a float tunable
// in the second, with the other left null. The row keeps the address, not the value, so building
// the table does not freeze the tunable.
SequenceTicks T(const float* tunable) { return {nullptr, tunable, nullptr, 1, 0}; }
// With all three pointers null, the wait is the constant alone. In the overloads above the
// constant is 0 and the pointer carries the wait.
SequenceTicks T(int32_t constant) { return {nullptr, nullptr, nullptr, 1, constant}; }
// The hero's weapon delay w plus the tunable.
SequenceTicks HeroPlus(const int32_t* w, const int32_t* tunable) {
  // The third field holds w's address and the fourth its sign, here 1. With a tunable of 40 and a
  // w of 5 the wait comes to 45.
  return {tunable, nullptr, w, 1, 0};
}
// The tunable minus the hero's weapon delay w.
SequenceTicks HeroMinus(const int32_t* tunable, const int32_t* w) {
  // Same fields as HeroPlus with the sign turned to -1, so a tunable of 40 and a w of 5 give 35.
  // Here a larger w shortens the wait.
  return {tunable, nullptr, w, -1, 0};
}

// --- Amounts, offsets and orientations ---
SequenceAmount F(float constant) { return {nullptr, constant}; }
// The second field is added to the tunable, which is why the constant form above is simply a null
// tunable with the constant in that field. pistolRaised uses the addition to sit 10 above the
// tunable z.
SequenceAmount F(const float* tunable, float add = 0.0f) { return {tunable, add}; }
using Offset = std::array<SequenceAmount, 3>;
const Offset kNoOffset = {F(0.0f), F(0.0f), F(0.0f)};
// The axis travels as a character beside its angle. Rotations about different axes do not commute,
// so the order in which a row lists them is part of its data.
SequenceRotation Rx(float angle) { return {'x', angle}; }
SequenceRotation Ry(float angle) { return {'y', angle}; }
SequenceRotation Rz(float angle) { return {'z', angle}; }
// Carries the tag 'p' in place of an axis and an angle of 0, so its meaning rests on the tag
// alone. Code that handles rotations has to test for it apart from x, y and z.
constexpr SequenceRotation kPiFstol = {'p', 0.0f};

// --- Items ---
SequenceItem Op(SequenceOp op) {
  // Each builder below gets its item from here, directly or through another builder, so op is set
  // in all of them. Fields a builder does not set keep what SequenceItem's default construction
  // gives them.
  SequenceItem item;
  item.op = op;
  return item;
}
SequenceItem A(const char* kind, int32_t silent = 0) {
  SequenceItem item = Op(SequenceOp::kAnimation);
  item.name = kind;
  item.silent = silent;
  return item;
}
SequenceItem ASilent(const char* kind) { return A(kind, 1); }
// Built as a plain animation and then given another op, so name and silent are filled just as A
// fills them. Rows put no D after a W: the next item follows the animation step directly, where
// rows with A need an explicit delay.
SequenceItem W(const char* kind) {
  SequenceItem item = A(kind);
  item.op = SequenceOp::kAnimationWait;
  return item;
}
// Only the first of the item's tick slots is used by a delay; Bite is the builder that fills
// three.
SequenceItem D(SequenceTicks ticks) {
  SequenceItem item = Op(SequenceOp::kDelay);
  item.ticks[0] = ticks;
  return item;
}
// These overloads let a row write D(&tunable) or D(30) directly. The argument's type chooses the
// matching T, so a tunable that changes between int32_t and float needs no edit in the rows.
SequenceItem D(const int32_t* tunable) { return D(T(tunable)); }
SequenceItem D(const float* tunable) { return D(T(tunable)); }
SequenceItem D(int32_t constant) { return D(T(constant)); }
// The number field is shared: it is the event type here, the mode in L, the kind in X and the data
// in C. It can be read correctly only together with op.
SequenceItem E(int32_t type) {
  SequenceItem item = Op(SequenceOp::kEvent);
  item.number = type;
  return item;
}
// Attaches a textured effect to a named point. To pass offsetFactor a row must also spell out
// mode, as the row for weapon 50 does with 1; SawAttack is the one place that asks for mode 2.
SequenceItem L(const char* point, int32_t texture, SequenceAmount scale, const Offset& offset,
               std::initializer_list<SequenceRotation> rotations, int32_t mode = 1,
               const float* offsetFactor = nullptr) {
  SequenceItem item = Op(SequenceOp::kLink);
  item.name = point;
  item.texture = texture;
  item.scale = scale;
  // An Offset has exactly three amounts, in x, y, z order, and the item's array must hold all
  // three.
  std::copy(offset.begin(), offset.end(), item.offset);
  item.offsetFactor = offsetFactor;
  // std::copy checks no bounds, so a row may not list more rotations than the item's array holds;
  // the longest lists here have two. An empty list copies nothing and leaves the default rotations
  // in place.
  std::copy(rotations.begin(), rotations.end(), item.rotations);
  item.number = mode;
  return item;
}
// Finds its target by point name, so the name must match the one given to L. Rows for weapons 34
// and 1031 use it with no L before it, to clear what is already on one_hand when the item is put
// down.
SequenceItem Off(const char* point) {
  SequenceItem item = Op(SequenceOp::kUnlink);
  item.name = point;
  return item;
}
// Starts an effect by kind, with up to two text arguments that default to empty. Kind 1 is used
// without arguments, kind 6 with one.
SequenceItem X(int32_t kind, const char* first = "", const char* second = "") {
  SequenceItem item = Op(SequenceOp::kEffect);
  item.number = kind;
  item.first = first;
  item.second = second;
  return item;
}
// Takes no kind or name, so it cannot single out one effect. FadeAttack starts two effects in turn
// and closes with a single one of these.
SequenceItem XEnd() { return Op(SequenceOp::kEffectEnd); }
SequenceItem C(ActorDataCallback callback, int32_t data) {
  SequenceItem item = Op(SequenceOp::kCallback);
  item.callback = callback;
  item.number = data;
  return item;
}
// The data stays 0 and a flag is set instead, because the target differs from attack to attack and
// cannot be a constant in a table that is built once.
SequenceItem CFala() {
  SequenceItem item = C(SpawnFalaCallback, 0);
  item.packTargetCell = true;
  return item;
}
// Needed when one attack launches more than one thing that gives the count back. For attacker 100
// with weapon 57 the count goes from 1 to 2 here, and the two rockets bring it back to 0.
SequenceItem Up() { return Op(SequenceOp::kPendingUp); }
// Ends the rows whose attack is over when the sequence is. Adding it to a row that leaves the
// count to its projectile or effect would take one off twice; leaving it out elsewhere would keep
// the count up.
SequenceItem Down() { return Op(SequenceOp::kPendingDown); }
// Packs the animation and three waits into one item. The rows that use it queue no E of their own,
// only a closing delay and Down.
SequenceItem Bite(const char* kind, const int32_t* d1, const int32_t* d2, const int32_t* d3) {
  SequenceItem item = Op(SequenceOp::kBindingBite);
  item.name = kind;
  item.ticks[0] = T(d1);
  item.ticks[1] = T(d2);
  item.ticks[2] = T(d3);
  return item;
}

// Arguments are taken by value and moved into the row, so the shared kAny can be passed again and
// again: each row gets its own copy.
SequenceRow Row(std::vector<int32_t> attackers, std::vector<int32_t> weapons,
                std::vector<SequenceItem> items) {
  return {std::move(attackers), std::move(weapons), std::move(items)};
}
// The first list is taken by value and extended, so the result is a new list and b is untouched.
// It lets a shared attack body get its closing delay and Down in the table itself.
std::vector<SequenceItem> Join(std::vector<SequenceItem> a, const std::vector<SequenceItem>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const char* const kShort = "short_attack";
const char* const kLong = "long_attack";
// An empty list means no restriction, because Matches accepts every id for it.
const std::vector<int32_t> kAny;

// Attacker 118.
std::vector<SequenceItem> SawAttack() {
  const Offset left = {F(549.0f), F(137.0f), F(0.0f)};
  const Offset right = {F(575.0f), F(112.0f), F(0.0f)};
  // Both saws are started first, with 0 and 1 as the callback data. Then each side strikes in
  // turn: sparks on, event 5, a wait, sparks off. The sparks are therefore visible for delay 4 on
  // the left and delay 6 on the right, and the attack strikes twice.
  return {A(kShort),
          D(&attack_headnail_delay1),
          C(StartSawRotation, 0),
          D(&attack_headnail_delay2),
          C(StartSawRotation, 1),
          D(&attack_headnail_delay3),
          L("pila lewa", kEffectSparks, F(2.0f), left, {Rz(kPiF), Rx(kPiF / 2)}, 2),
          E(5),
          D(&attack_headnail_delay4),
          Off("pila lewa"),
          D(&attack_headnail_delay5),
          L("pila prawa", kEffectSparks, F(2.0f), right, {Rz(kPiF), Rx(kPiF / 2)}, 2),
          E(5),
          D(&attack_headnail_delay6),
          Off("pila prawa")};
}

// Attacker 120: opaque, fades in, strikes, fades out and ends fully transparent.
std::vector<SequenceItem> FadeAttack() {
  // From the strike to the end takes 40 + 80 = 120 ticks. The last intensity is set after XEnd, so
  // the fade has been ended before the final value of 0 is written.
  return {A(kShort), C(SetIntensityCallback, 255),
          X(6, "o"), D(&attack_invisible_delay),
          E(5),      D(40),
          X(6, "i"), D(80),
          XEnd(),    C(SetIntensityCallback, 0)};
}

std::vector<SequenceRow> BuildAttackerSequences() {
  // These offsets hold tunable addresses, while revinsect below is fixed at 320 along x.
  const Offset medusa = {F(&attack_medusa_s_disp_x), F(&attack_medusa_s_disp_y),
                         F(&attack_medusa_s_disp_z)};
  const Offset schizo = {F(&attack_schizo_g_disp_x), F(&attack_schizo_g_disp_y),
                         F(&attack_schizo_g_disp_z)};
  const Offset revinsect = {F(320.0f), F(0.0f), F(0.0f)};
  // Order matters, since the first matching row wins: rows naming a weapon must stand before the
  // kAny row of the same attacker. Attacker 131 gets one row for 1062, another for 1063 and
  // "attack_3" for the rest. Each attacker named in this table also has a row that takes any
  // weapon, here or in the shared last row, so none of them falls through to the weapon table.
  return {
      Row({100}, {56},
          {A(kShort), D(&attack_jetelmer_delay), E(5), D(&attack_jetelmer_scr), E(5), D(30),
           Down()}),
      // Kept: each of the two rockets gives back one.
      Row({100}, {57},
          {A(kLong), D(&attack_jetelmer_delay1), E(1), Up(), D(&attack_jetelmer_delay2), E(2),
           D(30)}),
      Row({101}, {66},
          {A(kShort), D(&garcia_attack_short_delay), D(&garcia_attack_short_delay2), E(5),
           D(&garcia_attack_short_delay3), E(7), D(&sf_delay), Down()}),
      Row({101}, {67},
          {A(kLong), D(&garcia_attack_long_delay1),
           L("chaingun", kEffectChaingun, F(1.0f), kNoOffset, {}), X(1),
           D(&garcia_attack_long_delay2), E(5), D(&garcia_attack_long_delay3), XEnd(),
           Off("chaingun"), D(&sf_delay), Down()}),
      Row({102}, {73},
          {A(kShort), D(&sphinx_attack_short_delay), E(5), D(&sphinx_attack_short_delay2), E(7),
           D(&sf_delay), Down()}),
      Row({105}, {88},
          {Bite(kShort, &attack_cutterpill_short_delay1, &attack_cutterpill_short_delay2,
                &attack_cutterpill_short_delay3),
           D(80), Down()}),
      Row({105}, {89}, {A(kLong), D(&attack_cutterpill_long_start_delay), E(13)}),
      Row({106}, {92}, {A(kShort), D(&rc28_attack_short_delay), E(5), D(&sf_delay), Down()}),
      Row({107}, {90}, {A(kShort), D(&fang_attack_short_delay), E(5), Down()}),
      Row({107}, {91},
          {A(kLong), D(&fang_attack_long_delay1), D(&fang_attack_long_delay2), E(16), D(30)}),
      Row({108}, kAny, {A(kShort), D(&attack_hound_delay), E(5), D(30), Down()}),
      Row({109}, kAny, {A(kShort), D(&attack_siner_delay), E(5), D(30), Down()}),
      Row({110}, {1003}, {A(kLong), D(&attack_smokerider_shot_delay), E(19), D(30)}),
      // Kept: the rocket of the follow-up event 20 gives it back.
      Row({110}, {1004}, {A("ladder_start"), D(&attack_smokerider_shot2_delay), E(21), D(30)}),
      Row({113}, {1005}, {A(kShort), D(&attack_grandma_delay), E(5), D(30), Down()}),
      Row({113}, {1006}, {A(kLong), D(&attack_grandma_delay), E(22), D(30)}),
      Row({114}, kAny, {A(kLong), D(&attack_grandson_delay), E(5), D(30), Down()}),
      Row({115}, kAny, {A(kShort), D(&attack_judge_delay), E(5), D(&attack_judge_delay2), Down()}),
      Row({116}, kAny,
          {A(kShort), D(&attack_judgechild_delay), E(5), D(&attack_judgechild_delay2), Down()}),
      Row({117}, {1015}, {A(kShort), D(&attack_shogoth_tail_delay), E(5), Down()}),
      Row({118}, kAny, Join(SawAttack(), {D(30), Down()})),
      Row({119}, {1021},
          {A(kShort), D(&attack_medusa_s_delay),
           L("paszcza", kEffectGas, F(&attack_medusa_s_scale), medusa, {Rz(kPiF), Rx(kPiF / 2)}),
           E(5), D(&attack_medusa_s_timeout), Off("paszcza"), D(30), Down()}),
      Row({119}, kAny,
          {A(kLong), D(&attack_medusa_l_delay), E(31), D(&attack_medusa_l_delay2), D(20), Down()}),
      Row({120}, kAny, Join(FadeAttack(), {Down()})),
      Row({121}, kAny,
          {A(kLong), D(&attack_paingod_delay), E(30), D(&attack_paingod_delay2), Down()}),
      Row({122}, kAny, {A(kShort), D(&attack_harvester_delay), E(5), D(30), Down()}),
      Row({123}, kAny,
          {A(kShort), D(&attack_sister_delay), E(32), D(&attack_sister_delay2), Down()}),
      Row({124}, {1075}, {A(kLong), D(&attack_fatman_s_delay), E(5), D(30), Down()}),
      Row({124}, kAny,
          {A(kShort), D(&attack_fatman_l_delay),
           L("chaingun", kEffectChaingun, F(0.8f), kNoOffset, {}), E(50),
           D(&attack_rifle_flash_timeout), Off("chaingun"), D(30), Down()}),
      Row({125}, kAny,
          {A(kLong), D(&attack_cripple_delay1),
           L("chaingun1", kEffectChaingun, F(0.8f), kNoOffset, {}), E(11), D(5), Off("chaingun1"),
           D(&attack_cripple_delay2), Down()}),
      Row({126}, kAny,
          {A(kLong), D(&attack_revinsect_delay),
           L("chaingun", kEffectNitro, F(1.0f), revinsect, {Ry(kPiF)}), D(&attack_revinsect_delay2),
           E(24), D(&attack_revinsect_delay3), Off("chaingun"), D(30), Down()}),
      Row({127}, {1071},
          {A(kShort), D(&attack_stinger_s_delay), E(43), D(&attack_stinger_s_delay2), Down()}),
      Row({127}, kAny,
          {A(kLong), D(&attack_stinger_l_delay), E(44), D(&attack_stinger_l_delay2), Down()}),
      Row({128}, kAny,
          {Bite(kLong, &attack_hornet_delay1, &attack_hornet_delay2, &attack_hornet_delay3), D(30),
           Down()}),
      Row({129, 135}, kAny, {A(kShort), D(&attack_lilith_delay), E(5), D(30), Down()}),
      Row({130}, kAny, {A(kShort), D(&attack_needle_delay), E(5), D(30), Down()}),
      Row({131}, {1062}, {A(kShort), D(&attack_guard_1_delay), E(5), D(30), Down()}),
      Row({131}, {1063},
          {A(kLong), D(&attack_guard_2_delay), E(35), D(5), E(36), D(&attack_guard_2_delay2),
           Down()}),
      Row({131}, kAny, {A("attack_3"), D(&attack_guard_3_delay), E(5), D(30), Down()}),
      Row({132}, {1067}, {A(kShort), D(&attack_puppet_s_delay), E(5), D(30), Down()}),
      Row({132}, kAny,
          {A(kLong), D(&attack_puppet_l_delay),
           L("chaingun", kEffectChaingun, F(1.6f), kNoOffset, {}), E(11),
           D(&attack_puppet_l_timeout), Off("chaingun"), D(30), Down()}),
      Row({133}, kAny, {A(kLong), D(&attack_sq_delay), E(27), D(&attack_sq_delay2), Down()}),
      Row({136}, {1077},
          {A(kShort), D(&attack_schizo_t_delay), E(5), D(&attack_schizo_t_delay2), Down()}),
      Row({136}, {1078},
          {A(kLong), D(&attack_schizo_g_delay),
           L("dmuchawa", kEffectGas3, F(&attack_schizo_g_scale), schizo, {Rz(kPiF)}),
           D(&attack_schizo_g_delay2), E(49), D(&attack_schizo_g_delay3), Off("dmuchawa"), Down()}),
      Row({136}, kAny,
          {A("attack_3"), D(&attack_schizo_r_delay),
           L("chaingun", kEffectChaingun, F(1.6f), kNoOffset, {}), E(11),
           D(&attack_schizo_r_delay2), Off("chaingun"), Down()}),
      Row({137}, {1057}, {A(kShort), D(&attack_lucy_s_delay), E(5), D(30), Down()}),
      Row({137}, kAny,
          {A(kLong), D(&attack_lucy_l_delay),
           L("chaingun", kEffectChaingun, F(1.0f), kNoOffset, {}), E(11),
           D(&attack_rifle_flash_timeout), Off("chaingun"), D(20), Down()}),
      Row({138}, kAny,
          {A(kLong), D(&attack_incubus_delay), E(42), D(&attack_incubus_delay2), Down()}),
      Row({139}, {1073}, {A(kShort), D(&attack_messiah_s_delay), E(5), D(30), Down()}),
      Row({139}, kAny, {A(kLong), D(&attack_messiah_l_delay), E(5), D(60), Down()}),
      // A weapon these attackers' rows do not name: the turn and the count, nothing else.
      Row({100, 101, 102, 105, 106, 107, 110, 113, 117}, kAny, {Down()}),
  };
}

// Weapon 86's throw (the molotov for attacker 29, the stone for everyone else) with its event.
std::vector<SequenceRow> ThrowRows(int32_t weapon, int32_t event) {
  // The row for attacker 29 must come first, as the second one accepts everyone. Neither ends in
  // Down, so the thrown projectile gives the count back.
  return {Row({29}, {weapon}, {A("attack_molotov"), D(75), E(event)}),
          Row(kAny, {weapon}, {A("attack_stone"), D(&attack_stone_hit_delay), E(event)})};
}

std::vector<SequenceRow> BuildWeaponSequences() {
  const Offset pistol = {F(&attack_pistol_flash_disp_x), F(&attack_pistol_flash_disp_y),
                         F(&attack_pistol_flash_disp_z)};
  // Used only for attacker 26 with weapon 49: same x and y as pistol, z raised by 10.
  const Offset pistolRaised = {F(&attack_pistol_flash_disp_x), F(&attack_pistol_flash_disp_y),
                               F(&attack_pistol_flash_disp_z, 10.0f)};
  const Offset rifle = {F(&attack_rifle_flash_disp_x), F(&attack_rifle_flash_disp_y),
                        F(&attack_rifle_flash_disp_z)};
  const Offset chaingun = {F(&attack_chaingun_flash_disp_x), F(&attack_chaingun_flash_disp_y),
                           F(&attack_chaingun_flash_disp_z)};
  // Fixed numbers for attacker 26, whose chaingun row also has its own rotations; other attackers
  // use the tunable offset above.
  const Offset chaingun26 = {F(7.0f), F(-21.0f), F(-35.0f)};
  const Offset shotgun = {F(&attack_shotgun_flash_disp_x), F(&attack_shotgun_flash_disp_y),
                          F(&attack_shotgun_flash_disp_z)};
  const Offset nitro = {F(&attack_nitro_x_disp), F(&attack_nitro_y_disp),
                        F(&attack_nitro_start_level)};
  const SequenceAmount pistolScale = F(&attack_pistol_flash_scale);
  // Shared beyond the rifle: the chaingun and shotgun rows use this scale too, so changing its
  // tunable alters the flash of all of them.
  const SequenceAmount rifleScale = F(&attack_rifle_flash_scale);
  // Written out field by field because T takes either a tunable or a constant, not both. The wait
  // is the tunable plus 10, so a life of 50 would give 60.
  const SequenceTicks ionLife = {nullptr, &attack_ion_life, nullptr, 1, 10};
  // For weapons 34 and 1031 these two play one animation with a fixed wait of 50, while everyone
  // else goes through pickup_start and pickup_end.
  const std::vector<int32_t> heroes = {24, 29};

  // Rows tied to certain attackers stand before the kAny row for the same weapon. With weapon
  // 1022, attacker 26 takes the first row and anyone else the second; swapped, the special row
  // would never be found.
  std::vector<SequenceRow> rows = {
      Row(kAny, {33},
          {A("attack_grenade"), D(HeroPlus(&wdelay_grenade, &attack_grenade_start_delay)), E(10)}),
      Row(heroes, {34}, {A("attack_timebomb"), D(50), E(37), Off("one_hand"), Down()}),
      Row(kAny, {34}, {W("pickup_start"), E(37), Off("one_hand"), W("pickup_end"), Down()}),
      Row(kAny, {35},
          {A("attack_grenade"), D(HeroPlus(&wdelay_grenade, &attack_grenade_start_delay)), E(9)}),
      Row(kAny, {40}, {A("attack_knife"), D(&attack_knife_start_delay), E(4)}),
      Row(kAny, {41}, {A("attack_stone"), D(&attack_stone_hit_delay), E(17)}),
      Row(kAny, {42, 47}, {A("attack_axe"), D(&attack_axe_hit_delay), E(5), Down()}),
      Row(kAny, {43},
          {A("attack_butcher"), D(HeroPlus(&wdelay_bayonet, &attack_bayonet_hit_delay)), E(5),
           Down()}),
      Row(kAny, {44, 76},
          {A("attack_baseball"), D(HeroMinus(&attack_baseball_hit_delay, &wdelay_baseball)), E(5),
           Down()}),
      Row(kAny, {45},
          {ASilent("attack_gun"), D(HeroPlus(&wdelay_dartgun, &attack_dartgun_delay)), E(39),
           Down()}),
      Row(kAny, {46}, {A("attack_gun"), D(&attack_flaregun_hit_delay), E(12)}),
      Row(kAny, {48, 70},
          {A("attack_boxing"), D(HeroMinus(&attack_fist_hit_delay, &wdelay_fist)), E(5), Down()}),
      Row({26}, {49},
          {A("attack_gun"), D(HeroPlus(&wdelay_pistol, &attack_dartgun_delay)),
           L("one_hand", kEffectChaingun, pistolScale, pistolRaised, {Rz(-0.2f), kPiFstol}), E(11),
           D(&attack_rifle_flash_timeout), Off("one_hand"), Down()}),
      Row(kAny, {49},
          {A("attack_gun"), D(HeroPlus(&wdelay_pistol, &attack_dartgun_delay)),
           L("one_hand", kEffectChaingun, pistolScale, pistol, {kPiFstol}), E(11),
           D(&attack_rifle_flash_timeout), Off("one_hand"), Down()}),
      Row(kAny, {50},
          {A("attack_gun"), D(&attack_dartgun_delay),
           L("one_hand", kEffectChaingun, pistolScale, pistol, {kPiFstol}, 1,
             &attack_revolver_flash_disp),
           E(11), D(&attack_rifle_flash_timeout), Off("one_hand"), Down()}),
      Row(kAny, {52},
          {A("attack_shocker"), D(HeroPlus(&wdelay_shocker, &attack_shocker_hit_delay)), E(5),
           Down()}),
      Row(kAny, {54}, {A("attack_butcher"), D(&attack_dagger_hit_delay), E(5), Down()}),
      Row(kAny, {55}, {A("attack_shocker"), D(&attack_shocker_hit_delay), E(5), Down()}),
      Row(kAny, {80}, {A("attack_syringe"), D(&attack_matches_delay), E(5), Down()}),
      Row(kAny, {98},
          {A("attack_sniper"), D(HeroPlus(&wdelay_rifle, &attack_rifle_hit_delay)),
           L("two_hands", kEffectChaingun, rifleScale, rifle, {Ry(-0.2f)}), E(11),
           D(&attack_rifle_flash_timeout), Off("two_hands"), Down()}),
      Row({26}, {1022},
          {A("attack_chaingun"), D(&attack_chaingun_hit_delay),
           L("two_hands", kEffectChaingun, rifleScale, chaingun26, {Rz(-0.32f), Ry(-0.2f)}), E(6),
           D(&attack_chaingun_flash_timeout), Off("two_hands"), Down()}),
      Row(kAny, {1022},
          {A("attack_chaingun"), D(&attack_chaingun_hit_delay),
           L("two_hands", kEffectChaingun, rifleScale, chaingun, {Rz(-1.82f), Ry(0.3f)}), E(6),
           D(&attack_chaingun_flash_timeout), Off("two_hands"), Down()}),
      Row(kAny, {1023},
          {A("attack_rifle"), D(HeroPlus(&wdelay_shotgun, &attack_shotgun_hit_delay)),
           L("two_hands", kEffectChaingun, rifleScale, shotgun, {Ry(-0.1f)}), E(11),
           D(&attack_rifle_flash_timeout), Off("two_hands"), Down()}),
      Row(kAny, {1024}, {A("attack_bazooka"), D(&attack_rocketl_shot_delay), E(23)}),
      Row(kAny, {1025},
          {ASilent("attack_flame"), D(&attack_nitro_shot_delay),
           L("two_hands", kEffectNitro, F(1.0f), nitro, {Ry(kPiF - 0.1f)}), E(24),
           D(&attack_nitro_timeout), Off("two_hands"), Down()}),
      Row(kAny, {1026}, {A("attack_flame"), D(&attack_flameth_shot_delay), E(25)}),
      Row(kAny, {1027},
          {A("attack_grenade"), D(HeroPlus(&wdelay_grenade, &attack_grenade_start_delay)), E(40)}),
      Row(kAny, {1028}, {ASilent("attack_bazooka"), D(&attack_napalmth_delay), E(45)}),
      Row(kAny, {1029},
          {A("attack_ionrifle"), D(&attack_ion_shot_delay), E(26), D(ionLife), Down()}),
      Row(heroes, {1031}, {A("attack_timebomb"), D(50), E(5), Off("one_hand"), CFala(), Down()}),
      Row(kAny, {1031},
          {W("pickup_start"), E(5), Off("one_hand"), W("pickup_end"), CFala(), Down()}),
      Row(kAny, {1037},
          {A("attack_blaster"), D(&attack_blaster_delay1), E(28), D(&attack_blaster_delay2), E(5),
           D(&attack_blaster_delay3), Down()}),
      Row(kAny, {1038},
          {A("ude_radio"), D(&attack_ebeam_delay), E(46), D(&attack_ebeam_delay2), E(5), Down()}),
      Row(kAny, {1039},
          {A("ude_radio"), D(&attack_lstrike_delay), E(47), D(&attack_lstrike_delay2), E(5),
           Down()}),
      Row(kAny, {1040}, {A("use_radio"), D(&attack_missile_delay), E(48)}),
  };
  // 1030 and 1032 throw as 86 does, their own event in place of 86's: one projectile.
  for (auto [weapon, event] : {std::pair{86, 18}, std::pair{1030, 34}, std::pair{1032, 33}})
    for (SequenceRow& row : ThrowRows(weapon, event)) rows.push_back(std::move(row));
  // Matches every pair, so it has to stay last: a row pushed after it could not be reached. A
  // weapon with no row of its own gets this rifle attack with event 3.
  rows.push_back(Row(kAny, kAny, {A("attack_rifle"), D(&attack_rifle_hit_delay), E(3), Down()}));
  return rows;
}

// An empty key list accepts any id, so a row whose list is left empty by mistake applies to
// everyone and hides the rows after it.
bool Matches(const std::vector<int32_t>& keys, int32_t nameId) {
  return keys.empty() || std::find(keys.begin(), keys.end(), nameId) != keys.end();
}

}  // namespace

const std::vector<SequenceRow>& AttackerSequences() {
  // Built on the first call and kept until the program ends, so references to its rows stay valid.
  // Initialisation of a local static is thread-safe, and the rows are const from then on.
  static const std::vector<SequenceRow> rows = BuildAttackerSequences();
  return rows;
}

const std::vector<SequenceRow>& WeaponSequences() {
  // Built once in the same way. FindAttackSequence calls back() on it, which needs at least one
  // row; the catch-all row ensures that.
  static const std::vector<SequenceRow> rows = BuildWeaponSequences();
  return rows;
}

// The attacker table is searched in full before the weapon table, so an attacker's own rows
// override the weapon's. Attacker 100 with weapon 33 stops at the bare Down row and never sees the
// grenade row, while attacker 24 with weapon 34 finds nothing in the first table and takes the
// heroes' row from the second. The reference points into a static table, so the caller neither
// owns nor frees it.
const SequenceRow& FindAttackSequence(int32_t attackerNameId, int32_t weaponNameId) {
  for (const SequenceRow& row : AttackerSequences())
    if (Matches(row.attackers, attackerNameId) && Matches(row.weapons, weaponNameId)) return row;
  for (const SequenceRow& row : WeaponSequences())
    if (Matches(row.attackers, attackerNameId) && Matches(row.weapons, weaponNameId)) return row;
  // The last weapon row already matches any pair, so the loop above returns it first. This line
  // gives the function a result on every path, and it names that same row.
  return WeaponSequences().back();
}
