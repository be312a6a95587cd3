#include "main/gui/gui_system.h"

#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"

GUI_Proc* CurrentGuiProc = nullptr;

namespace {

// Screens live for the run; the chain walk is bounded by their number.
constexpr int32_t kScreenCount = 25;

GuiScreens* screens = nullptr;

// A new game starts with the interface off; the screens keep their objects.
const StateReset interfaceOffReset(ResetLayer::kGame, [] { CurrentGuiProc = nullptr; });

GUI_Proc* PreviousOf(const GUI_Proc* screen) {
  const auto* link = dynamic_cast<const StackedScreen*>(screen);
  return link != nullptr ? link->previous : nullptr;
}

}  // namespace

GuiScreens& Screens() {
  if (screens == nullptr) MakeGuiSystem();
  return *screens;
}

void MakeGuiSystem() {
  if (screens == nullptr) screens = new GuiScreens();
}

void FreeGuiSystem() {
  CurrentGuiProc = nullptr;
  delete screens;
  screens = nullptr;
}

bool InScreenChain(const GUI_Proc& screen) {
  const GUI_Proc* at = CurrentGuiProc;
  for (int32_t steps = 0; at != nullptr && steps <= kScreenCount; ++steps, at = PreviousOf(at))
    if (at == &screen) return true;
  return false;
}

bool OpenOver(GUI_Proc& screen, StackedScreen& link) {
  if (InScreenChain(screen)) {
    GameLogPrintf("GUI: a screen that is open already was opened again; refused");
    return false;
  }
  link.previous = CurrentGuiProc;
  CurrentGuiProc = &screen;
  return true;
}

void ReturnToPrevious(StackedScreen& link) {
  CurrentGuiProc = link.previous;
  link.previous = nullptr;
}
