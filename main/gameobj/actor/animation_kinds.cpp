/*
 * Maps animation role names to their numeric kinds by a top-down scan of one constant table, and
 * copies sequence names into fixed-size fields cut to length, with no state kept between calls.
 */
#include "main/gameobj/actor/animation_kinds.h"

#include <strings.h>

#include <cstring>
#include <iterator>

// Each number is written out beside its name, so reordering rows changes no kind. The highest, 66,
// is the last index of a 67-entry names table. stair_down and stair_up share 13, so a kind cannot
// be turned back into one name.
const AnimationKindName kAnimationKindNames[] = {
    {"death", 23},
    {"push_start", 6},
    {"push_end", 8},
    {"push_walk", 7},
    {"walk", 2},
    {"stepping", 3},
    {"run", 4},
    {"ladder_start", 9},
    {"ladder_end", 11},
    {"ladder_walk", 10},
    {"strafe", 12},
    {"stair_down", 13},
    {"stair_up", 13},
    {"walk_footbridge", 15},
    {"jump_start", 16},
    {"jump_end", 17},
    {"jump_hang", 18},
    {"crouch", 19},
    {"defend", 5},
    {"defend_start", 65},
    {"defend_end", 66},
    {"scary", 20},
    {"dodge", 21},
    {"hit", 22},
    {"delirium", 24},
    {"delirium_up", 25},
    {"hide", 26},
    {"hide_back", 27},
    {"take_out", 28},
    {"pickup_start", 29},
    {"pickup_end", 30},
    {"pickup_wait", 31},
    {"use_aid", 32},
    {"use_medicine", 33},
    {"use_radio", 34},
    {"kneel_down", 35},
    {"kneel_idle", 36},
    {"kneel_up", 37},
    {"attack_axe", 38},
    {"attack_baseball", 39},
    {"attack_boxing", 40},
    {"attack_knife", 41},
    {"attack_butcher", 42},
    {"attack_dynamit", 43},
    {"attack_fireworks", 44},
    {"attack_grenade", 45},
    {"attack_bazooka", 46},
    {"attack_flame", 47},
    {"attack_machinegun", 48},
    {"attack_rifle", 49},
    {"attack_sniper", 50},
    {"attack_molotov", 51},
    {"attack_gun", 52},
    {"attack_shocker", 53},
    {"attack_stone", 54},
    {"attack_syringe", 55},
    {"attack_sabre", 56},
    {"attack_timebomb", 57},
    {"attack_chaingun", 58},
    {"attack_blaster", 59},
    {"attack_ionrifle", 60},
    {"short_attack", 61},
    {"long_attack", 62},
    {"attack_3", 63},
    {"ponton_out", 64},
    {"appearEnd", 1},
};
// Counted here because the header declares the array without a bound, and std::size needs one.
const int32_t kAnimationKindNameCount = int32_t(std::size(kAnimationKindNames));

// Whole names must match: "WALK" gives 2, while "walk_fast" gives 0.
AnimationKind GetAnimationKind(const char* name) {
  if (name == nullptr) return kKindNone;
  for (const AnimationKindName& entry : kAnimationKindNames)
    if (strcasecmp(entry.name, name) == 0) return entry.kind;
  return kKindNone;
}

// With size 16, strnlen stops at 15, so a 20-character name keeps 15 and the terminator lands at
// index 15. Bytes after the terminator keep their old contents.
void CopyBoundedName(char* field, int32_t size, const char* name) {
  // A field without room for a terminator is left alone; size - 1 would otherwise become a huge
  // unsigned bound.
  if (size <= 0) return;
  size_t length = name != nullptr ? strnlen(name, size_t(size - 1)) : 0;
  if (length > 0) memcpy(field, name, length);
  field[length] = '\0';
}
