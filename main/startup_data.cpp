// The set-up unit's loaders: language strings, common data and the location's graphics after a
// display change.
#include "main/startup_data.h"

#include <cstdio>
#include <cstring>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/konwgraf/picture_conversion.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "main/kernel_messages.h"
#include "main/loading_screen.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "renderapi/software_texture_table.h"

namespace {

constexpr char kStringTable[] = "string.tab";
constexpr char kLoadingAnimation[] = "pila.spr";
constexpr uint32_t kLoadingStackBytes = 65536;
constexpr size_t kPathBytes = 600;  // the install directory and a data path

// Which text of the language's table goes into which slot of the kernel's message table.
struct KernelText {
  int32_t textId;
  int slot;
};
constexpr KernelText kKernelTexts[] = {{900, 1}, {904, 0}, {907, 2}, {908, 3}, {909, 4}, {910, 5},
                                       {913, 6}, {914, 7}, {915, 8}, {916, 9}, {917, 10}};

// The start-up resources record. The two sprite data files it names live with the conversion
// cache, which opens them.
struct StartupResources {
  int32_t loadingTaskRunning = 0;  // no loading-screen task starts here
  Sprite loadingAnimation;
};
StartupResources Startup;

void ResetStartupResources() {
  Startup.loadingAnimation.Free();
  Startup.loadingTaskRunning = 0;
}
const StateReset startupResourcesReset(ResetLayer::kProgram, ResetStartupResources);

[[noreturn]] void SpriteDataFailure() { RaiseError("%s", KernelMessageSlot(0)); }

// "%sdat\..." with the install directory, plainly "dat\..." when it is empty.
void InstallPath(char (&out)[kPathBytes], const char* format, const char* location) {
  char tail[300];
  snprintf(tail, sizeof tail, format, location);
  snprintf(out, sizeof out, "%s%s", InstallDirectory, tail);
}

void PrepareLoadingAnimation() {
  uint8_t* data = nullptr;
  int32_t size = 0;
  if (!CommonDataFile.Find(kLoadingAnimation, &data, &size, 1) || data == nullptr || size <= 0)
    return;
  auto* copy = static_cast<uint8_t*>(Sterta::Alloc(size_t(size)));
  memcpy(copy, data, size_t(size));
  try {
    ConvertSpriteToFormat(copy, size_t(size), ScreenPixelFormat, kLoadingAnimation);
  } catch (const Exception&) {
    Sterta::Free(copy);
    throw;
  }
  Startup.loadingAnimation.Adopt(copy, size_t(size), kLoadingAnimation);
}

}  // namespace

void LoadLanguageStrings() {
  const LanguageRow& language = LanguageTable[CurrentLanguage % kLanguageCount];
  if (!LanguageDataFile.Open(language.textDataFile, nullptr, 0)) SpriteDataFailure();
  LoadStrArray(kStringTable);
  // A table without one of these texts keeps the program's own rather than "Not Defined".
  for (const KernelText& text : kKernelTexts)
    if (StrArrayHas(text.textId))
      snprintf(KernelMessageSlot(text.slot), size_t(KernelMessageSlotSize(text.slot)), "%s",
               StrArrayGet(text.textId));
}

void LoadCommonData() {
  if (!CommonDataFile.Open("dat\\Common\\other.dat", "dat\\Common\\Other", 0)) SpriteDataFailure();
  PrepareLoadingAnimation();
  char source[kPathBytes];
  InstallPath(source, "dat\\Common\\sprite.dat", "");
  if (!ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt", source, "dat\\Common\\Gfx",
                       nullptr))
    SpriteDataFailure();
  LoadSoftwareTextureTable(ResourcePath(5, "1.spt"));
  Gui().LoadGuiResources();
  LoadLanguageStrings();
}

void ReloadLocationGraphics() {
  if (CurrentLocationName[0] != '\0') {
    LocationSpriteDataFile.Close();
    CommonSpriteDataFile.Close();
    const char* location = CurrentLocationName;
    char cacheName[300], source[kPathBytes], sourceDirectory[300], camera[300];
    snprintf(cacheName, sizeof cacheName, "dat\\%s\\sprite.kdt", location);
    InstallPath(source, "dat\\%s\\sprite.dat", location);
    snprintf(sourceDirectory, sizeof sourceDirectory, "dat\\%s\\gfx", location);
    snprintf(camera, sizeof camera, "background\\%s", location);
    if (!ConvertLocationGraphics(LocationSpriteDataFile, cacheName, source, sourceDirectory,
                                 camera))
      SpriteDataFailure();
    char background[kBackgroundNameSize];
    snprintf(background, sizeof background, "%s", TheBitmapEngine.name);
    TheBitmapEngine.name[0] = '\0';
    TheBitmapEngine.LoadBackground(background);
    InstallPath(source, "dat\\common\\sprite.dat", "");
    if (!ConvertGraphics(CommonSpriteDataFile, "dat\\common\\sprite.kdt", source,
                         "dat\\common\\gfx", nullptr))
      SpriteDataFailure();
  }
  ForEachWorldObject([](GameObject& object) { object.ReloadGraphics(); });
  Gui().ApplyDialogBlending();
}

// The waits are bounded: the flags they wait on are only ever set by a task that never runs.
void StartLoadingScreen() {
  LoadingShow = 0;
  LoadingStopRequest = 1;
  for (int32_t waits = 0; Startup.loadingTaskRunning && waits < 1000; ++waits) PortSleep(0);
  LoadingStopRequest = 0;
  PortStartThread(nullptr, kLoadingStackBytes, nullptr, nullptr, 0);
}

void StopLoadingScreen() {
  LoadingShow = 0;
  LoadingStopRequest = 1;
  for (int32_t waits = 0; LoadingDrawing && waits < 1000; ++waits) PortSleep(0);
  for (int32_t waits = 0; Startup.loadingTaskRunning && waits < 1000; ++waits) PortSleep(0);
}

const Sprite& LoadingAnimation() { return Startup.loadingAnimation; }

void FreeStartupData() {
  Startup.loadingAnimation.Free();
  TheBitmapEngine.Free();
  BackgroundStream.Close();
  LocationSpriteDataFile.Close();
  CommonSpriteDataFile.Close();
}
