// The graphics conversion cache: pictures converted once to the screen's pixel format.
#pragma once

void CreateGraphicsCacheFiles();
// Converts the common sprite data for the screen; false when that fails.
bool ConvertCommonSpriteData(const char* cachePath, const char* sourcePath,
                             const char* sourceDirectory);
