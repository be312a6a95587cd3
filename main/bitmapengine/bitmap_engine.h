// The background engine: the current location's background (colour picture, depth picture and
// height map, read from the location's sprite data file), and the view: which 640x480 part of
// the background is shown (scroll), at which magnification (zoom), into which buffer the
// current pass draws and the clip rectangle of that pass. Software sprite drawing uses the view
// as its screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderapi/background_picture.h"

class DStream;

// colourFormat / depthFormat of a picture held whole (JPEG fallback, unpacked depth stream).
constexpr int32_t kWholePictureFormat = 1111;
constexpr int32_t kBackgroundViewWidth = 640;
constexpr int32_t kBackgroundViewHeight = 480;
constexpr int32_t kBackgroundViewPitch = kBackgroundViewWidth * 2;
// The name held, its NUL included; longer names are refused.
constexpr int32_t kBackgroundNameSize = 80;
// Far depth: what depth values no part of the depth picture covers get.
constexpr uint16_t kBackgroundFarDepth = 32000;

// The horizontal limits (inclusive columns) of one screen row, set by the level render.
struct BackgroundRowLimit {
  int32_t left, right;
};

// What the engine reads of the level and the interface, which live in higher libraries; they
// install it. Null members give the engine's defaults (no free scroll, no bottom panel, no
// camera to follow, no projection).
struct BitmapEngineServices {
  const uint8_t* freeScroll = nullptr;         // the level's free-scroll flag
  const uint8_t* bottomPanelShown = nullptr;   // the interface's bottom panel flag
  const int32_t* bottomPanelHeight = nullptr;  // and its height in pixels
  void (*followScroll)() = nullptr;            // the level camera follows a new scroll
  // Screen position of a 3D point; false when it has none.
  bool (*projectToScreen)(const float position[3], float* x, float* y) = nullptr;
};
void SetBitmapEngineServices(const BitmapEngineServices& services);

class BitmapEngine {
 public:
  constexpr BitmapEngine() = default;
  virtual ~BitmapEngine();
  BitmapEngine(const BitmapEngine&) = delete;
  BitmapEngine& operator=(const BitmapEngine&) = delete;

  // Takes the own buffer (once) and puts the view back to 640x480 at zoom 1 and scroll (0, 0);
  // installs the lock hook, so every frame-buffer and depth lock updates the view.
  void Init();
  // Releases every block and the own buffer; back to the constructed state.
  void Free();
  // Loads the background of that name from the location's sprite data file; returns 1. The
  // current name does nothing: callers empty `name` to force a reload. Damaged pictures, a
  // missing depth picture and a name that does not fit are fatal with a message.
  int LoadBackground(const char* backgroundName);
  // View, pitch and clip from the last lock and the zoom; the scroll too when clampScroll.
  void UpdateView(int clampScroll);
  void SetScroll(int32_t x, int32_t y);
  void SetZoom(int clampScroll, float newZoom);
  // The depth picture into the view: rows top-down on the software renderer, bottom-up on GL
  // (the depth image's row order).
  void CopyDepthTiles();
  // Software renderer: the colour picture into the view; GL renderer: the compositor draws it.
  void DrawBackgroundTiles();
  // While zoomed, stretches the own buffer's clip rectangle over the last locked buffer.
  void BlitZoomed();
  // position[2] plus the height map's offset under the point's screen position.
  float FloorHeightAt(const float position[3]) const;

  // What the lock hook records: the buffer, pitch and size of the last lock.
  void NoteLock(void* pixels, int32_t lockPitch, int32_t width, int32_t height);

  uint8_t* heightMap = nullptr;
  int32_t heightMapWidth = 0, heightMapHeight = 0;
  const uint8_t* heightTable = nullptr;  // 256 little-endian 32-bit offsets
  const uint8_t* heightCells = nullptr;
  uint8_t* colourBlock = nullptr;
  size_t colourBlockSize = 0;
  int32_t colourFormat = 0;
  int32_t colourTileCount = 0;
  const BackgroundTile* colourTiles = nullptr;
  const uint8_t* colourBase = nullptr;
  uint8_t* depthBlock = nullptr;
  size_t depthBlockSize = 0;
  int32_t depthFormat = 0;
  int32_t depthTileCount = 0;
  const BackgroundTile* depthTiles = nullptr;
  const uint8_t* depthBase = nullptr;
  const BackgroundRowLimit* rowLimits = nullptr;  // one per screen row, or null
  uint16_t* ownBuffer = nullptr;                  // 640x480, 32-byte aligned
  uint8_t zoomed = 0;
  int32_t pitch = 0;
  uint16_t* view = nullptr;
  float zoom = 1.0f;
  int32_t scrollX = 0, scrollY = 0;
  int32_t viewWidth = 0, viewHeight = 0;
  int32_t backgroundWidth = 0, backgroundHeight = 0;
  int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  char name[kBackgroundNameSize] = {};
  // The last lock's buffer and pitch (the view when not zoomed; the stretch's destination).
  uint16_t* lockedPixels = nullptr;
  int32_t lockedPitch = 0;
  int32_t lockedWidth = kBackgroundViewWidth, lockedHeight = kBackgroundViewHeight;

 private:
  void ReleasePictures();
  void LoadHeightMap();
  void LoadColourPicture();
  void LoadJpegFallback();
  void LoadDepthPicture();
  void PublishPicture();
  void CopyPicture(bool depth);
  void CopyTile(int64_t x, int64_t y, int32_t width, int32_t height, const uint16_t* pixels,
                bool bottomUp);
  void ClampScroll();
  int32_t BottomAllowance() const;
};

// The one engine, of the level's view.
extern BitmapEngine TheBitmapEngine;
// The stream "strBkg", shared by the JPEG fallback and by sprites loaded from files.
extern DStream BackgroundStream;

// Unpacks a compressed depth stream (the codes after the 12-byte header) into `count` values,
// each passed through `table` unless it is null; values no code writes are left as they were.
// A stream that writes past `count` values or runs past its bytes is fatal, naming `entryName`.
void UnpackDepthStream(const uint8_t* codes, size_t codeBytes, uint16_t* out, size_t count,
                       const uint16_t* table, const char* entryName);

// The game's initialisation step and the main loop's zoom around full-screen modes.
void BackgroundEngineInit();
void BackgroundEngineSetZoom(float zoom, bool clampScroll);
