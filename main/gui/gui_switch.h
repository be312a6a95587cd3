// Switching the interface around scripted sequences, level changes and loads, and the opening
// functions of the screens opened over the current one. Each opening stores the current screen
// in the opened one and makes it current; one already open is refused (gui_proc.h).
#pragma once

class GameObject;

// Keeps the selected hero (SavedSelectedHero), removes the letterbox and the game box's panels
// and leaves no screen current; the screens keep their links.
void DisableGui();
// Rebuilds the hero list, then RestoreMainGui.
void EnableGui();
// The situation's main screen: the combat screen while a combat runs (the player's turn starts
// afresh), else the adventure screen.
void RestoreMainGui();
// The letterbox and the game box's panels off (a load).
void ResetGuiState();

void OpenAdvGive(GameObject* item);
void OpenAdvUse(GameObject* item);
void OpenCmbGive(GameObject* item);
void OpenCmbUse(GameObject* item);
void OpenCmbAttackWith(GameObject* weapon);
// After closing the game box's item list.
void OpenCmbPush();
// The end of the demo inside the level.
void OpenDemoEnd();
void OpenSafeGui();
