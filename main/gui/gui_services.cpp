#include "main/gui/gui_services.h"

#include <string>

#include "core/rdzen/state_reset.h"
#include "main/gui/game_gui.h"
#include "main/utility/adjust/adjustable.h"

constinit int32_t gui_panorama = 0;
constinit int32_t gui_panorama_height = 0;
constinit int32_t walkMode = 0;
constinit int32_t ShadowOption = 1;
constinit uint8_t BottomPanelShown = 0;
constinit int32_t BottomPanelHeight = 50;
constinit int32_t dialog_sound_control = 0;
constinit Font3D* GameFont3D = nullptr;

namespace {

constinit GameGui gameGui;
constinit GuiServices* installed = nullptr;

IntAdjustable dialogSoundControlTunable("dialog_sound_control", &dialog_sound_control);

const StateReset guiReset(ResetLayer::kGame, [] {
  installed = nullptr;
  gui_panorama = 0;
  gui_panorama_height = 0;
  walkMode = 0;
  ShadowOption = 1;
  BottomPanelShown = 0;
  BottomPanelHeight = 50;
  dialog_sound_control = 0;
  GameFont3D = nullptr;
});
// The world reset's last step clears the signature picture's flags.
const StateReset signatureReset(
    ResetLifetime::kGame, ResetLayer::kInterface, "signature picture",
    [] { Gui().HideSignature(); }, [] { return std::string(); });

}  // namespace

GuiServices& Gui() { return installed != nullptr ? *installed : gameGui; }

void SetGuiServices(GuiServices* services) { installed = services; }
