// The game box: the bar at the bottom of the screen with the heroes' portraits and their
// items (GameBoxShown, gui_services.h, says whether it shows). Its ammunition count is built
// (game_box_ammo.cpp, refreshed through Gui().UpdateAmmoCount); the bar's other operations are
// stand-ins (game_box_standin.cpp) that load and show nothing.
#pragma once

#include <cstdint>

// At GUI resource loading: the bar's position, panels, sprite and spots.
void LoadGameBox();
// The three panel flags cleared (resource loading, DisableGui, ResetGuiState).
void ResetGameBoxPanels();
// The count shown under the hand weapon's icon: its ammunition's counter as last refreshed.
int32_t GameBoxAmmoCount();
