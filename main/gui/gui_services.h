// What the rest of the game calls of the interface and menu subsystem.
// Until that subsystem is built, gui_services_standin.cpp backs these calls and shows nothing
// (tests can put a double in its place, gui_standin_hooks.h); the active-hero list
// (hero_list.cpp) is built.
#pragma once

#include <cstdint>

class Fighter;
class GameObject;

void OpenMainMenu();
void MainMenuUpdate();
void MainMenuDraw();
void InventoryUpdate();
void InventoryDraw();
void CreditsUpdate();
void CreditsDraw();
void DemoEndUpdate();
void DemoEndRender();
void QuitGame();
void LoadGuiResources();
void FreeGuiResources();
void ApplyDialogBlending();
void LoadStrArray(const char* fileName);
void FreeStrArray();
const char* GetText(int id);

// Per-tick calls into the current screen.
void GuiFollowCamera();
void GuiHandleInput();
void GuiTick();
// Per-frame calls into the current screen.
void GuiDrawScene();
void GuiDrawOverScene();
void GuiDraw();
void GuiDrawFinal();
// No current screen, letterbox off.
void DisableGui();
// Rebuilds the hero list and returns to the adventure or combat screen.
void EnableGui();
void ResetGuiState();
// Non-zero while a scriptlet runs or a dialog or cutscene screen is current.
int32_t IsCutsceneActive();
// The cutscene screen (player input off), the safe screen, the combat game-over screen, the
// monsters' turn screen (mode 0 a turn, 1 the staging) and the screen that ends the player's
// combat turn once the running actions have finished.
void OpenAdvCutscene();
void OpenSafeGui();
void OpenCmbGameOver();
void OpenMonstersTask(int32_t mode);
void OpenCmbWaitForEnd();
// Starts a dialog file for a speaker object.
void StartDialog(const char* speaker, const char* dialogFile, const char* third, int32_t push,
                 int32_t flag);
// Centres the level camera on the object unless a scriptlet or dialog runs.
void FocusCameraOn(GameObject* object);
// The full-screen signature picture; the world reset hides it.
void ShowSignature(int32_t frame);
void HideSignature();
// 1 while the signature picture is shown (the level render draws it last).
int32_t SignatureShown();

// The letterbox: bars on, and each bar's height (tunables).
extern int32_t gui_panorama;
extern int32_t gui_panorama_height;
// 1 shows only the character with nameID 20 outside combat and cutscenes (tunable).
extern int32_t walkMode;

// The party: the enabled heroes (type code 6) that are neither dead nor excluded from the
// enumeration, in ascending nameID, room for six.
constexpr int32_t kActiveHeroCapacity = 6;
extern Fighter* ActiveHeroList[kActiveHeroCapacity];
extern int32_t ActiveHeroCount;
Fighter* SelectedHero();
// Makes the hero the selected one and sets "HERO_SELECTED" to its name.
void SelectHero(Fighter* hero);
// Rebuilds the list; the selected hero stays selected while it is in it, else the first is.
void RefreshHeroList();
// Enables every hero not excluded from the enumeration, then rebuilds the list.
void EnableAllHeroes();
// An object being destroyed leaves the list and the selection.
void DropFromHeroList(const GameObject* object);
// Hero::DoAdventureAction: the adventure action a click queued for the hero (actor command
// 35); ignored while a scriptlet or dialog runs.
void HeroDoAdventureAction(GameObject& hero, int32_t kind, const char* text);

// Console command handlers.
void Dialog_SetBlending(const char* text);
void GUI_Lang(const char* text);

// 1 draws no shadows; 0 draws them when the display has a shadow texture ("noshadow").
extern int32_t ShadowOption;
extern uint8_t BottomPanelShown;
extern int32_t BottomPanelHeight;
