// The auto-scroll window: its construction, its step and its attribute list.
#include "main/gui/gui_utils/auto_scroll_window.h"

#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"

namespace {

constexpr float kStep = 1.0f / 15.0f;
constexpr float kQuarterTurn = 1.570796315f;
constexpr float kNothingToDo = 2.0f;

}  // namespace

QUARNEL_CLASS_ATTRIBUTES(cAutoScrollWin, GameObject, [](AttributeList& list) {
  list.Int<&cAutoScrollWin::dX>("dX");
  list.Int<&cAutoScrollWin::dY>("dY");
  list.Float<&cAutoScrollWin::SX>("SX");
  list.Float<&cAutoScrollWin::SY>("SY");
  list.Float<&cAutoScrollWin::camera_move_advance>("camera_move_advance");
  list.Float<&cAutoScrollWin::camera_move_speed>("camera_move_speed");
})

cAutoScrollWin::cAutoScrollWin(int32_t x, int32_t y) : GameObject(nullptr) {
  // Runs while this object is not yet in the world, since the caller adds it later, so it reaches
  // the earlier scrollers and not this one.
  KillObjectByType(kTypeAutoScrollWin);
  SX = float(TheBitmapEngine.scrollX);
  SY = float(TheBitmapEngine.scrollY);
  // Takes off half of a 640 by 480 view: the point (1000, 500) gives the scroll (680, 260).
  dX = SaturateToInt(double(x) - 320.0);
  dY = SaturateToInt(double(y) - 240.0);
  if (std::hypot(float(dX) - SX, float(dY) - SY) < kNothingToDo) to_kill = 1;
  camera_move_advance = camera_move_speed = kStep;
}

void cAutoScrollWin::PreUpdate() {
  // The sine over a quarter turn makes the early steps the largest: progress 1/15 already covers
  // about 0.10 of the way, and 8/15 about 0.74.
  const float s = std::sin(camera_move_advance * kQuarterTurn);
  camera_move_advance += camera_move_speed;
  // The last step sets the target itself instead of an interpolated value, so rounding cannot
  // leave the view short of it.
  if (camera_move_advance > 1.0f) {
    to_kill = 1;
    camera_move_advance = 1.0f;
    TheBitmapEngine.SetScroll(dX, dY);
    return;
  }
  TheBitmapEngine.SetScroll(SaturateToInt(SX + s * (float(dX) - SX)),
                            SaturateToInt(SY + s * (float(dY) - SY)));
}

cAutoScrollWin* CreateAutoScrollWin(int32_t x, int32_t y) { return new cAutoScrollWin(x, y); }
