// The test programs' entry: every case starts from the state the game has at program start, so
// a test program passes whether its cases run in one process or each in its own (CTest).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "core/rdzen/state_reset.h"

namespace {
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetAllSubsystemState(); }
};

// Under LeakSanitizer: Mesa's drivers are unloaded when the last GL context goes, and the
// blocks their static data still holds would then be reported as leaks of unknown code. Loaded
// here never to be unloaded, those blocks stay reachable, so only our own leaks are reported.
// The GL and EGL dispatch libraries too: unloaded after a video restart, their thread-local
// storage stays listed and LeakSanitizer's scan of it crashes.
void KeepGraphicsDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  for (const char* library : {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(library, RTLD_LAZY | RTLD_NODELETE);
#endif
}
}  // namespace

int main(int argc, char** argv) {
  KeepGraphicsDriversLoaded();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return RUN_ALL_TESTS();
}
