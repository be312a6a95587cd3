// The main loop's console commands, and the command "heal" and the tunable "no_sound", which
// register themselves before main.
#include "main/main_loop_commands.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/ut/rate_counter.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/main_loop.h"
#include "main/sound/sound_services.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/console/console.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/render_system.h"
#include "renderapi/texture_slots.h"

namespace {

constexpr char kModeLine[] = "%d  %s  %dx%dx%d  %c\n";
constexpr char kDefaultLevel[] = "01__port_bulldozer";

void PrintModeLine(int32_t number, const RendererDescriptor& mode) {
  TheConsole->Printf(kModeLine, number, mode.name, mode.width, mode.height, mode.bitsPerPixel,
                     mode.windowCapable ? 'w' : ' ');
}

int32_t NumberOf(const RendererDescriptor* wanted) {
  int32_t number = 0;
  for (RendererDescriptor* mode = DisplayModeList(); mode != nullptr; mode = mode->next, ++number)
    if (mode == wanted) return number;
  return -1;
}

// A negative or not-a-number rate would never make a tick due again, and the console itself
// runs in ticks: such a rate is not taken.
void LogicRateCommand(const char* text) {
  float rate = LogicRateF;
  if (sscanf(text, "%f", &rate) == 1 && std::isfinite(rate) && rate >= 0.0f) LogicRateF = rate;
  GameClock.ClockRestartRequested = 1;
}

void InvalidateTexturesCommand(const char*) { ReleaseTextureUploads(); }

void DescribeModesCommand(const char*) {
  int32_t number = 0;
  for (RendererDescriptor* mode = DisplayModeList(); mode != nullptr; mode = mode->next)
    PrintModeLine(number++, *mode);
}

void VideoModeCommand(const char* text) {
  int32_t wanted = -1;
  sscanf(text, "%d", &wanted);
  int32_t number = 0;
  for (RendererDescriptor* mode = DisplayModeList(); mode != nullptr; mode = mode->next, ++number) {
    if (number != wanted) continue;
    PrintModeLine(number, *mode);
    CurrentDescriptor = mode;
    return;
  }
  if (CurrentDescriptor != nullptr) PrintModeLine(NumberOf(CurrentDescriptor), *CurrentDescriptor);
}

void GammaCommand(const char* text) {
  float gamma = 0.0f;
  if (sscanf(text, "%f", &gamma) == 1)
    SetGamma(gamma);
  else
    TheConsole->Printf("gamma=%f\n", double(GetGamma()));
}

// The word is read with a bound: a long one is cut, never written past the buffer. A location
// the change would not find is named and the game goes on as it was: a misspelt name is no
// reason to end the game.
void LevelCommand(const char* text) {
  char level[256] = {};
  if (sscanf(text, "%255s", level) != 1) snprintf(level, sizeof level, "%s", kDefaultLevel);
  if (!LocationExists(level)) {
    TheConsole->Printf("Location not found: '%s'\n", level);
    return;
  }
  StartNewGame();
  ChangeLevel(level, 0, 0);
}

void HealCommand(const char*) {
  Fighter* hero = SelectedHero();
  if (hero != nullptr) *hero->hp = *hero->max_hp;
}

int32_t noSound = 0;  // read by nothing

ConsoleCommand healCommand("heal", HealCommand);
IntAdjustable noSoundTunable("no_sound", &noSound);

}  // namespace

// Registered by the main loop's own static initialiser (main_loop.cpp), one node per entry.
constinit const LoopCommand kLoopCommands[] = {{"LogicRateF", LogicRateCommand},
                                               {"invalltex", InvalidateTexturesCommand},
                                               {"vid_describemodes", DescribeModesCommand},
                                               {"vid_mode", VideoModeCommand},
                                               {"gamma", GammaCommand},
                                               {"level", LevelCommand}};
// The main loop sizes its nodes by the count: an entry added here must raise it.
static_assert(std::size(kLoopCommands) == size_t(kLoopCommandCount));
