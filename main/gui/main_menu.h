// The 3D main menu's own steps besides those of the interface seam (gui_services.h).
#pragma once

// Releases what the menu's opening acquired.
void CloseMainMenu();
