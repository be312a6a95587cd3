// The one angle fold: the signed shortest turn between headings, whole turns folded away, a half
// turn keeping the difference's sign, and the angle between them.
#include "core/angles.h"

#include <gtest/gtest.h>

namespace {

TEST(Angles, ShortestTurnFoldsWholeTurnsAndKeepsTheSignOfAHalfTurn) {
  struct Case {
    double from, to, turn;
  };
  const Case cases[] = {
      {0.0, 1.0, 1.0},
      {1.0, 0.0, -1.0},
      {3.0, -3.0, 2 * kPi - 6.0},     // across the half turn: forwards
      {-3.0, 3.0, 6.0 - 2 * kPi},     // and back
      {0.0, kPi, kPi},                // a half turn either way keeps its sign
      {0.0, -kPi, -kPi},              //
      {0.5, 0.5 + 2 * kPi, 0.0},      // a whole turn is none
      {0.5, 0.25 - 6 * kPi, -0.25},   // three whole turns back, and a bit
      {-kPi + 0.1, kPi - 0.1, -0.2},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    EXPECT_NEAR(ShortestTurn(c.from, c.to), c.turn, 1e-12);
    EXPECT_NEAR(AngleBetween(c.from, c.to), std::fabs(c.turn), 1e-12);
    EXPECT_NEAR(ShortestTurn(float(c.from), float(c.to)), float(c.turn), 2e-6f);
  }
  // Exactly: the fold is exact where the difference is.
  EXPECT_EQ(ShortestTurn(kPiF, -kPiF), 0.0f);  // a whole turn
  EXPECT_EQ(ShortestTurn(0.0f, -kPiF), -kPiF);
  EXPECT_EQ(AngleBetween(-kPi, kPi), 0.0);
}

}  // namespace
