// What the game calls of the interface's hero statistics screen (the panel in which level-up
// points are distributed). hero_stats_standin.cpp backs it until the interface is built.
#pragma once

#include <cstdint>

class Fighter;

// Opens the panel at (x, y) for the hero, sliding in when slide is non-zero, with the upgrade
// points to distribute (0: only shown).
void OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points);
