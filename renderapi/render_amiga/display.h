// The display's platform objects and its internal steps (opening, closing, presenting).
#pragma once

#include <cstdint>

struct Window;
struct Screen;
struct BitMap;
struct GLContext;
struct Library;
struct Interface;
struct MsgPort;
struct IORequest;

struct DisplayObjects {
  Window* window = nullptr;
  Screen* screen = nullptr;
  BitMap* bitMap = nullptr;
  int32_t bitMapHeight = 0;
  GLContext* context = nullptr;
  Library* miniGL = nullptr;
  Interface* miniGLMain = nullptr;
  Library* warp3D = nullptr;
  Interface* warp3DMain = nullptr;
  MsgPort* timerPort = nullptr;
  IORequest* timerRequest = nullptr;
  bool timerOpen = false;
  bool pointerVisible = true;
};
extern DisplayObjects Display;

// The mouse scale the display last gave the input layer (0 denominators for none).
struct MouseScaleRecord {
  int32_t width, height, gameWidth, gameHeight;
};
extern MouseScaleRecord DisplayMouseScale;

void OpenGLLibraries();
void OpenDisplay(int32_t width, int32_t height, uint8_t fullScreen, int32_t useGL);
void CloseDisplay();

// The software z-buffer: pitch x height + 64 heap bytes, the start on a 32-byte boundary with
// the heap pointer kept just before it. Null (with pitch and height 0) when the heap is short.
bool MakeSoftwareDepthBuffer(int32_t pitch, int32_t height, bool fillFar);
void FreeSoftwareDepthBuffer();
