// The render system's life: the display-mode list, the choice of screen modes, the video
// start with its GL-to-software fallback, and the shutdown at program exit.
#include "renderapi/render_system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "core/startup_globals.h"
#include "platform/intuition.h"
#include "platform/picasso96.h"
#include "platform/warp3d.h"
#include "renderapi/compositor.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/soft_raster.h"
#include "renderapi/texture_slots.h"

constinit SurfaceDescription CurrentSurface = {};
constinit FrameBufferLock GlobalFrameLock = {};
constinit ColourShifts ScreenColourShifts = {};
constinit int32_t ScreenWidth = kScreenWidth;
constinit int32_t ScreenHeight = kScreenHeight;
constinit uint16_t* FrameBuffer = nullptr;
constinit uint16_t* DepthImageBuffer = nullptr;
constinit RendererDescriptor* CurrentDescriptor = nullptr;

namespace {

constexpr const char kDefaultDisplayMissingText[] = "DirectX not detected. Run install program.";

constinit RendererDescriptor* descriptors = nullptr;  // two entries, one heap block
constinit DisplayConfigWriter configWriter = nullptr;
constinit const char* displayMissingText = kDefaultDisplayMissingText;

void InitRendererDescriptors() {
  descriptors = static_cast<RendererDescriptor*>(Sterta::Alloc(2 * sizeof(RendererDescriptor)));
  memset(descriptors, 0, 2 * sizeof(RendererDescriptor));
  RendererDescriptor& software = descriptors[0];
  software = {{}, kScreenWidth, kScreenHeight, 16, 0, 1, 0, nullptr};
  snprintf(software.name, sizeof software.name, "%s", "Software Renderer");
  RendererDescriptor& gl = descriptors[1];
  gl = {{},
        p96GetModeIDAttr(uint32_t(HardwareScreenModeId), P96IDA_WIDTH),
        p96GetModeIDAttr(uint32_t(HardwareScreenModeId), P96IDA_HEIGHT),
        p96GetModeIDAttr(uint32_t(HardwareScreenModeId), P96IDA_DEPTH),
        1,
        1,
        1,
        nullptr};
  snprintf(gl.name, sizeof gl.name, "%s", "MiniGL Renderer");
  if (Display.miniGLMain != nullptr) software.next = &gl;
}

// A display opened in a window takes, where the list has any, only modes that can be shown in
// one: a mode that fills the monitor would make the window cover the whole screen, stretched.
bool WindowModesOnly(const W3DScreenMode* list) {
  if (FullScreenFlag != 0) return false;
  for (const W3DScreenMode* mode = list; mode != nullptr; mode = mode->next)
    if (mode->windowed) return true;
  return false;
}

bool Suits(const W3DScreenMode& mode, bool windowOnly) { return !windowOnly || mode.windowed; }

// A usable hardware mode stays, unless the display needs a window mode and it is none.
bool KeepsHardwareMode(const W3DScreenMode* list, bool windowOnly) {
  if (!IsScreenModeUsable(uint32_t(HardwareScreenModeId))) return false;
  for (const W3DScreenMode* mode = list; mode != nullptr; mode = mode->next)
    if (mode->modeId == uint32_t(HardwareScreenModeId)) return Suits(*mode, windowOnly);
  return false;
}

// The first suitable mode of at least 640x480, else the first suitable one listed.
const W3DScreenMode& FirstSuitableMode(const W3DScreenMode* list, bool windowOnly) {
  const W3DScreenMode* first = nullptr;
  for (const W3DScreenMode* mode = list; mode != nullptr; mode = mode->next) {
    if (!Suits(*mode, windowOnly)) continue;
    if (mode->width >= kScreenWidth && mode->height >= kScreenHeight) return *mode;
    if (first == nullptr) first = mode;
  }
  return *first;
}

// The first Warp3D mode of at least 640x480, else the first one listed. An unknown id other
// than 0 or -1 is replaced too: keeping it would open the GL display on no mode at all.
void ChooseHardwareModeFromWarp3D() {
  W3DScreenMode* list = W3DGetScreenModeList();
  if (list == nullptr) return;
  bool windowOnly = WindowModesOnly(list);
  if (!KeepsHardwareMode(list, windowOnly))
    HardwareScreenModeId = int32_t(FirstSuitableMode(list, windowOnly).modeId);
  W3DFreeScreenModeList(list);
}

void SetFilterSwitches(int32_t bilinear, int32_t mipmap) {
  RenderStates.bilinear = bilinear;
  RenderStates.mipmap = mipmap;
  RenderStates.mipmapTextures = mipmap;
}

void PrepareScreenFormat() {
  SetScreenColourShifts();
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
}

void AllocateFrameBuffer() {
  if (FrameBuffer != nullptr) return;
  // The original left this allocation unchecked; a null frame buffer would be written through.
  // Zeroed, so the first frames shown are black.
  FrameBuffer = static_cast<uint16_t*>(calloc(kFrameBufferBytes, 1));
  if (FrameBuffer == nullptr) RaiseErrorCode(3, "Out of memory for the frame buffer");
}

void FreeBuffers() {
  free(FrameBuffer);
  FrameBuffer = nullptr;
  free(DepthImageBuffer);
  DepthImageBuffer = nullptr;
}

// Steps 4.1 to 4.7 of the video start; any exception means the GL path failed.
void StartGLPath(uint8_t fullScreen) {
  CurrentDescriptor = &descriptors[RendererChoice != 0 ? 1 : 0];
  OpenGLLibraries();
  OpenDisplay(CurrentDescriptor->width, CurrentDescriptor->height, fullScreen, 1);
  if (Display.window == nullptr) RaiseError("initVideo failed.");
  LoadGLFunctions(1);
  SetSoftwareRenderer(0);
  SetFilterSwitches(1, 0);
  PrepareScreenFormat();
  GLFunctionTable.glEnable(kGlTexture2D);
  GLFunctionTable.glEnable(kGlDepthTest);
  AllocateFrameBuffer();
  if (DepthImageBuffer == nullptr) {
    DepthImageBuffer = static_cast<uint16_t*>(calloc(kScreenWidth * kScreenHeight, 2));
    if (DepthImageBuffer == nullptr) RaiseErrorCode(3, "Out of memory for the depth picture");
  }
}

void StartSoftwarePath(uint8_t fullScreen) {
  LoadGLFunctions(0);
  CurrentDescriptor = &descriptors[0];
  OpenDisplay(CurrentDescriptor->width, CurrentDescriptor->height, fullScreen, 0);
  if (Display.window == nullptr) {
    CloseDisplay();
    RaiseError("%s", displayMissingText);
  }
  SetSoftwareRenderer(1);
  PrepareScreenFormat();
  AllocateFrameBuffer();
  SetFilterSwitches(1, 1);
  SetRasterChannelMasks(ScreenPixelFormat.red.mask, ScreenPixelFormat.green.mask,
                        ScreenPixelFormat.blue.mask);
  FreeSoftwareDepthBuffer();
  FrameBufferLock lock;
  int32_t pitch = 0;
  LockFrameBuffer(&lock, &pitch, 1, 0);
  MakeSoftwareDepthBuffer(CurrentSurface.pitch, CurrentSurface.height, true);
}

void FinishVideoStart() {
  RenderStates.softwareBlendCode = 0;
  CreateShadowTexture(ShadowTextureSize() / 2);
  ScreenWidth = kScreenWidth;
  ScreenHeight = kScreenHeight;
  HideSystemPointer();
  InitCompositor();
  RenderStates.blendMode = kBlendOpaque;  // no GL call: the new context starts in its default state
}

// The display files reset the display, the depth buffer and the screen canvas; this one gives
// back the buffers and the mode list (and the batch buffer, which CreateRenderSystem allocates).
void ResetRenderSystem() {
  FreeBuffers();
  FreeBatchVertexBuffer();
  if (descriptors != nullptr) Sterta::Free(descriptors);
  descriptors = nullptr;
  CurrentDescriptor = nullptr;
  CurrentSurface = {};
  GlobalFrameLock = {};
  ScreenColourShifts = {};
  ScreenWidth = kScreenWidth;
  ScreenHeight = kScreenHeight;
  configWriter = nullptr;
  displayMissingText = kDefaultDisplayMissingText;
}
const StateReset renderSystemReset(ResetLayer::kRender, ResetRenderSystem);

}  // namespace

RendererDescriptor* DisplayModeList() { return descriptors; }
void SetDisplayConfigWriter(DisplayConfigWriter writer) { configWriter = writer; }
void SetDisplayMissingText(const char* text) {
  displayMissingText = text != nullptr ? text : kDefaultDisplayMissingText;
}

int32_t IsScreenModeUsable(uint32_t modeId) {
  if (modeId == 0 || modeId == kInvalidModeId) return 0;
  return p96GetModeIDAttr(modeId, P96IDA_WIDTH) != 0 &&
                 p96GetModeIDAttr(modeId, P96IDA_HEIGHT) != 0 &&
                 p96GetModeIDAttr(modeId, P96IDA_DEPTH) != 0
             ? 1
             : 0;
}

void ChooseScreenModes() {
  try {
    OpenGLLibraries();
  } catch (const Exception&) {
    // No GL library: its text is already collected; the video start falls back later.
  }
  if (!IsScreenModeUsable(uint32_t(SoftwareScreenModeId)))
    SoftwareScreenModeId = int32_t(p96BestModeIDTags(kScreenWidth, kScreenHeight, 16));
  if (RendererChoice != 0 && Display.warp3DMain != nullptr) ChooseHardwareModeFromWarp3D();
}

void CreateRenderSystem() {
  if (descriptors != nullptr) Sterta::Free(descriptors);
  InitRendererDescriptors();
  CurrentDescriptor = nullptr;
  AllocBatchVertexBuffer();
  ClearTextureSlots();
  // GL calls made before the first video start reach the no-ops, never a null pointer.
  LoadGLFunctions(kGLLoadFillGaps);
  RegisterMessageProc(RenderMessageProc);
}

void initVideo(uint8_t fullScreen) {
  Display.pointerVisible = true;
  ReleaseTextureUploads();
  if (!IsSoftwareRenderer() && Display.context != nullptr) FreeShadowTextureGL();
  CallMessageProcs(MSG_FRAME, 0);
  LoadGLFunctions(-1);
  ReleaseCompositor();
  LoadGLFunctions(0);
  CloseDisplay();
  bool onGL = false;
  if (RendererChoice != 0) {
    try {
      StartGLPath(fullScreen);
      onGL = true;
    } catch (const Exception&) {
      // The reason stays in the log and the collected text; software from now on.
      CloseDisplay();
      RendererChoice = 0;
    }
  }
  if (!onGL) StartSoftwarePath(fullScreen);
  FinishVideoStart();
}

void ShutdownVideo() {
  if (Display.window != nullptr) {
    FreeAllTextures();
    FreeShadowTexture();
    FreeBatchVertexBuffer();
    SetSoftwareRenderer(0);
    FreeSoftwareDepthBuffer();
    FreeBuffers();
    if (configWriter != nullptr) {
      configWriter("fullscreen", FullScreenFlag);
      configWriter("vsync", uint32_t(VsyncSetting));
    }
    CloseDisplay();
  }
  LoadGLFunctions(0);
  ReleaseCompositor();
}

int32_t RenderMessageProc(int32_t message, int32_t param) {
  if (message != MSG_SHUTDOWN) return 0;
  try {
    ShutdownVideo();
    FreeTextureUploadBuffers();
    FreeBatchVertexBuffer();
    if (descriptors != nullptr) Sterta::Free(descriptors);
    descriptors = nullptr;
    CurrentDescriptor = nullptr;
  } catch (const Exception&) {
    // Whatever failed is collected; the pointer is restored all the same.
  }
  ShowSystemPointer();
  return 0;
}

void HideSystemPointer() {
  if (Display.window == nullptr || !Display.pointerVisible) return;
  SetPointerEmpty(Display.window);
  Display.pointerVisible = false;
}

void ShowSystemPointer() {
  if (Display.window == nullptr || Display.pointerVisible) return;
  ClearPointer(Display.window);
  Display.pointerVisible = true;
}

int32_t IsDisplayOpen() { return Display.window != nullptr ? 1 : 0; }

int32_t ThreadDisplayAvailable() { return 0; }
int32_t ThreadDisplayBegin(int32_t x) { return x; }
int32_t ThreadDisplayEnd(int32_t x) { return x; }
int32_t DebugKeyStubA() { return 0; }
int32_t DebugKeyStubB(int32_t x) { return x; }
int32_t RenderNoOp(int32_t x) { return x; }
