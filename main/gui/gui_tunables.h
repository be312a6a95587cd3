// The interface's tunables (their values come from the tunables file) and its two console
// commands, registered in one fixed order by one function when the program starts. walkMode,
// gui_panorama, gui_panorama_height and dialog_sound_control are declared with the interface's
// state (gui_services.h). Colours are three bytes red, green, blue.
#pragma once

#include <cstdint>

// Combat markings: walk ranges, the tile under the pointer, attack tiles, the effect area, the
// crosses of the facing and the push, give and use screens, the hovered fighter's cells.
extern uint8_t cftEnemyWalkRange[3], cftPlayerWalkRange[3], cftFreeTileFrame[3];
extern uint8_t cftAttackRange[3], cftEffectRange[3], cftTileCross[3], cftTilePGCross[3];
extern uint8_t cftFighterArea[3];
// Captions: game over, its choices and the one under the pointer, victory, the turns.
extern uint8_t cftGameOver[3], cftGameOverChoose[3], cftGameOverSelected[3], cftVictory[3];
extern uint8_t cfcMonsterTurn[3], cfcPlayerTurn[3], cfcCounter[3];
// The safe's key pad: the grid's origin (relative to the panel) and a key's cell.
extern int32_t safe_key_start_x, safe_key_start_y, safe_key_width, safe_key_height;
// The dialog box: its top, size and text offset; its tint and the tint's strength (0-255).
extern int32_t gui_dialog_y, gui_dialog_width, gui_dialog_height, gui_dialog_text_y;
extern uint8_t dialog_c[3];
extern int32_t dialog_a;
// The combat tiles' flash: its bounds and phase step per tick.
extern float tile_flash_min, tile_flash_max, tile_flash_speed;

// The console commands: Dialog_SetBlending rebuilds the dialog tint (its argument is not read);
// GUI_Lang switches the text table's language.
void DialogSetBlendingCommand(const char* argument);

// What the registration made, in its order (tests): the name of entry i of the 34, or null.
const char* GuiRegistrationName(int32_t index);
constexpr int32_t kGuiRegistrationCount = 34;
