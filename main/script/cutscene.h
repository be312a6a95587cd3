// What the level render calls of the cutscene timeline.
#pragma once

// Advances the cutscene devices by one frame and draws them in the 3D scene.
void AdvanceCutsceneDevices();
