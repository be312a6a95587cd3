// The seven dispatchers that the game tick and the level render call at fixed points, each
// handing one operation to the current screen (nothing while none is current), the level
// mode's global keys, the letterbox bars and the two queries actors and scripts ask.
#pragma once

#include <cstdint>

// Per tick, in the game tick's order: the camera step, the input, the tick after the objects.
void GuiFollowCamera();
void GuiHandleInput();
void GuiTick();
// Per frame: inside the scene pass before and after the objects, the 2D pass, the final pass.
void GuiDrawScene();
void GuiDrawOverScene();
void GuiDraw();
void GuiDrawFinal();

// Esc (the main menu), space (the game box, or a skip of the scripted sequence in the full
// edition) and the debug key for the credits; `edition` is DemoEdition.
void HandleGuiGlobalKeys(uint8_t edition);
// The two black bars of the letterbox, when gui_panorama is set.
void DrawLetterbox();

// 1 while the cutscene, dialog or game-over screen is current.
int32_t IsModalGuiActive();
// 1 while a scriptlet runs or a modal screen is current.
int32_t IsCutsceneActive();
