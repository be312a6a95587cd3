// Picasso96 stand-in: display modes and their attributes, board data, off-screen bitmaps of 16
// and 24 bits, pixel-array writes into a window or a bitmap, and rectangle fills.
#pragma once

#include <cstdint>

struct Window;
struct BitMap;

constexpr uint32_t P96IDA_WIDTH = 0;
constexpr uint32_t P96IDA_HEIGHT = 1;
constexpr uint32_t P96IDA_DEPTH = 4;
constexpr uint32_t P96IDA_BOARDNUMBER = 7;
constexpr uint32_t P96BD_TOTALMEMORY = 0x80050065;  // the board-data tag the display asks for
constexpr uint32_t RGBFB_R8G8B8 = 1;                // 3 bytes a pixel: red, green, blue
constexpr uint32_t RGBFB_R5G6B5 = 10;
constexpr uint32_t kInvalidModeId = 0xFFFFFFFF;

struct DisplayModeInfo {
  uint32_t id;
  int32_t width, height, depth;
  // The mode can be shown in a window; the system's other modes are full-screen modes of the
  // monitor (a window of the whole screen's size would hide the desktop).
  bool windowed = false;
};

// Attribute of a mode id; 0 (width, height, depth) or -1 (board) when the id is unknown.
int32_t p96GetModeIDAttr(uint32_t modeId, uint32_t attribute);
// The listed mode nearest to the nominal size at that depth; kInvalidModeId when none.
uint32_t p96BestModeIDTags(int32_t nominalWidth, int32_t nominalHeight, int32_t depth);
// Board data: false when the board does not answer.
bool p96GetBoardDataTags(uint32_t board, uint32_t tag, uint64_t* value);

// The modes the stand-ins report: the system's (the monitor's modes, then one window mode of the
// game's 640x480), or the list a test installed (count 0 with a null list restores the
// system's).
int32_t DisplayModeCount();
DisplayModeInfo DisplayModeAt(int32_t index);
void SetDisplayModesForTests(const DisplayModeInfo* modes, int32_t count);

// A cleared bitmap: RGB565 pixels, or 3-byte red, green, blue pixels when the format is
// RGBFB_R8G8B8 (the depth then counts as 24).
BitMap* p96AllocBitMap(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t flags,
                       Window* friendWindow, uint32_t rgbFormat);
void p96FreeBitMap(BitMap* bitMap);
// Writes RGB565 pixels (bytesPerRow apart) at x, y of the window, or of a 16-bit bitmap.
void p96WritePixelArray(const void* pixels, int32_t bytesPerRow, Window* window, int32_t x,
                        int32_t y, int32_t width, int32_t height);
void p96WritePixelArrayToBitMap(const void* pixels, int32_t bytesPerRow, BitMap* bitMap, int32_t x,
                                int32_t y, int32_t width, int32_t height);
// Writes 24-bit pixels (red, green, blue bytes, bytesPerRow apart) at x, y of a 24-bit bitmap,
// clipped to it.
void p96WriteRGBPixelArrayToBitMap(const void* rgb, int32_t bytesPerRow, BitMap* bitMap, int32_t x,
                                   int32_t y, int32_t width, int32_t height);
// Fills a rectangle of a bitmap of either depth with a colour 0xAARRGGBB, clipped to it.
void p96RectFill(BitMap* bitMap, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t argb);
