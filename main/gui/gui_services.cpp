/*
 * Defines the interface's shared state and chooses the implementation Gui() returns: the installed
 * one, else gameGui. With constinit these objects are initialised before any dynamic
 * initialisation, so other static objects' constructors can already use them.
 */
#include "main/gui/gui_services.h"

#include "core/rdzen/state_reset.h"
#include "main/gui/game_gui.h"

constinit int32_t gui_panorama = 0;
constinit int32_t gui_panorama_height = 0;
constinit int32_t walkMode = 0;
constinit uint8_t GameBoxScrollRoom = 0;
constinit int32_t BottomPanelHeight = 50;
constinit uint8_t GameBoxShown = 0;
constinit uint8_t GuiFinalPass = 0;
constinit int32_t dialog_sound_control = 0;
constinit Font3D* GameFont3D = nullptr;

namespace {

constinit GameGui gameGui;
constinit GuiServices* installed = nullptr;

// The tunables come back with the tunables' own reset; the resources stay loaded.
const StateReset guiReset(ResetLayer::kGame, [] {
  installed = nullptr;
  gui_panorama = 0;
  GameBoxScrollRoom = 0;
  BottomPanelHeight = 50;
  GameBoxShown = 0;
});

}  // namespace

GuiServices& Gui() { return installed != nullptr ? *installed : gameGui; }

// Only the pointer is kept, so the object must outlive its use here.
void SetGuiServices(GuiServices* services) { installed = services; }
