// What the level change calls of the loading screen (startup_data.cpp), around its loading.
// A loading-screen task would draw meanwhile; none runs on this platform, so both return at
// once.
#pragma once

void StartLoadingScreen();
void StopLoadingScreen();
