// The attack pattern and area masks of a weapon class, generated from the compact notation of
// its row in the class table (weapon_class_table.h), so no row carries a hand-written entry
// array. A notation that does not parse, a pattern past kAttackPatternCapacity entries or a
// mask past kAreaMaskCapacity tiles is a broken table: an assertion.
//
// Pattern: tokens separated by blanks, each adding lines (a line is a line start and its
// continuations); the modifiers after a token change the lines that token added.
//   (a,b)             one entry, a line of its own
//   (a,b)..(c,d)      a chained line from (a,b) outward to (c,d), straight or diagonal
//   n4  n8            the four neighbours (1,0) (-1,0) (0,1) (0,-1); then (1,1) (-1,-1) (1,-1)
//                     (-1,1), each a line of its own
//   ring2             the eight cells beside a 2x2 body: (2,0) (2,1) (-1,0) (-1,1) (0,2) (1,2)
//                     (0,-1) (1,-1)
//   lines:N           lines to distance N towards +x, -x, +y, -y
//   lines8:N          the same, then towards (1,1), (1,-1), (-1,1), (-1,-1)
//   fan:N             towards +y, -y, +x, -x: a centre line to distance N, then the lines one
//                     cell to its +1 and to its -1 side from distance 2 to N
//   sq:A..B           for dx from A to B and within it dy from A to B, each a line of its own;
//   sq:A..B/C..D      the same without the cells whose dx and dy both lie in C..D
//   Wk                a wide marker of kind k
// Modifiers: p:a/b/.. the percentages by distance (default 100); m:k the mask of every line,
// m:a/b/.. one mask per line in order; u the cells unchained (each a line of its own).
//
// Masks: "k:" starts mask k; then tiles, in order:
//   (a,b)  (a,b)..(c,d)   a tile; the tiles of a straight or diagonal segment
//   self  3x3  ring8  plus  the attacked tile; the 3x3 block row by row; the block without its
//                     centre; the centre and its four neighbours (-x, +x, -y, +y)
//   cone:D/N/E        rows at distance 0 to N towards D (+x, -x, +y, -y), each from -d to d + E
//                     across
//   row:A/S           (d,0) for d from -40 to 40 without d = S (A x), or (0,d) (A y)
//   diamond:R/S       |dx| <= R, |dy| <= R, |dx| + |dy| <= S, rows from dy = R down, dx rising
#pragma once

#include <vector>

#include "main/weapons/weapon.h"

struct WeaponClassShape {
  std::vector<AttackPatternEntry> pattern;
  std::vector<AreaMaskOffset> masks[kAreaMaskCount];
};

// The shape the two notations describe; `what` names the row in an assertion.
WeaponClassShape BuildWeaponClassShape(const char* pattern, const char* masks, const char* what);
// Replaces the weapon's pattern and masks with the shape's.
void ApplyWeaponClassShape(const WeaponClassShape& shape, Weapon& weapon);
