// Fighters for tests. TestHero answers as a hero does (type code 6, IsHero 1, never fixed), so
// tests can build a party before the hero class exists. Header only: the test programs that
// use it link the game.
#pragma once

#include "main/gameobj/actor/fighter.h"

class TestHero : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t GetTypeCode() override { return kTypeHero; }
  int32_t IsHero() override { return 1; }
  int32_t IsFixed() override { return 0; }
};
