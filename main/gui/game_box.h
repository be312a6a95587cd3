// The game box: the bar at the bottom of the screen with the heroes' portraits and their
// items (GameBoxShown, gui_services.h, says whether it shows). Until the panels are built its
// operations are stand-ins (game_box_standin.cpp) that load and show nothing.
#pragma once

// At GUI resource loading: the bar's position, panels, sprite and spots.
void LoadGameBox();
// The three panel flags cleared (resource loading, DisableGui, ResetGuiState).
void ResetGameBoxPanels();
