// What the rest of the game calls of the interface and menus: one interface, reached through
// Gui(), and the interface's state that the game reads and writes (below it). The game's own
// implementation is GameGui (game_gui.h): the framework, the switching, the camera, the
// signature and the resources hand each call to the interface's code (game_gui.cpp); the
// screens not built yet are stand-ins (the *_standin.cpp files of this folder, each listed in
// tools/standins.txt with what it waits for), and most of those calls are noted with their
// arguments (core/standin_calls.h). Tests install their doubles with SetGuiServices
// (tests/support/gui_double.h). The interface's own parts call each other directly.
//
// When a screen's code lands, it defines the GameGui methods it builds (a real file of this
// folder), deletes their stand-ins and their rows, and, once a stand-in file is empty, the file.
// A method defined twice does not link, and tools/check_standins.py fails when a listed
// stand-in's real code exists anywhere else.
//
// A name of the form Class::Method becomes Method taking the object first
// (Hero::DoAdventureAction is DoAdventureAction (hero, ...)); the credits and end-of-demo
// screens' own operations keep the screen in their name (OpenCredits is GUI_Credits::Open).
#pragma once

#include <cstdint>

class Fighter;
class Font3D;
class GameObject;

class GuiServices {
 public:
  virtual ~GuiServices() = default;

  // The game modes' screens: the main menu, the inventory, the credits and the end of the demo.
  virtual void OpenMainMenu() = 0;
  virtual void MainMenuUpdate() = 0;
  virtual void MainMenuDraw() = 0;
  virtual void InventoryUpdate() = 0;
  virtual void InventoryDraw() = 0;
  virtual void CreditsUpdate() = 0;
  virtual void CreditsDraw() = 0;
  virtual void DemoEndUpdate() = 0;
  virtual void DemoEndRender() = 0;
  // GUI_Credits::Open and the end-of-demo screen inside the level.
  virtual void OpenCredits() = 0;
  virtual void OpenDemoEnd() = 0;
  virtual void LoadGuiResources() = 0;
  virtual void FreeGuiResources() = 0;
  virtual void ApplyDialogBlending() = 0;

  // Per-tick calls into the current screen.
  virtual void GuiFollowCamera() = 0;
  virtual void GuiHandleInput() = 0;
  virtual void GuiTick() = 0;
  // Per-frame calls into the current screen.
  virtual void GuiDrawScene() = 0;
  virtual void GuiDrawOverScene() = 0;
  virtual void GuiDraw() = 0;
  virtual void GuiDrawFinal() = 0;
  // No current screen, letterbox off.
  virtual void DisableGui() = 0;
  // Rebuilds the hero list and returns to the adventure or combat screen.
  virtual void EnableGui() = 0;
  virtual void ResetGuiState() = 0;
  // Non-zero while a scriptlet runs or a cutscene, dialog or game-over screen is current.
  virtual int32_t IsCutsceneActive() = 0;

  // The cutscene screen (player input off), the safe screen, the combat game-over screen, the
  // monsters' turn screen (mode 0 a turn, 1 the staging) and the screen that ends the player's
  // combat turn once the running actions have finished.
  virtual void OpenAdvCutscene() = 0;
  virtual void OpenSafeGui() = 0;
  virtual void OpenCmbGameOver() = 0;
  virtual void OpenMonstersTask(int32_t mode) = 0;
  virtual void OpenCmbWaitForEnd() = 0;
  // The combat screens besides game over: the victory screen, the selected hero's walk range
  // computed again, the start of the player's combat turn, a
  // counter-attack of the hero handed to the player during the monsters' turn.
  virtual void OpenCmbVictory() = 0;
  virtual void RefreshCombatWalkRange() = 0;
  virtual void BeginPlayerTurn() = 0;
  virtual void StartHeroCounterAttack(Fighter* hero) = 0;
  // A filled grid cell (style 0) or one of its halves (1-4) in the 3D scene; colour and alpha
  // 0..1.
  virtual void DrawTileFrame(float red, float green, float blue, float alpha, int32_t col,
                             int32_t row, int32_t style) = 0;
  // Opens the hero statistics panel at (x, y) for the hero, sliding in when slide is non-zero,
  // with the upgrade points to distribute (0: only shown).
  virtual void OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide,
                             int32_t points) = 0;
  // The game box's ammunition count of the selected hero's weapon: at once with force, else once
  // every 16 calls.
  virtual void UpdateAmmoCount(int32_t force) = 0;

  // Dialogs: a dialog file for a speaker object; line n of the open dialog becomes current;
  // AdvanceDialog answers non-zero when the line's time is over, NextDialogLine when it moved on
  // to the next line.
  virtual void StartDialog(const char* speaker, const char* dialogFile, const char* third,
                           int32_t push, int32_t flag) = 0;
  virtual void ShowDialogLine(int32_t line) = 0;
  virtual int32_t AdvanceDialog() = 0;
  virtual int32_t NextDialogLine() = 0;
  virtual void SetDialogSpeakerMarker(int32_t on) = 0;
  // Scrolls the view at once to the object (null: only the game box's room is decided).
  virtual void FocusCameraOn(GameObject* object) = 0;
  // The signature picture at the bottom left, shown for a few seconds; the world reset hides
  // it.
  virtual void ShowSignature(int32_t frame) = 0;
  virtual void HideSignature() = 0;

  // Hero::DoAdventureAction: the adventure action a click queued for the hero (actor command
  // 35); ignored while a scriptlet or dialog runs.
  virtual void DoAdventureAction(GameObject& hero, int32_t kind, const char* text) = 0;
  // 1 when the special-item list of the hero (by nameID) holds the item kind (nameID), else 0.
  virtual int32_t IsItemInHeroList(int32_t heroNameId, int32_t itemNameId) = 0;
};

// The interface in use: the one installed, else the game's own.
GuiServices& Gui();
// Installs another interface (a test's double); null, and the state reset, put the game's own
// back.
void SetGuiServices(GuiServices* services);

// The interface's state (gui_services.cpp); none of it is saved with a game.
// The letterbox: bars on, and each bar's height (tunables).
extern int32_t gui_panorama;
extern int32_t gui_panorama_height;
// 1 shows only the character with nameID 20 outside combat and cutscenes, and only that hero
// may be selected (tunable).
extern int32_t walkMode;
// Set: the view may scroll BottomPanelHeight / zoom pixels further down than the background
// allows, so the game box hides none of the location. GuiFollowCamera clears it every tick;
// the camera steps set it again.
extern uint8_t GameBoxScrollRoom;
extern int32_t BottomPanelHeight;
// Whether the game box shows (space toggles it; the resources' loading sets it).
extern uint8_t GameBoxShown;
// Set: the level render runs the final scene pass (GuiDrawFinal), which the signature's fades
// and the game-over screen use.
extern uint8_t GuiFinalPass;
// Non-zero: the dialogs' voices play and time their lines (tunable).
extern int32_t dialog_sound_control;
// The message font "3d_msg" of large captions and floating texts; null until the resources
// are loaded.
extern Font3D* GameFont3D;

// The edition: 1 (the demo edition, the default build) keeps the space key from skipping a
// scripted sequence or a voice, makes the menu's load and save items unselectable, opens the
// end of the demo from the menu's credits item and lets the end-of-demo command work. The
// build option QUARNEL_FULL_EDITION makes it 0. Nothing writes it.
#ifdef QUARNEL_FULL_EDITION
constexpr uint8_t DemoEdition = 0;
#else
constexpr uint8_t DemoEdition = 1;
#endif
