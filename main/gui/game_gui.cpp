// The game's interface: the built parts, each call handed to the code that does it.
#include "main/gui/game_gui.h"

#include "main/gui/cutscene_screen.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_signature.h"
#include "main/gui/gui_switch.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/tile_marks.h"

// The leading :: selects the free function of the same name. Without it the name would find this
// member first, and the method would call itself without end. The same holds for the forwards
// below.
void GameGui::LoadGuiResources() { ::LoadGuiResources(); }
void GameGui::FreeGuiResources() { ::FreeGuiResources(); }
void GameGui::GuiFollowCamera() { ::GuiFollowCamera(); }
void GameGui::GuiHandleInput() { ::GuiHandleInput(); }
void GameGui::GuiTick() { ::GuiTick(); }
void GameGui::GuiDrawScene() { ::GuiDrawScene(); }
void GameGui::GuiDrawOverScene() { ::GuiDrawOverScene(); }
void GameGui::GuiDraw() { ::GuiDraw(); }
void GameGui::GuiDrawFinal() { ::GuiDrawFinal(); }
void GameGui::DisableGui() { ::DisableGui(); }
void GameGui::EnableGui() { ::EnableGui(); }
void GameGui::ResetGuiState() { ::ResetGuiState(); }
int32_t GameGui::IsCutsceneActive() { return ::IsCutsceneActive(); }
void GameGui::OpenAdvCutscene() { ::OpenAdvCutscene(); }
void GameGui::OpenSafeGui() { ::OpenSafeGui(); }
void GameGui::OpenDemoEnd() { ::OpenDemoEnd(); }
void GameGui::FocusCameraOn(GameObject* object) { ::FocusCameraOn(object); }
void GameGui::ShowSignature(int32_t frame) { ::ShowSignature(frame); }
void GameGui::HideSignature() { ::HideSignature(); }
// Column comes before row here. Both are int32_t, so swapped arguments would still compile and
// mark the wrong tile.
void GameGui::DrawTileFrame(float red, float green, float blue, float alpha, int32_t col,
                            int32_t row, int32_t style) {
  ::DrawTileFrame(red, green, blue, alpha, col, row, style);
}
// The hero's name id comes first, then the item's; both are plain integers, so the compiler cannot
// catch a swap. The game box reads a non-zero answer as a special item, which it marks and does
// not use.
int32_t GameGui::IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) {
  return ::IsItemInHeroList(heroNameId, itemNameId);
}
