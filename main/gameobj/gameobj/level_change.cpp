#include "main/gameobj/gameobj/level_change.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/input.h"
#include "core/ozz_amiga/port.h"
#include "core/random_source.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/startup_globals.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/screen_transitions.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/loading_screen.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/open_script.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"
#include "renderapi/render_system.h"
#include "renderapi/scene_lights.h"

constinit uint32_t LevelChangeCount = 0;

namespace {

constexpr int32_t kInputEvents = 1000;  // the main loop's queue
constexpr double kTransitionRate = 30.0;
constexpr int32_t kGreyFadeTicks = 5;
constexpr size_t kLocationNameLimit = 64;  // names this long or longer are refused
constexpr size_t kRememberedNameLimit = 99;
constexpr int32_t kPreloadLineLength = 1024;
constexpr int32_t kMeltWidthStep = 16;
constexpr int32_t kMeltNarrowest = 4;
constexpr int32_t kMeltMusicSlot = 3;
constexpr int32_t kMeltMusicFade = 30;
constexpr int32_t kFadeOutShortest = 3;
constexpr const char* kCombatEffects[] = {"molotov", "flame2", "explosion1", "chaingun"};

// Without a display there is no screen to clear (a level loaded headless).
void ClearToBlack() {
  if (IsDisplayOpen()) ClearScreen(0);
}

constexpr LevelTransitionCalls kRealTransitions = {
    AllocScreenFxBuffers, FreeScreenFxBuffers, ScreenFxPicture,    CaptureScreen,
    CaptureScreenGrey,    CaptureScreenTinted, FillScreenFxBuffer, BlendScreenFxToScreen,
    ClearToBlack,         PresentFrame};

struct LevelChangeState {
  LevelTransitionCalls calls = kRealTransitions;
  // Set once the old picture's grey copy is in picture 1 (or black stands in for it).
  bool oldPictureReady = false;
};
constinit LevelChangeState Change;

const StateReset levelChangeReset(ResetLayer::kGame, [] {
  Change = LevelChangeState();
  LevelChangeCount = 0;
});

const LevelTransitionCalls& Fx() { return Change.calls; }

bool HasCombatMark(const char* name) { return name != nullptr && strstr(name, "__") != nullptr; }

// Names reach paths of the data tree: nothing that leaves it or overflows a location field.
bool IsAcceptableLocationName(const char* name) {
  size_t length = strnlen(name, kLocationNameLimit);
  if (length >= kLocationNameLimit) return false;
  return strstr(name, "..") == nullptr && strpbrk(name, "/\\:") == nullptr;
}

[[noreturn]] void LocationFailure() { RaiseError("Unable to load/convert sprite data."); }

// The location's own data file, named as the change opens it.
std::string LocationDataPath(const char* name) {
  char path[300];
  snprintf(path, sizeof path, "dat\\%s\\other.dat", name);
  return path;
}

// Runs `ticks` logic ticks at 30 a second; between them each frame is drawn with the ticks
// left and presented, and the sound advances.
template <class Draw>
void TimedFrames(int32_t ticks, Draw draw) {
  InitInputTimer(kInputEvents, kTransitionRate);
  for (int32_t left = ticks; left > 0;) {
    if (PollInputFrame() == 0) {
      --left;
      continue;
    }
    draw(left);
    Fx().present();
    Sound().UpdateSounds();
  }
}

// Weight of the first picture out of 256 with `left` of `total` ticks to go.
int32_t Weight(int32_t left, int32_t total) {
  return total > 0 ? int32_t(int64_t(left) * 256 / total) : 0;
}

void PlainOut() {
  for (int i = 0; i < 2; ++i) {
    Fx().clearScreen();
    Fx().present();
  }
}

// The location once more, then its colour picture fading to grey over 5 ticks.
void GreyFadeOut() {
  LevelRenderStep();
  Fx().allocBuffers();
  Fx().captureGrey(0);
  Change.oldPictureReady = true;
  TimedFrames(kGreyFadeTicks, [](int32_t left) { Fx().blend(0, Weight(left, kGreyFadeTicks)); });
  Fx().blend(0, 0);
  Fx().present();
}

// The rows of the melt: both edges of a row's black gap, and the steps the row waits.
struct MeltRow {
  int32_t left, right, delay;
};

void StepMeltRow(MeltRow& row) {
  if (row.delay > 0) {
    --row.delay;
    return;
  }
  row.left -= row.left <= 63 ? 128 : row.left <= 255 ? 64 : row.left <= 303 ? 32 : 16;
  row.right += row.right > 576 ? 128 : row.right > 384 ? 64 : row.right > 336 ? 32 : 16;
}

// The captured picture (0) resampled to `width` pixels centred in each row, with the row's gap
// black, into picture 2, which the blend then shows whole.
void DrawMeltFrame(const MeltRow* rows, int32_t width) {
  const uint16_t* source = Fx().picture(0);
  uint16_t* target = Fx().picture(2);
  if (source == nullptr || target == nullptr) return;
  int32_t offset = (kScreenFxWidth - width) / 2;
  for (int32_t y = 0; y < kScreenFxHeight; ++y) {
    const uint16_t* from = source + y * kScreenFxWidth;
    uint16_t* to = target + y * kScreenFxWidth;
    int32_t showLeft = rows[y].left > 1 ? std::min(rows[y].left, kScreenFxWidth) : 0;
    int32_t showRight =
        rows[y].right < kScreenFxWidth ? std::max(rows[y].right, 0) : kScreenFxWidth;
    for (int32_t x = 0; x < kScreenFxWidth; ++x) {
      bool shown = x < showLeft || x >= showRight;
      int32_t column = x - offset;
      bool inside = column >= 0 && column < width;
      to[x] = shown && inside ? from[int64_t(column) * kScreenFxWidth / width] : 0;
    }
  }
  Fx().blend(2, 256);
}

// Leaving an ordinary location for a combat one: the picture narrows tick by tick, and after
// kMeltShrinkTicks every row opens a black gap that widens for kMeltGapSteps steps.
void MeltOut() {
  LevelRenderStep();
  Fx().allocBuffers();
  Fx().capture();
  Sound().Play(TheMusicPlayer, kMeltMusicSlot, "screenoff4", 0);
  Sound().SelectSlot(TheMusicPlayer, kMeltMusicSlot, kMeltMusicFade);
  std::vector<MeltRow> rows(kScreenFxHeight);
  for (MeltRow& row : rows) {
    row.left = row.right = (77 + GameRandom() % 8) * 4;
    row.delay = GameRandom() % 2;
  }
  int32_t width = kScreenFxWidth - kMeltWidthStep;
  int32_t ticks = 0;
  InitInputTimer(kInputEvents, kTransitionRate);
  while (ticks < kMeltShrinkTicks + kMeltGapSteps) {
    if (PollInputFrame() != 0) {
      DrawMeltFrame(rows.data(), width);
      Fx().present();
      Sound().UpdateSounds();
      continue;
    }
    ++ticks;
    width = std::max(width - kMeltWidthStep, kMeltNarrowest);
    if (ticks > kMeltShrinkTicks)
      for (MeltRow& row : rows) StepMeltRow(row);
  }
  DrawMeltFrame(rows.data(), width);
  Fx().present();
}

// Kind 0, 1 or 2 of the transition, after playing the transition out.
int32_t TransitionOut(const char* name) {
  bool toCombat = HasCombatMark(name);
  bool fromCombat = HasCombatMark(CurrentLocationName);
  bool fromNowhere = CurrentLocationName[0] == '\0';
  if (name == nullptr || (!toCombat && !fromCombat) || (toCombat && fromCombat)) {
    PlainOut();
    return 0;
  }
  if (!toCombat) {
    if (LocationLoaded)
      GreyFadeOut();
    else
      PlainOut();
    return 2;
  }
  if (!fromNowhere) {
    MeltOut();
    return 0;
  }
  if (!LocationLoaded) {
    PlainOut();
    return 0;
  }
  GreyFadeOut();
  return 1;
}

// The old picture's grey copy, or black when the transition out captured none.
void EnsureOldPicture() {
  if (Change.oldPictureReady && Fx().picture(1) != nullptr) return;
  if (Fx().picture(1) == nullptr) Fx().allocBuffers();
  Fx().fill(1, 0);
  Change.oldPictureReady = true;
}

void SettleNewLocation() {
  LevelLogicStep();
  LevelLogicStep();
}

// From the grey old picture (1) to the new one (2) over "flash2" ticks.
void FadeInFromCombat() {
  EnsureOldPicture();
  SettleNewLocation();
  LevelRenderStep();
  Fx().captureGrey(2);
  int32_t ticks = flash2 != 0 ? flash2 : 20;
  TimedFrames(ticks, [ticks](int32_t left) { Fx().blend(1, Weight(left, ticks)); });
  Fx().blend(1, 0);
  Fx().present();
}

// The grey old picture (1) to white (2), then white (2) to the new picture (3).
void WhiteFlashIn() {
  EnsureOldPicture();
  SettleNewLocation();
  LevelRenderStep();
  Fx().captureGrey(1);
  Fx().fill(2, -1);
  int32_t first = flash0 != 0 ? flash0 : 3;
  int32_t second = flash1 != 0 ? flash1 : 10;
  TimedFrames(first, [first](int32_t left) { Fx().blend(1, Weight(left, first)); });
  TimedFrames(second, [second](int32_t left) { Fx().blend(2, Weight(left, second)); });
  Fx().blend(2, 0);
  Fx().present();
}

void TransitionIn(int32_t kind) {
  if (kind == 1) return WhiteFlashIn();
  if (kind == 2) return FadeInFromCombat();
  SettleNewLocation();
}

void RemoveKilledObjects() {
  ForEachWorldObject([](GameObject& object) { object.ForgetKilledObjects(); });
  std::vector<GameObject*> marked;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    if (object->to_kill != 0) marked.push_back(object);
  for (GameObject* object : marked)
    if (IsLiveObject(object)) RemoveObject(object);
}

void ResetHeroes() {
  ForEachWorldObject([](GameObject& object) {
    if (object.GetTypeCode() == kTypeHero) ResetActorForNewLevel(object);
  });
}

void OpenLocationData(const char* name, int32_t kind) {
  char source[300];
  snprintf(source, sizeof source, "dat\\%s\\other", name);
  LevelDataFile.Close();
  if (!LevelDataFile.Open(LocationDataPath(name).c_str(), source, 0)) LocationFailure();
  LocationSpriteDataFile.Close();
  char cacheName[300], sprites[600], graphics[300], camera[300];
  snprintf(cacheName, sizeof cacheName, "dat\\%s\\sprite.kdt", name);
  snprintf(sprites, sizeof sprites, "%sdat\\%s\\sprite.dat", trybBD ? "" : InstallDirectory, name);
  snprintf(graphics, sizeof graphics, "dat\\%s\\gfx", name);
  snprintf(camera, sizeof camera, "background\\%s", name);
  (void)kind;  // the loading-screen flag of the conversion: no loading screen runs here
  if (!ConvertLocationGraphics(LocationSpriteDataFile, cacheName, sprites, graphics, camera))
    LocationFailure();
}

// The restart of the tick clock and an input flush, so that the time spent loading is not
// caught up and no key pressed meanwhile acts.
void FlushInput() {
  GameClock.ClockRestartRequested = 1;
  InitInputTimer(kInputEvents, 0.0);
  PollInputFrame();
  InitInputTimer(kInputEvents, kTransitionRate);
  while (PollInputFrame() != 0) {
  }
}

void ChooseMusic(const char* name, float position) {
  if (Sound().MusicTrackExists(name))
    Sound().PlayByName(TheMusicPlayer, name, 1, position);
  else if (strstr(name, "03_museum_") != nullptr)
    Sound().PlayByName(TheMusicPlayer, "03_museum", 1, position);
  else if (strstr(name, "01_port_") != nullptr)
    Sound().PlayByName(TheMusicPlayer, "01_port", 1, position);
  else if (CombatMode != 0 && Sound().MusicTrackExists("battle"))
    Sound().PlayByName(TheMusicPlayer, "battle", 1, position);
}

void PreloadCombatEffects() {
  for (const char* effect : kCombatEffects) {
    std::string list = ResourcePath(7, effect);
    PreloadTextureList(list.c_str(), 0);
  }
}

// Clears LevelLoading also when the load raises.
struct LoadingFlag {
  LoadingFlag() { LevelLoading = 1; }
  ~LoadingFlag() { LevelLoading = 0; }
  void Done() { LevelLoading = 0; }
};

}  // namespace

void SetLevelTransitionCalls(const LevelTransitionCalls* calls) {
  Change.calls = calls != nullptr ? *calls : kRealTransitions;
}

const LevelTransitionCalls& TransitionCalls() { return Change.calls; }

bool LocationExists(const char* name) {
  if (name == nullptr || name[0] == '\0' || !IsAcceptableLocationName(name)) return false;
  int fd = PortOpenFile(LocationDataPath(name).c_str(), PortAccess::kRead, 0);
  if (fd < 0) return false;
  PortClose(fd);
  return true;
}

void ChangeLevel(const char* levelName, int32_t, int32_t afterBattle) {
  if (LevelLoading) {
    GameLogPrintf("ChangeLevel %s while a location loads: ignored",
                  levelName != nullptr ? levelName : "(null)");
    return;
  }
  bool named = levelName != nullptr && levelName[0] != '\0';
  if (named && !IsAcceptableLocationName(levelName)) LocationFailure();
  // The text may belong to a script that the change frees.
  const std::string name = named ? levelName : "";
  ++LevelChangeCount;
  Change.oldPictureReady = false;
  if (named && CurrentLevel != nullptr && CombatMode == 0 && name.size() > 5 && name[2] == '_' &&
      name[3] == '_') {
    std::string slot = ResourcePath(9, "battle");
    SaveGame(slot.c_str(), name.c_str());
  }
  ViewScrollActive = 0;
  LevelChangeActive = 1;
  Gui().DisableGui();
  std::string previousLevel;
  if (CurrentLevel != nullptr) {
    RemoveKilledObjects();
    if (CurrentLevel != nullptr)
      previousLevel.assign(CurrentLevel->GetName(), 0, kRememberedNameLimit);
  }
  Sound().StopAllSounds();
  int32_t kind = TransitionOut(named ? name.c_str() : nullptr);
  BackgroundEngineSetZoom(1.0f, false);
  PreviousLevel = CurrentLevel;
  if (!named) {
    CurrentLevel = nullptr;
    return;
  }
  ReplaceActorsOnWalkMaps();
  LoadingFlag loading;
  ResetHeroes();
  if (LocationLoaded) LeaveLocation();
  if (kind == 0) StartLoadingScreen();
  OpenLocationData(name.c_str(), kind);
  snprintf(CurrentLocationName, sizeof CurrentLocationName, "%s", name.c_str());
  std::string areas = ResourcePath(6, name.c_str());
  LoadAreas(areas.c_str());
  SetLevelScriptPaths(name.c_str());
  float musicPosition = 0.0f;
  if (RestoreLocationState(name.c_str(), &musicPosition) == 0) LoadLevelObjects(name.c_str());
  LoadLights(name.c_str());
  TheBitmapEngine.LoadBackground(name.c_str());
  StopLoadingScreen();
  if (kind == 0) PlainOut();
  SetupLevelCamera();
  LocationLoaded = 1;
  Gui().EnableGui();
  if (CurrentLevel != nullptr) CallDeclaredFunction(*CurrentLevel, "after_select_gui");
  FlushInput();
  TxtMan::Cleanup();
  loading.Done();
  ChooseMusic(name.c_str(), musicPosition);
  ZoomTarget = 1.0f;
  ZoomSpeed = 0.0f;
  Zoom = 1.0f;
  if (afterBattle != 0 && CurrentLevel != nullptr) {
    ScriptValue argument = ScriptValue::String(previousLevel.c_str());
    CallDeclaredFunction(*CurrentLevel, "AfterBattle", &argument);
  }
  TransitionIn(kind);
  if (HasCombatMark(name.c_str())) PreloadCombatEffects();
  Fx().freeBuffers();
  LevelChangeActive = 0;
}

void LeaveLocation() {
  SaveLocationState();
  ClearWorld(1);
  // The walk data, the combat map, the loaded flag and the area polygons: after the snapshot,
  // which takes the polygons' walk marks.
  ResetLifetimeState(ResetLifetime::kLocation);
}

void RunLevelFadeOut(int32_t ticks) {
  GameClock.ClockRestartRequested = 1;
  LevelRenderStep();
  Fx().allocBuffers();
  Fx().captureTinted(0);
  int32_t total = std::max(ticks, kFadeOutShortest);
  InitInputTimer(kInputEvents, kTransitionRate);
  for (int32_t left = total; left > 0;) {
    if (PollInputFrame() == 0) {
      if (KeyPressed(kKeyEnter) || KeyPressed(kKeyEsc) || KeyPressed(kKeySpace) ||
          MouseClicked(kMouseLeft | kMouseRight)) {
        Fx().freeBuffers();
        return;
      }
      --left;
      continue;
    }
    Fx().blend(0, Weight(left, total));
    Fx().present();
    Sound().UpdateSounds();
  }
  Fx().blend(0, 0);
  Fx().present();
  Fx().freeBuffers();
  while (PollInputFrame() != 0) {
  }
}

void PreloadTextureList(const char* listPath, int32_t) {
  if (listPath == nullptr) return;
  const char* slash = strrchr(listPath, '\\');
  if (slash == nullptr) return;
  std::string directory(listPath, size_t(slash - listPath) + 1);
  DStream list;
  OpenDataStream(list, listPath);
  if (list.kodw != kStreamOk) return;
  char line[kPreloadLineLength];
  while (list.ReadLine(line, kPreloadLineLength) != nullptr) {
    if (line[0] == '\n' || line[0] == '[') continue;
    size_t length = strlen(line);
    if (length <= 1) continue;
    // Only a line end goes: the last line of a file may have none.
    if (line[length - 1] == '\n') line[--length] = '\0';
    int32_t slot = TxtMan::AddTexture((directory + line).c_str());
    if (slot >= 0) TxtMan::Release(slot);
  }
}
