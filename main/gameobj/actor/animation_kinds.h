// Animation kinds: the fixed vocabulary of animation roles ("walk", "death", "attack_gun" ...)
// that each actor state maps to sequence names of the actor's own model, and the per-state
// tables with their weighted idles.
#pragma once

#include <cstdint>

// Kinds run 0..66; 0 is no kind (it plays an idle wherever a kind is played), 14 has no name.
using AnimationKind = int32_t;
constexpr int32_t kAnimationKindCount = 67;
constexpr AnimationKind kKindNone = 0;
constexpr AnimationKind kKindWalk = 2;
constexpr AnimationKind kKindStepping = 3;
constexpr AnimationKind kKindDeath = 23;

constexpr int32_t kActorStateCount = 9;
constexpr int32_t kStateNameSize = 16;  // 15 characters and the terminator
constexpr int32_t kMaxIdleAnimations = 8;

struct AnimationKindName {
  const char* name;
  AnimationKind kind;
};
// The names in the order they are compared.
extern const AnimationKindName kAnimationKindNames[];
extern const int32_t kAnimationKindNameCount;

// The kind of a name, letter case ignored; 0 for any other name (null included).
AnimationKind GetAnimationKind(const char* name);

struct IdleAnimation {
  char name[kStateNameSize];
  int32_t weight;
};

// One actor state's animations: a sequence name per kind (empty: none) and up to 8 idles.
struct StateAnimationTable {
  char names[kAnimationKindCount][kStateNameSize];
  IdleAnimation idles[kMaxIdleAnimations];
  int32_t weightSum;
  int32_t idleCount;
};

// Copies a name into a fixed field: at most size - 1 characters, always terminated; null gives
// an empty field.
void CopyBoundedName(char* field, int32_t size, const char* name);
template <int32_t N>
void CopyBoundedName(char (&field)[N], const char* name) {
  CopyBoundedName(field, N, name);
}
