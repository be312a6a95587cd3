#include "main/main_loop.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/debug_flags.h"
#include "core/input.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "core/ut/game_log.h"
#include "core/ut/rate_counter.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprites.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/config_reader.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "main/main_loop_commands.h"
#include "main/sound/objects/sound.h"
#include "main/startup_data.h"
#include "main/user_settings.h"
#include "main/utility/console/console.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/render_system.h"

constinit MainLoopState LoopState = {};
constinit int32_t ModeRequest = kNoModeRequest;
constinit uint32_t QuitRequested = 0;
constinit float LogicRateF = kDefaultLogicRate;
constinit float InterpolationFraction = 0.0f;
constinit RendererDescriptor* ActiveDisplayMode = nullptr;

namespace {

constexpr int32_t kEventCapacity = 1000;
constexpr int32_t kShadowTextureSize = 256;

// Its address matches no entry and is not null, so the first ApplyVideoMode always acts.
constinit RendererDescriptor noDisplayModeYet = {};
RendererDescriptor* const kNoDisplayModeYet = &noDisplayModeYet;

struct ModeSteps {
  int32_t mode;
  void (*logic)();
  void (*draw)();
  bool drawsIntoLockedFrame;  // inventory and credits, at background zoom 1.0
  // The mode's drawing covers the whole screen (the level's background). Otherwise each frame
  // starts cleared, so nothing of an earlier frame (the console's letters) stays behind: the
  // back picture keeps what was drawn before, or on GL what a frame before that left.
  bool drawsWholeScreen;
};

// The screens of the other modes are the interface's, drawn by stand-ins until it is built.
constexpr ModeSteps kModeSteps[] = {
    {MODE_LEVEL, LevelLogicStep, LevelRenderStep, false, true},
    {MODE_INVENTORY, [] { Gui().InventoryUpdate(); }, [] { Gui().InventoryDraw(); }, true, false},
    {MODE_MENU, [] { Gui().MainMenuUpdate(); }, [] { Gui().MainMenuDraw(); }, false, false},
    {MODE_DEMO_END, [] { Gui().DemoEndUpdate(); }, [] { Gui().DemoEndRender(); }, false, false},
    {MODE_CREDITS, [] { Gui().CreditsUpdate(); }, [] { Gui().CreditsDraw(); }, true, false},
};

const ModeSteps* StepsOf(int32_t mode) {
  for (const ModeSteps& steps : kModeSteps)
    if (steps.mode == mode) return &steps;
  return nullptr;
}

DebugConsole& Console() { return *TheConsole; }
bool ConsoleShown() { return Console().visible != 0; }

void RestartClock() {
  GameClock.ClockRestartRequested = 0;
  InitInputTimer(kEventCapacity, double(LogicRateF));
  LoopState.clockStart = GetTimeSeconds();
}

float ComputeInterpolationFraction() {
  if (ConsoleShown()) return 1.0f;
  if (LogicRateF == 0.0f) return 0.0f;
  double ticks = (GetTimeSeconds() - LoopState.clockStart) * double(LogicRateF);
  return float(std::fmod(ticks, 1.0));
}

void StopRecording() {
  LoopState.recording = 0;
  LoopState.screenshotRequest = 0;
  LogicRateF = kDefaultLogicRate;
  GameClock.ClockRestartRequested = 1;
}

// Recording stops on F7 in every mode: without it a release run could not end a recording
// that fills the disk and holds the logic at one tick per frame.
void HandleLoopKeys() {
  if (DebugMode && KeyDown(kKeyCtrl) && KeyPressed(kKeyZ)) TextureManagerCleanup();
  if (LoopState.recording && KeyPressed(kKeyF7)) StopRecording();
  if (KeyPressed(kKeyF8) || KeyPressed(kKeyPrintScreen)) {
    LoopState.screenshotRequest = 1;
    if (KeyDown(kKeyCtrl)) {
      LoopState.recording = 1;
      LogicRateF = 0.0f;
      GameClock.ClockRestartRequested = 1;
    }
  }
}

void UpdateAllSounds() {
  Sound().UpdateSounds();
  ForEachWorldObject([](GameObject& object) { object.UpdateSounds(); });
}

void DrawModeIntoLockedFrame(const ModeSteps& steps) {
  FrameBufferLock lock;
  int32_t pitch = 0;
  if (!LockFrameBuffer(&lock, &pitch, 1, 0)) return;
  BackgroundEngineSetZoom(1.0f, false);
  steps.draw();
  UnlockFrameBuffer(&lock);
  BackgroundEngineSetZoom(LevelZoomValue(), true);
}

void DrawConsole() {
  FrameBufferLock lock;
  int32_t pitch = 0;
  if (!LockFrameBuffer(&lock, &pitch, 1, 0)) return;
  Console().Draw(GetScreenCanvas());
  UnlockFrameBuffer(&lock);
}

void ReloadGraphicsForNewMode() {
  if (!ConvertCommonSpriteData("dat\\Common\\sprite.kdt", "dat\\Common\\sprite.dat",
                               "dat\\Common\\Gfx"))
    RaiseError("Unable to load/convert sprite data");
  ReloadAllSprites();
  ReloadLocationGraphics();
  ReloadAllSprites();
  ForEachWorldObject([](GameObject& object) { object.ReloadGraphics(); });
}

// One node per entry of the command table, registered in table order. The table is
// constant-initialised, so this unit's initialiser may read it whatever the order of units.
template <size_t... I>
std::array<ConsoleCommand, sizeof...(I)> MakeLoopCommandNodes(std::index_sequence<I...>) {
  return {ConsoleCommand(kLoopCommands[I].name, kLoopCommands[I].handler)...};
}
std::array<ConsoleCommand, kLoopCommandCount> loopCommandNodes =
    MakeLoopCommandNodes(std::make_index_sequence<kLoopCommandCount>());

// Everything the loop keeps between passes, back to its state at program start. The counts it
// keeps for the game are the game clock's (game_clock.h), which resets them.
void ResetMainLoop() {
  LoopState = MainLoopState{};
  ModeRequest = kNoModeRequest;
  QuitRequested = 0;
  LogicRateF = kDefaultLogicRate;
  InterpolationFraction = 0.0f;
  ActiveDisplayMode = nullptr;
  ShadowsAvailable = 0;
}
const StateReset mainLoopReset(ResetLayer::kProgram, ResetMainLoop);

}  // namespace

void PushGameMode(int32_t mode) { ModeRequest = mode; }
void PopGameMode() { ModeRequest = kPopModeRequest; }

void ApplyModeRequest() {
  int32_t request = ModeRequest;
  ModeRequest = kNoModeRequest;
  if (request == kNoModeRequest) return;
  if (request == kPopModeRequest) {
    if (LoopState.stackCount > 0) LoopState.currentMode = LoopState.stack[--LoopState.stackCount];
    return;
  }
  if (LoopState.stackCount >= kModeStackCapacity) return;
  LoopState.stack[LoopState.stackCount++] = LoopState.currentMode;
  LoopState.currentMode = request;
}

void LogicStep() {
  if (DebugMode && KeyPressed(kKeyF12)) {
    LoopState.fullScreen = LoopState.fullScreen ? 0 : 1;
    ActiveDisplayMode = nullptr;
    return;
  }
  Console().HandleInput();
  GameClock.AnimationsPaused = ConsoleShown() ? 1 : 0;
  if (!ConsoleShown()) {
    const ModeSteps* steps = StepsOf(LoopState.currentMode);
    if (steps != nullptr) steps->logic();
  }
  if (!GameClock.ClockRestartRequested) HandleLoopKeys();
  UpdateAllSounds();
}

void RenderStep() {
  const ModeSteps* steps = StepsOf(LoopState.currentMode);
  if (steps == nullptr || !steps->drawsWholeScreen) ClearScreenAndDepth(0);
  if (steps != nullptr) {
    if (steps->drawsIntoLockedFrame)
      DrawModeIntoLockedFrame(*steps);
    else
      steps->draw();
  }
  DrawConsole();
  TakeScreenshotIfRequested();
  ++GameClock.RenderedFrameCount;
  GameClock.FrameRateCounter.Tick();
  PresentFrame();
}

void MainLoop() {
  GameLogPrintf("Main loop started");
  ShadowsAvailable = CreateShadowTexture(kShadowTextureSize) ? 1 : 0;
  GameClock.ClockRestartRequested = 1;
  bool tickRun = false;
  while (!QuitRequested) {
    // Between frames: a text table the console asked for replaces the one the frame drew with.
    ApplyPendingTextReload();
    ApplyVideoMode(1, LoopState.fullScreen);
    ApplyModeRequest();
    if (GameClock.ClockRestartRequested) RestartClock();
    if (PollInputFrame() == 0) {
      tickRun = true;
      if (GameClock.ClockRestartRequested) continue;
      GameClock.ScriptCallsThisTick = 0;
      ++GameClock.LogicTickCount;
      LogicStep();
      continue;
    }
    if (!tickRun) continue;  // no frame before the first tick
    if (GameClock.ClockRestartRequested) continue;
    InterpolationFraction = ComputeInterpolationFraction();
    if (IsDisplayOpen()) RenderStep();
  }
}

void ApplyVideoMode(int32_t reload, uint8_t fullScreen) {
  if (CurrentDescriptor == ActiveDisplayMode) return;
  if (CurrentDescriptor == nullptr) {
    initVideo(FullScreenFlag);
    if (FullScreenFlag == 0) CallMessageProcs(MSG_FRAME, 0);
  } else {
    FullScreenFlag = CurrentDescriptor->windowCapable ? fullScreen : 1;
    ActiveDisplayMode = CurrentDescriptor;
    GameClock.ClockRestartRequested = 1;
    CallMessageProcs(MSG_FRAME, 0);
  }
  if (reload) ReloadGraphicsForNewMode();
  ShadowsAvailable = ShadowTextureExists() ? 1 : 0;
}

void InitGameState() {
  LoopState.viewX = 0;
  LoopState.viewY = 0;
  LoopState.viewWidth = kScreenWidth;
  LoopState.viewHeight = kScreenHeight;
  ActiveDisplayMode = kNoDisplayModeYet;
  ConfigReader reader(kConfigKeyPath);
  uint8_t record[132] = {};
  reader.GetBinary("rmode", record, sizeof record);
  CurrentDescriptor = nullptr;
  ApplyVideoMode(0, FullScreenFlag);
  LoopState.fullScreen = FullScreenFlag;
}

void SaveRenderMode() {
  // Name, size, depth and window capability of the mode, the full-screen flag and the view.
  struct {
    char name[84];
    int32_t width, height, depth, windowCapable;
    int32_t fullScreen;
    int32_t view[4];
    int32_t reserved[3];
  } record = {};
  static_assert(sizeof record == 132);
  if (ActiveDisplayMode != nullptr && ActiveDisplayMode != kNoDisplayModeYet) {
    snprintf(record.name, sizeof record.name, "%s", ActiveDisplayMode->name);
    record.width = ActiveDisplayMode->width;
    record.height = ActiveDisplayMode->height;
    record.depth = ActiveDisplayMode->bitsPerPixel;
    record.windowCapable = ActiveDisplayMode->windowCapable;
  }
  record.fullScreen = LoopState.fullScreen;
  record.view[0] = LoopState.viewX;
  record.view[1] = LoopState.viewY;
  record.view[2] = LoopState.viewWidth;
  record.view[3] = LoopState.viewHeight;
  ConfigReader reader(kConfigKeyPath);
  reader.PutBinary("rmode", &record, sizeof record);
}
