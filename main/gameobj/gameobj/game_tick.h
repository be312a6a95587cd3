// The level mode: one logic tick (view keys, then the game tick over every object, the
// interface, the scriptlets, the camera and the fades, then the deletion of marked objects) and
// one frame (background with its depth, the objects' 2D and 3D passes, shadows, the interface).
// The order of both is what the object classes, the interface and the scripts rely on.
#pragma once

#include <cstdint>

#include "main/bitmapengine/bitmap_engine.h"

constexpr int32_t kDirtyRowCount = 480;

// Frames the view still shakes; counted down by the frame.
extern int32_t ScreenShakeFrames;
// While set (a shake) the background scroll is not clamped to the background.
extern uint8_t FreeScrollFlag;
// Per screen row the columns {left, right} (inclusive) of the background redrawn this frame;
// {640, -1} is an empty row. Rebuilt only in frames that refresh the depth.
extern BackgroundRowLimit DirtyRows[kDirtyRowCount];

// 1 when the display can draw projected shadows: the main loop sets it with each display.
extern uint8_t ShadowsAvailable;

// The level game mode's logic step (the view keys, then GameTick) and its frame (RenderLevel);
// the level change runs both to settle and to draw a new location.
void LevelLogicStep();
void LevelRenderStep();
// The level's zoom, restored on the background after the inventory or credits drew.
float LevelZoomValue();
// One logic tick of the loaded location.
void GameTick();
// One frame of the loaded location, into the frame buffer (the main loop presents it).
void RenderLevel();
// A negative count is taken as 0.
void SetScreenShake(int32_t frames);
// Widens the dirty rows over a screen rectangle (8 pixels more on each side); a rectangle
// entirely off the screen adds nothing.
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
