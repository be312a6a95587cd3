// The game's own interface, the default of Gui() (gui_services.h). The methods of the built
// parts hand each call to the interface's code (game_gui.cpp); the others are defined by the
// stand-in file named above their group until their screens are built (every stand-in listed
// in tools/standins.txt). Only gui_services.cpp and the files that define these methods include
// this header.
#pragma once

#include "main/gui/gui_services.h"

class GameGui final : public GuiServices {
 public:
  // game_gui.cpp: the resources, the dispatch, the switching, the camera and the signature.
  void LoadGuiResources() override;
  void FreeGuiResources() override;
  void GuiFollowCamera() override;
  void GuiHandleInput() override;
  void GuiTick() override;
  void GuiDrawScene() override;
  void GuiDrawOverScene() override;
  void GuiDraw() override;
  void GuiDrawFinal() override;
  void DisableGui() override;
  void EnableGui() override;
  void ResetGuiState() override;
  int32_t IsCutsceneActive() override;
  void OpenAdvCutscene() override;
  void OpenSafeGui() override;
  void OpenDemoEnd() override;
  void FocusCameraOn(GameObject* object) override;
  void ShowSignature(int32_t frame) override;
  void HideSignature() override;
  void DrawTileFrame(float red, float green, float blue, float alpha, int32_t col, int32_t row,
                     int32_t style) override;
  int32_t IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) override;

  // menu/menu_gui.cpp: the 3D main menu; credits/credits_gui.cpp: the credits and the end of
  // the demo.
  void OpenMainMenu() override;
  void MainMenuUpdate() override;
  void MainMenuDraw() override;
  void CreditsUpdate() override;
  void CreditsDraw() override;
  void DemoEndUpdate() override;
  void DemoEndRender() override;
  void OpenCredits() override;

  // inventory.cpp: the inventory (game mode 2).
  void InventoryUpdate() override;
  void InventoryDraw() override;

  // adventure_actions.cpp: Hero::DoAdventureAction.
  void DoAdventureAction(GameObject& hero, int32_t kind, const char* text) override;

  // dialog_screen.cpp: the dialogs.
  void ApplyDialogBlending() override;
  void StartDialog(const char* speaker, const char* dialogFile, const char* third, int32_t push,
                   int32_t flag) override;
  void ShowDialogLine(int32_t line) override;
  int32_t AdvanceDialog() override;
  int32_t NextDialogLine() override;
  void SetDialogSpeakerMarker(int32_t on) override;

  // combat_gui.cpp: the combat screens.
  void OpenCmbGameOver() override;
  void OpenMonstersTask(int32_t mode) override;
  void OpenCmbWaitForEnd() override;
  void OpenCmbVictory() override;
  void RefreshCombatWalkRange() override;
  void BeginPlayerTurn() override;
  void StartHeroCounterAttack(Fighter* hero) override;

  // hero_stats.cpp: the hero statistics panel.
  void OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points) override;

  // game_box_ammo.cpp: the game box's ammunition count.
  void UpdateAmmoCount(int32_t force) override;
};
