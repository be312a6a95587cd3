// Warp3D stand-in: the list of screen modes hardware drawing can use.
#pragma once

#include <cstdint>

struct W3DScreenMode {
  uint32_t modeId;
  int32_t width, height, depth;
  bool windowed;  // can be shown in a window
  W3DScreenMode* next;
};

// The display modes in list order; null when there are none. Free with W3DFreeScreenModeList.
W3DScreenMode* W3DGetScreenModeList();
void W3DFreeScreenModeList(W3DScreenMode* list);
