// Opening, closing and presenting the display on the platform stand-ins.
#include "renderapi/render_amiga/display.h"

#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/minigl_context.h"
#include "platform/picasso96.h"
#include "renderapi/background_depth.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"

// Opens a MiniGL context or an Intuition window with a Picasso96 bitmap, keeps the handles in
// Display and copies finished frames to the window. OpenDisplay returns no status: a failed
// opening shows as a null Display.window, which PresentFrame tests. Opening overwrites the
// handles, so CloseDisplay has to come between two openings. It also drops the GL libraries, and
// OpenGLLibraries must run again to get them back.
constinit DisplayObjects Display;
constinit MouseScaleRecord DisplayMouseScale = {};
constinit uint8_t HardwareCompositing = 1;
constinit uint8_t LimitedVideoMemory = 1;
constinit uint8_t DisplayScaled = 0;
constinit int32_t DisplayScaleX = 0;
constinit int32_t DisplayScaleY = 0;

namespace {

constexpr uint32_t kInputClasses = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_CLOSEWINDOW |
                                   IDCMP_RAWKEY | IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW |
                                   IDCMP_EXTENDEDMOUSE;
static_assert(kInputClasses == 0x080C0618);
constexpr const char kWindowTitle[] = "Quarnel";
constexpr uint64_t kLargeVideoMemory = 100000000;
constexpr uint32_t kLockMode = 0x10001;

// Each step needs the one before it. A failure leaves timerOpen false, which turns off the delay
// in WaitAfterGLFrame, and CloseDisplay releases whatever was obtained.
void OpenTimer() {
  Display.timerPort = AllocMessagePort();
  if (Display.timerPort == nullptr) return;
  Display.timerRequest = AllocIORequest(Display.timerPort, 40);
  if (Display.timerRequest == nullptr) return;
  Display.timerOpen = OpenDevice("timer.device", UNIT_VBLANK, Display.timerRequest, 0) == 0;
}

void SetDisplayScale(int32_t width, int32_t height) {
  DisplayScaled = (width == kScreenWidth && height == kScreenHeight) ? 0 : 1;
  // The factors are 65536 / 640 and 65536 / 480, so 1280 x 960 gives 131072 on both axes, twice
  // 65536. At 640x480 both stay 0, so DisplayScaled has to be tested before they are used.
  DisplayScaleX = DisplayScaled ? int32_t(width * 102.4) : 0;
  DisplayScaleY = DisplayScaled ? int32_t(height * 136.53334) : 0;
}

// Any display that is not 640x480 scales the mouse (the original skipped displays where only
// one side differed, which put the pointer off on them).
void SetMouseScaleFor(int32_t width, int32_t height) {
  if (width == kScreenWidth && height == kScreenHeight) {
    DisplayMouseScale = {};
    SetMouseScale(0, 0, 0, 0);
    return;
  }
  // The record lists display size and then game size, while the call below pairs game and display
  // per axis. Keep the two orders apart when editing.
  DisplayMouseScale = {width, height, kScreenWidth, kScreenHeight};
  SetMouseScale(kScreenWidth, width, kScreenHeight, height);
}

// Can only lower the flag; ResetDisplay raises it again. A mode without a board number, or a
// failed query, keeps memory marked as limited, as does a total of exactly 100000000 bytes.
void CheckVideoMemory() {
  if (p96GetModeIDAttr(uint32_t(HardwareScreenModeId), P96IDA_BOARDNUMBER) < 0) return;
  uint64_t bytes = 0;
  if (p96GetBoardDataTags(0, P96BD_TOTALMEMORY, &bytes) && bytes > kLargeVideoMemory)
    LimitedVideoMemory = 0;
}

void OpenGLDisplay(int32_t width, int32_t height, uint8_t fullScreen) {
  MglContextSpec request;
  request.width = width;
  request.height = height;
  request.windowed = fullScreen == 0;
  request.modeId = uint32_t(HardwareScreenModeId);
  request.bitsPerPixel = CurrentDescriptor != nullptr ? CurrentDescriptor->bitsPerPixel : 16;
  request.title = kWindowTitle;
  Display.context = mglCreateContext(request);
  // On failure the window and bitmap stay null and the mouse scale keeps its earlier value.
  if (Display.context == nullptr) return;
  CheckVideoMemory();
  mglLockMode(Display.context, kLockMode);
  mglEnableSync(Display.context, 0);
  // This window belongs to the context, which is why CloseDisplay deletes the context and does not
  // close the window itself.
  Display.window = mglGetWindowHandle(Display.context);
  Display.bitMap = p96AllocBitMap(width, height, request.bitsPerPixel, 2, Display.window, 2);
  Display.bitMapHeight = height;
  // GL renders into this bitmap, the same one PresentFrame later blits to the window.
  mglSetBackBuffer(Display.context, Display.bitMap);
  ModifyIDCMP(Display.window, kInputClasses);
  if (fullScreen == 0) SetWindowTitles(Display.window, kWindowTitle);
  SetMouseScaleFor(width, height);
}

void OpenSoftwareDisplay(int32_t width, int32_t height, uint8_t fullScreen) {
  // A GL display opened before (or the one that failed) may have left its scale behind.
  SetMouseScaleFor(width, height);
  // If the screen cannot be opened, the branch below falls back to a titled, movable window even
  // though full screen was asked for.
  if (fullScreen != 0) Display.screen = OpenScreenTags(uint32_t(SoftwareScreenModeId));
  WindowSpec request;
  request.innerWidth = width;
  request.innerHeight = height;
  request.idcmp = kInputClasses;
  if (Display.screen != nullptr) {
    request.customScreen = Display.screen;
    request.borderless = true;
  } else {
    request.title = kWindowTitle;
    request.dragBar = request.closeGadget = request.depthGadget = true;
  }
  Display.window = OpenWindowTags(request);
  if (Display.window == nullptr) return;
  int32_t depth = CurrentDescriptor != nullptr ? CurrentDescriptor->bitsPerPixel : 16;
  // Allocated after the window because the window is passed in as its companion. The 5-6-5 format
  // matches the masks LockFrameBuffer reports for the frame buffer.
  Display.bitMap = p96AllocBitMap(width, height, depth, 2, Display.window, RGBFB_R5G6B5);
  Display.bitMapHeight = height;
}

// Back to no display, no libraries and the flags' initial values. A GL context left open is
// closed the way the video shutdown closes it: no GL pointer may outlive it.
void ResetDisplay() {
  if (Display.context != nullptr) LoadGLFunctions(0);
  CloseDisplay();
  // CloseDisplay leaves bitMapHeight and pointerVisible as they were; the fresh object restores
  // them.
  Display = DisplayObjects();
  DisplayMouseScale = {};
  HardwareCompositing = 1;
  LimitedVideoMemory = 1;
  DisplayScaled = 0;
  DisplayScaleX = DisplayScaleY = 0;
}
const StateReset displayReset(ResetLayer::kRender, ResetDisplay);

void WaitAfterGLFrame() {
  // With vsync off, a short timer delay takes the place of the wait for the vertical blank;
  // without a timer there is no wait at all.
  if (VsyncSetting != 0) {
    WaitTOF();
  } else if (Display.timerOpen) {
    TimerDelay(Display.timerRequest, 0, 1000);
  }
}

}  // namespace

// Handles already held are kept, so calling this again opens only what is absent. A missing MiniGL
// interface raises an error, while a missing Warp3D one is left null.
void OpenGLLibraries() {
  if (Display.miniGLMain == nullptr) {
    if (Display.miniGL == nullptr) Display.miniGL = OpenLibrary("minigl.library", 0);
    Display.miniGLMain = GetInterface(Display.miniGL, "main", 1);
  }
  if (Display.warp3DMain == nullptr) {
    if (Display.warp3D == nullptr) Display.warp3D = OpenLibrary("Warp3D.library", 4);
    Display.warp3DMain = GetInterface(Display.warp3D, "main", 1);
  }
  if (Display.miniGLMain == nullptr) RaiseError("Could not load minigl.library");
}

void OpenDisplay(int32_t width, int32_t height, uint8_t fullScreen, int32_t useGL) {
  ResetDepthLineRebuild();
  OpenTimer();
  SetDisplayScale(width, height);
  if (useGL != 0)
    OpenGLDisplay(width, height, fullScreen);
  else
    OpenSoftwareDisplay(width, height, fullScreen);
  SetGameWindow(Display.window);
  // Probes by compositing the bitmap onto itself, with a zero result meaning that it works. It
  // therefore has to follow the opening, which creates the bitmap.
  HardwareCompositing = CompositeTags(0, Display.bitMap, Display.bitMap, 8) == 0 ? 1 : 0;
}

void CloseDisplay() {
  // The device is closed before its request is freed, and the request before the port it replies
  // to. CloseDevice runs only if opening succeeded.
  if (Display.timerOpen) CloseDevice(Display.timerRequest);
  FreeIORequest(Display.timerRequest);
  FreeMessagePort(Display.timerPort);
  Display.timerOpen = false;
  Display.timerRequest = nullptr;
  Display.timerPort = nullptr;
  SetGameWindow(nullptr);
  if (Display.context != nullptr) {
    mglDeleteContext(Display.context);
    Display.context = nullptr;
  } else {
    // The window goes before the screen, since Intuition cannot close a screen that still has
    // windows on it.
    CloseWindow(Display.window);
    CloseScreen(Display.screen);
  }
  Display.window = nullptr;
  Display.screen = nullptr;
  p96FreeBitMap(Display.bitMap);
  Display.bitMap = nullptr;
  // Interfaces are dropped before the libraries they came from, and after the context that uses
  // them is gone.
  DropInterface(Display.warp3DMain);
  DropInterface(Display.miniGLMain);
  CloseLibrary(Display.warp3D);
  CloseLibrary(Display.miniGL);
  Display.warp3DMain = Display.miniGLMain = nullptr;
  Display.warp3D = Display.miniGL = nullptr;
}

void PresentFrame() {
  Window* window = Display.window;
  if (window == nullptr) return;
  int32_t width = WindowInnerWidth(window), height = WindowInnerHeight(window);
  if (!IsSoftwareRenderer()) {
    // Releases the lock that BeginScene took, before the bitmap is read by the blit.
    mglUnlockDisplay(Display.context);
    WaitAfterGLFrame();
    BltBitMapRastPort(Display.bitMap, 0, 0, window, 0, 0, width, height);
  } else if (VsyncSetting == 0) {
    // With vsync off, the frame goes straight from memory to the window without passing through
    // the bitmap.
    p96WritePixelArray(FrameBuffer, kFrameBufferPitch, window, 0, 0, width, height);
  } else {
    // The slow copy from memory is done before the wait, so that only the quick blit is left after
    // the vertical blank and tearing is less likely.
    p96WritePixelArrayToBitMap(FrameBuffer, kFrameBufferPitch, Display.bitMap, 0, 0,
                               CurrentDescriptor->width, CurrentDescriptor->height);
    WaitTOF();
    BltBitMapRastPort(Display.bitMap, 0, 0, window, 0, 0, width, height);
  }
}
