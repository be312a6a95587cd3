// The program's one source of random numbers, with the C library's rand() contract (each call
// gives 0..RAND_MAX), so that tests can seed it or put a source of their own in its place.
#pragma once

#include <cstdint>

int GameRandom();
// Restarts the built-in generator; the same seed gives the same sequence.
void SeedGameRandom(uint32_t seed);
// A source that replaces the built-in generator; null brings the built-in one back.
using RandomFunction = int (*)();
void SetGameRandomSource(RandomFunction source);

// A second stream for what only the drawing draws (a flame's flicker): however many frames are
// drawn, the main stream, and so a seeded fight, stays the same. Same contract as GameRandom.
int CosmeticRandom();
