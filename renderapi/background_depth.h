// The background's depth in the GL depth buffer: before 3D drawing, the background's depth
// picture (DepthImageBuffer) becomes horizontal GL lines of equal depth, drawn with colour writes
// masked, where the background lies in front of the farthest 3D vertex drawn. The list of lines
// is rebuilt on every fifth call, or at once after the rebuild counter is reset (by opening a
// display, and by the level when its view scrolls). Nothing of this runs on the software path.
#pragma once

#include <cstdint>

constexpr int32_t kDepthLineCapacity = 320000;  // points; two per line
constexpr int32_t kDepthRowCount = 480;

// The first and one-past-last x of the background visible in one screen row.
struct DepthRowSpan {
  int32_t first, end;
};

struct DepthLinePoint {
  float x, y, z;
};

struct BackgroundDepthState {
  float depthLimit = -999.0f;  // largest vertex depth drawn since the last rebuild
  int32_t pointCount = 0;
  int32_t rebuildCounter = 0;  // 0..4; the list is rebuilt when it is 0
  uint8_t exactCompare = 0;    // runs end at any change of depth, not only beyond 49 units
  const DepthRowSpan* rowSpans = nullptr;  // the level's 480 spans, entry 0 the top row
};

extern BackgroundDepthState BackgroundDepth;

// The level's table of row spans (null: no depth lines).
void SetLevelRowSpans(const DepthRowSpan* spans);
void SetDepthLineExactCompare(uint8_t on);
void ResetDepthLineRebuild();
// Called by the GL triangle flush with the largest depth it drew.
void RaiseBackgroundDepthLimit(float depth);

// GL only; nothing on the software renderer.
void LoadBackgroundDepth();
void LoadBackgroundDepthGL();
// Rebuilds the list when due, then draws it.
void DrawBackgroundDepthLines(const DepthRowSpan* spans);
// The same lines through glBegin and glVertex; nothing calls it.
void DrawBackgroundDepthLinesImmediate(const DepthRowSpan* spans, int32_t x);

// The list as last built.
const DepthLinePoint* DepthLinePoints();
