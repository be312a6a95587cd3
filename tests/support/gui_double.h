// Doubles of the interface (main/gui/gui_services.h). A GuiDouble installs itself, and every
// call it does not override goes on to the interface below it (an older double, else the game's
// own, whose stand-ins show nothing); the destructor takes it out again. Header and source here;
// the programs that use them link the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"

class GuiDouble : public GuiServices {
 public:
  GuiDouble();
  ~GuiDouble() override;
  GuiDouble(const GuiDouble&) = delete;
  GuiDouble& operator=(const GuiDouble&) = delete;

  void OpenMainMenu() override;
  void MainMenuUpdate() override;
  void MainMenuDraw() override;
  void InventoryUpdate() override;
  void InventoryDraw() override;
  void CreditsUpdate() override;
  void CreditsDraw() override;
  void DemoEndUpdate() override;
  void DemoEndRender() override;
  void OpenCredits() override;
  void OpenDemoEnd() override;
  void LoadGuiResources() override;
  void FreeGuiResources() override;
  void ApplyDialogBlending() override;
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
  void OpenCmbGameOver() override;
  void OpenMonstersTask(int32_t mode) override;
  void OpenCmbWaitForEnd() override;
  void OpenCmbVictory() override;
  void RefreshCombatWalkRange() override;
  void BeginPlayerTurn() override;
  void StartHeroCounterAttack(Fighter* hero) override;
  void DrawTileFrame(float red, float green, float blue, float alpha, int32_t col, int32_t row,
                     int32_t style) override;
  void OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points) override;
  void UpdateAmmoCount(int32_t force) override;
  void StartDialog(const char* speaker, const char* dialogFile, const char* third, int32_t push,
                   int32_t flag) override;
  void ShowDialogLine(int32_t line) override;
  int32_t AdvanceDialog() override;
  int32_t NextDialogLine() override;
  void SetDialogSpeakerMarker(int32_t on) override;
  void FocusCameraOn(GameObject* object) override;
  void ShowSignature(int32_t frame) override;
  void HideSignature() override;
  void DoAdventureAction(GameObject& hero, int32_t kind, const char* text) override;
  int32_t IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) override;

 protected:
  // The interface below this double.
  GuiServices& Next() const;
};

// The texts of the 3D fonts (main/gui/font/font3d.h), recorded in order instead of drawn,
// through the fonts' text hook. While it lives, GameFont3D is an empty font of its own when the
// game had none.
struct Font3DCall {
  std::string text;
  float x, y;
  uint32_t colour;
  int32_t inPlace;
  float scale;
  bool centred;  // DrawTextCentered rather than DrawText
};
class Font3DRecorder {
 public:
  Font3DRecorder();
  ~Font3DRecorder();
  Font3DRecorder(const Font3DRecorder&) = delete;
  Font3DRecorder& operator=(const Font3DRecorder&) = delete;
  std::vector<Font3DCall> calls;
  // Called with each call as it is recorded (the render states at the time, say).
  std::function<void(const Font3DCall&)> observe;

 private:
  Font3D font;
  Font3D* previousFont;
  Font3DRecorder* previous;
};

// The hero statistics panel left out: each opening is noted among the stand-ins' calls as
// "OpenHeroStats(name x y slide points)" and goes no further, for tests of its callers that
// load no interface.
class HeroStatsNotes : public GuiDouble {
 public:
  void OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points) override;
};

// The answers of the two dialog steps; the calls still go on to the interface below.
class DialogAnswers : public GuiDouble {
 public:
  DialogAnswers(int32_t advance, int32_t next) : advance(advance), next(next) {}
  int32_t AdvanceDialog() override;
  int32_t NextDialogLine() override;
  int32_t advance, next;
};
