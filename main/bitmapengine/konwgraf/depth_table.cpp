// The location's depth table: raw 16-bit depths of the pictures to renderer depths, along the
// straight line that the camera's ".cfg" entry gives.
#include <cmath>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/ut/key_value_text.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "renderapi/render_state.h"

namespace {

constexpr char kNoUsableTable[] = "DirectX initialization failure. Please restart your computer.";
constexpr double kSqrtTwo = 1.41421356237319;
constexpr double kRawAtSecondGrey = 65280.0;
constexpr int32_t kLoadingWaits = 1000;  // no loading-screen task runs here to clear the flag

struct DepthLine {
  double start, end;  // renderer depth / 32000 at raw value 0 and 65536
  bool usable;
};

// Degenerate cameras (equal grey levels, no distance, a zero front plane, values that are not
// numbers) are refused before anything is divided.
DepthLine LineOfCamera(const KeyValueText& cfg) {
  double tl = cfg.GetFloat("tl", -1.0f);
  if (tl < 0.0) {
    double frontPlane = cfg.GetFloat("frontPlane", 600.0f);
    double gscale = cfg.GetFloat("gscale", 200.0f);
    int32_t g0 = cfg.GetInt("g0", 0);
    int32_t g1 = cfg.GetInt("g1", 0);
    double r = frontPlane * kSqrtTwo;
    if (g0 == g1 || r == 0.0) return {0.0, 0.0, false};
    double h = 0.5;
    double c = (gscale - r) / (-2.0 * r);
    double greys = double(g0) - double(g1);
    double a = c + double(g1) * (c - h) / greys;
    double b = a + kRawAtSecondGrey * (h - c) / greys;
    return {a, b, std::isfinite(a) && std::isfinite(b)};
  }
  float dx = cfg.GetFloat("vx", 0.0f) - cfg.GetFloat("tx", 0.0f);
  float dy = cfg.GetFloat("vy", 0.0f) - cfg.GetFloat("ty", 0.0f);
  float dz = cfg.GetFloat("vz", 0.0f) - cfg.GetFloat("tz", 0.0f);
  float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  double sum = double(d) + tl;
  if (!(sum > 0.0) || !std::isfinite(sum)) return {0.0, 0.0, false};
  return {1.0, 1.0 - tl / sum, true};
}

bool Constant(const uint16_t* table) {
  uint32_t first;
  memcpy(&first, table, 4);
  for (int32_t i = 2; i < kDepthTableEntries; i += 2) {
    uint32_t word;
    memcpy(&word, table + i, 4);
    if (word != first) return false;
  }
  return true;
}

}  // namespace

void BuildCameraDepthTable(const char* cfgText, int32_t cfgLength, uint16_t* table) {
  LoadingShow = 0;
  for (int32_t waits = 0; LoadingDrawing && waits < kLoadingWaits; ++waits) PortSleep(0);
  memset(table, 0xFF, kDepthTableBytes);
  DepthLine line{1.0, 0.0, true};
  if (cfgText != nullptr) {
    KeyValueText cfg;
    cfg.Attach(cfgText, cfgLength);
    line = LineOfCamera(cfg);
  }
  // One build is enough: the computation is deterministic, so nine more would change nothing.
  if (line.usable) {
    BuildDepthLookup(table, float(line.start), float(line.end));
    // Past 32,000 a value would read as farther than anything the renderer draws.
    for (int32_t i = 0; i < kDepthTableEntries; ++i)
      if (table[i] > kBackgroundFarDepth) table[i] = kBackgroundFarDepth;
  }
  if (!line.usable || Constant(table)) RaiseError("%s", kNoUsableTable);
  LoadingShow = 1;
}
