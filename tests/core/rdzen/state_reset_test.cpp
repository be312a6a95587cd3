// The reset registry: each lifetime runs only its own resets, highest layer first and in
// registration order within a layer; the test programs' reset runs them all; descriptions come
// in the same order; there is no limit on the number of registrations.
#include "core/rdzen/state_reset.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Runs() {
  static std::vector<std::string> runs;
  return runs;
}

// Records of this program, registered in this order.
const StateReset coreRecord(ResetLayer::kCore, [] { Runs().push_back("core"); });
const StateReset worldRecord(
    ResetLifetime::kGame, ResetLayer::kWorld, "world", [] { Runs().push_back("world"); },
    [] { return std::string("w"); });
const StateReset scriptedRecord(
    ResetLifetime::kGame, ResetLayer::kScripted, "scripted", [] { Runs().push_back("scripted"); },
    [] { return std::string("s"); });
const StateReset storeRecord(
    ResetLifetime::kGame, ResetLayer::kWorld, "store", [] { Runs().push_back("store"); },
    [] { return std::string("t"); });
const StateReset locationRecord(
    ResetLifetime::kLocation, ResetLayer::kGame, "location", [] { Runs().push_back("location"); },
    [] { return std::string("l"); });
const StateReset turnRecord(
    ResetLifetime::kCombatTurn, ResetLayer::kInterface, "turn", [] { Runs().push_back("turn"); },
    [] { return std::string("c"); });
const StateReset programRecord(ResetLayer::kProgram, [] { Runs().push_back("program"); });

// Far more registrations than any fixed table held.
constexpr int kMany = 400;
int manyRuns = 0;
std::deque<StateReset>& Many() {
  static std::deque<StateReset> many;
  return many;
}
const bool manyRegistered = [] {
  for (int i = 0; i < kMany; ++i) Many().emplace_back(ResetLayer::kData, [] { ++manyRuns; });
  return true;
}();

using Runs_ = std::vector<std::string>;

TEST(StateReset, EachLifetimeRunsOnlyItsOwnResetsInLayerOrder) {
  struct Case {
    ResetLifetime lifetime;
    Runs_ runs;
  } cases[] = {
      {ResetLifetime::kGame, {"scripted", "world", "store"}},
      {ResetLifetime::kLocation, {"location"}},
      {ResetLifetime::kCombatTurn, {"turn"}},
      {ResetLifetime::kProgram, {"program", "core"}},
  };
  for (const Case& c : cases) {
    Runs().clear();
    manyRuns = 0;
    ResetLifetimeState(c.lifetime);
    EXPECT_EQ(Runs(), c.runs) << int(c.lifetime);
    EXPECT_EQ(manyRuns, c.lifetime == ResetLifetime::kProgram ? kMany : 0) << int(c.lifetime);
  }
}

TEST(StateReset, TheTestProgramsResetRunsEveryLifetimeHighestLayerFirst) {
  Runs().clear();
  manyRuns = 0;
  ResetAllSubsystemState();
  EXPECT_EQ(Runs(), (Runs_{"program", "scripted", "world", "store", "location", "turn", "core"}));
  EXPECT_EQ(manyRuns, kMany);
}

TEST(StateReset, DescriptionsComeByRecordInRunOrder) {
  using Records = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(DescribeLifetimeState(ResetLifetime::kGame),
            (Records{{"scripted", "s"}, {"world", "w"}, {"store", "t"}}));
  EXPECT_EQ(DescribeLifetimeState(ResetLifetime::kCombatTurn), (Records{{"turn", "c"}}));
  EXPECT_TRUE(DescribeLifetimeState(ResetLifetime::kProgram).empty());
  // Describing changes nothing.
  Runs().clear();
  DescribeLifetimeState(ResetLifetime::kLocation);
  EXPECT_TRUE(Runs().empty());
}

// A record of a shorter lifetime that a test could not compare is refused at start-up.
TEST(StateResetDeathTest, ALifetimesResetWithoutADescriptionIsABuildFault) {
  EXPECT_DEATH(StateReset(
                   ResetLifetime::kGame, ResetLayer::kGame, "nameless", [] {}, nullptr),
               "needs a name and a description");
  EXPECT_DEATH(StateReset(
                   ResetLifetime::kLocation, ResetLayer::kGame, nullptr, [] {},
                   [] { return std::string(); }),
               "needs a name and a description");
}

}  // namespace
