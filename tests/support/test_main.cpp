// The test programs' entry: every case starts from the state the game has at program start, so
// a test program passes whether its cases run in one process or each in its own (CTest).
#include <gtest/gtest.h>

#include "core/rdzen/state_reset.h"
#include "platform/sanitizer_program.h"

namespace {
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetAllSubsystemState(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return RUN_ALL_TESTS();
}
