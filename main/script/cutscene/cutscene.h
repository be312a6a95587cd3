// What the level render calls of the cutscene timeline (cutscene_timeline.h).
#pragma once

// Draws the timeline's active devices (CutsceneTimeline::UpdateDevices): once per frame.
void AdvanceCutsceneDevices();
