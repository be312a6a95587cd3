// What the rest of the game calls of the interface and menu subsystem.
// Until that subsystem is built, gui_services_standin.cpp backs these calls and shows nothing.
#pragma once

#include <cstdint>

class Fighter;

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
Fighter* SelectedHero();

// Console command handlers.
void Dialog_SetBlending(const char* text);
void GUI_Lang(const char* text);

// 1 draws no shadows; 0 draws them when the display has a shadow texture ("noshadow").
extern int32_t ShadowOption;
extern uint8_t BottomPanelShown;
extern int32_t BottomPanelHeight;
