// The start of the game that a whole-game target's inputs must come back to, and its check:
// the described records of the game, location and combat-turn lifetimes, the shared resources'
// uses with the texture slots taken, and the files the process has open.
#pragma once

#include <string>

// Takes the game's state as its start, what CheckGameStart compares with.
void TakeGameStart();
// A finding (abort) naming what differs from the start.
void CheckGameStart();
// "fuzz: WHAT" on standard error, then abort: the input is a finding.
[[noreturn]] void GameFinding(const std::string& what);
