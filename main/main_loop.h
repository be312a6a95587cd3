// The main loop: pending requests, then one logic tick of the current game mode when one is
// due at LogicRateF ticks per second, or else one rendered frame. Game modes sit on a stack so
// a screen opened from another returns to it.
#pragma once

#include <cstdint>

#include "main/game_modes.h"

struct RendererDescriptor;

constexpr int32_t kModeStackCapacity = 31;
constexpr float kDefaultLogicRate = 30.0f;

struct MainLoopState {
  int32_t viewX, viewY, viewWidth, viewHeight;
  uint8_t fullScreen;
  int32_t currentMode;
  uint8_t screenshotRequest;
  uint8_t recording;
  int32_t stackCount;
  int32_t stack[kModeStackCapacity];
  double clockStart;
};
extern MainLoopState LoopState;

extern int32_t ModeRequest;
extern float LogicRateF;
extern float InterpolationFraction;
extern int32_t ScreenshotNumber;
extern RendererDescriptor* ActiveDisplayMode;

void MainLoop();
// Consumes ModeRequest.
void ApplyModeRequest();
void LogicStep();
void RenderStep();
void InitGameState();
void ApplyVideoMode(int32_t reload, uint8_t fullScreen);
void SaveRenderMode();
// The screenshot step of a frame: one shot, or every second frame while recording.
void TakeScreenshotIfRequested();
