// cAutoScrollWin: a world object that scrolls the view smoothly to a point of the background
// (fast at first, slowing down, 15 steps) and then removes itself. At most one runs: a new one
// retires the one before it.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class cAutoScrollWin : public GameObject {
  QUARNEL_REGISTERED_CLASS(cAutoScrollWin)
 public:
  // The class registry's (a save's scroller, whose fields its attributes then give).
  explicit cAutoScrollWin(Scripter* script) : GameObject(script) {}
  // A scroller that brings the background point (x, y) to the middle of the view; one that
  // has nothing to do (under 2 pixels away) is marked for deletion at once.
  cAutoScrollWin(int32_t x, int32_t y);
  int32_t GetTypeCode() override { return kTypeAutoScrollWin; }
  // The scroll step, before the camera and the interface.
  void PreUpdate() override;
  int32_t dX = 0;  // the target scroll
  int32_t dY = 0;
  float SX = 0.0f;  // the scroll at the start
  float SY = 0.0f;
  float camera_move_advance = 0.0f;  // progress, 0 to 1
  float camera_move_speed = 0.0f;    // progress per step
};
QUARNEL_DECLARE_CLASS_LIST(cAutoScrollWin)

// The scroller for the point; the caller adds it to the world (which deletes it at once when it
// is already marked).
cAutoScrollWin* CreateAutoScrollWin(int32_t x, int32_t y);
