// The background engine: the current background, its depth image and the view.
#pragma once

void BackgroundEngineInit();
void BackgroundEngineSetZoom(float zoom, bool clampScroll);
