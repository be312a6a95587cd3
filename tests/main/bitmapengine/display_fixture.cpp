/*
 * Opens a display on the chosen renderer for a test case, reads its frame back as 16-bit pixels
 * and saves such frames as bitmaps. SetUp resets the globals before Start, and TearDown sends the
 * shutdown message.
 */
#include "tests/main/bitmapengine/display_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/stream.h"
#include "core/startup_globals.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

bool GLPathStarted() { return IsDisplayOpen() && !IsSoftwareRenderer(); }

// Only the exact value 1 allows it; unset, empty or "true" does not.
bool NoGLAllowed() {
  const char* allow = getenv("QUARNEL_ALLOW_NO_GL");
  return allow != nullptr && strcmp(allow, "1") == 0;
}

std::string GLFailure() { return KernelErrorText; }

// The final 0 keeps a video driver already set in the environment.
void DisplayTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  FullScreenFlag = 0;
  RenderStates = RenderStateCache{};
}

void DisplayTest::TearDown() { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }

void DisplayTest::Start(int32_t renderer) {
  RendererChoice = renderer;
  ChooseScreenModes();
  CreateRenderSystem();
  initVideo(0);
}

// The software branch copies 640 * 480 * 2 = 614,400 bytes in one block, so it relies on rows
// without padding.
std::vector<uint16_t> DisplayTest::Shown() {
  std::vector<uint16_t> pixels(size_t(kScreenWidth) * kScreenHeight);
  if (IsSoftwareRenderer())
    memcpy(pixels.data(), FrameBuffer, pixels.size() * 2);
  else
    GrabScreen(pixels.data());
  return pixels;
}

void WriteTestPicture(const std::string& name, const std::vector<uint16_t>& pixels, int32_t width,
                      int32_t height) {
  // Two bytes a pixel: red in bits 11-15, green in 5-10, blue in 0-4.
  KanwaPixelFormat format{};
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(const_cast<uint16_t*>(pixels.data()), width, height, width * 2, format);
  const std::filesystem::path folder =
      std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "test-pictures";
  std::filesystem::create_directories(folder);
  DStream out;
  out.Open((folder / (name + ".bmp")).string().c_str(), 'c', 1);
  SaveKanwaAsBmp(out, canvas);
  out.Close();
}
