// What the level render calls of the cutscene timeline (main/script/cutscene/).
#pragma once

// Draws the timeline's active devices (CutsceneTimeline::UpdateDevices): once per frame.
void AdvanceCutsceneDevices();
