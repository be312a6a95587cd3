/*
 * Moves the level view by projecting world points into background pixels and turning them into
 * scroll positions. A target is the point less about half the view, reached either at once or by a
 * sixth of the remaining distance per call. The focus and follow functions settle
 * GameBoxScrollRoom before they scroll, because it decides how far down the view may go.
 */
#include "main/gui/gui_camera.h"

#include <algorithm>

#include "core/input.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/scriptlets/scriptlets.h"

namespace {

constexpr float kPointRise = 160.0f;
constexpr int32_t kHalfViewWidth = 320;
constexpr int32_t kFocusRow = 230;  // the object's point sits a little above the middle
constexpr int32_t kHalfViewHeight = 240;
constexpr int32_t kEaseDivisor = 6;
constexpr int32_t kEdgeStep = 25;
constexpr int32_t kLeftEdge = 19, kRightEdge = 620, kTopEdge = 14, kBottomEdge = 465;

bool GuiTakesOverView() { return ScriptletRunning() != 0 || IsModalGuiActive() != 0; }

// Converting a double beyond the int range directly would be undefined, hence the saturating
// conversion.
void ScrollTo(double x, double y) { TheBitmapEngine.SetScroll(SaturateToInt(x), SaturateToInt(y)); }

// A sixth of the way from the current scroll, truncated.
void EaseTowards(double x, double y) {
  // From 100 towards 160 the first call gives 110 and the second 118. Truncation makes a rising
  // scroll stop up to five pixels short: from 155 the step gives 155.83, which is 155 again.
  const BitmapEngine& view = TheBitmapEngine;
  ScrollTo(view.scrollX + (x - view.scrollX) / kEaseDivisor,
           view.scrollY + (y - view.scrollY) / kEaseDivisor);
}

}  // namespace

void CameraPointOf(GameObject& object, float* x, float* y) {
  Vec3 point = ZeroVec3;
  if (object.IsActor() != 0)
    point = static_cast<Actor&>(object).Position();
  else
    object.GetPosition(point);
  point.z += kPointRise * ActorScale;
  ProjectToScreen(point, x, y);
}

void FocusCameraOn(GameObject* object) {
  // When neither condition holds, the room keeps its earlier value.
  if (GuiTakesOverView())
    GameBoxScrollRoom = 0;
  else if (GameBoxShown != 0)
    GameBoxScrollRoom = 1;
  if (object == nullptr) return;
  float x = 0.0f, y = 0.0f;
  CameraPointOf(*object, &x, &y);
  ScrollTo(double(x) - kHalfViewWidth, double(y) - kFocusRow);
  object->ResetScreenRect();
}

void FollowPartyCamera(int32_t ease) {
  if (GameBoxShown != 0) GameBoxScrollRoom = 1;
  // Tested second so that a running scriptlet or a modal screen overrides a visible game box.
  if (GuiTakesOverView()) GameBoxScrollRoom = 0;
  if (ActiveHeroCount == 0) return;
  float minX = 999999.0f, minY = 999999.0f, maxX = -1.0f, maxY = -1.0f;
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    float x = 0.0f, y = 0.0f;
    CameraPointOf(*ActiveHeroList[i], &x, &y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // Points at x 400 and 800 have their middle at 600, which gives a scroll of 280.
  double targetX = double(minX) + (double(maxX) - minX) / 2 - kHalfViewWidth;
  double targetY = double(minY) + (double(maxY) - minY) / 2 - kHalfViewHeight;
  if (ease == 0)
    ScrollTo(targetX, targetY);
  else
    EaseTowards(targetX, targetY);
}

void CameraStepToPoint(int32_t x, int32_t y) { EaseTowards(x, y); }

void FollowObjectCamera(GameObject* object) {
  if (GameBoxShown != 0) GameBoxScrollRoom = 1;
  if (CurrentGuiProc == &Screens().monstersTask || GuiTakesOverView()) GameBoxScrollRoom = 0;
  if (object == nullptr) return;
  float x = 0.0f, y = 0.0f;
  CameraPointOf(*object, &x, &y);
  const BitmapEngine& view = TheBitmapEngine;
  // The panel's height is in screen pixels, so dividing by the zoom turns it into background
  // pixels.
  const double allowance = GameBoxScrollRoom != 0 ? BottomPanelHeight / double(view.zoom) : 0.0;
  double wantedX = std::min(double(x) - kHalfViewWidth, double(view.backgroundWidth) - 640);
  // The target itself is limited, so the easing heads for a reachable position. With a background
  // 1000 high, y 900 and an allowance of 50, the wanted 670 becomes 570.
  double wantedY = std::min(double(y) - kFocusRow, double(view.backgroundHeight) + allowance - 480);
  // Zero is applied last, so a background smaller than the view gives 0 and not a negative scroll.
  EaseTowards(std::max(wantedX, 0.0), std::max(wantedY, 0.0));
}

void AdventureFollowCamera() {
  FollowObjectCamera(SelectedHero());
  // A reference and not a copy: the vertical step below has to start from the scroll the
  // horizontal one left, so a pointer in a corner moves the view both ways.
  const BitmapEngine& view = TheBitmapEngine;
  if (MouseX <= kLeftEdge)
    TheBitmapEngine.SetScroll(view.scrollX - kEdgeStep, view.scrollY);
  else if (MouseX > kRightEdge)
    TheBitmapEngine.SetScroll(view.scrollX + kEdgeStep, view.scrollY);
  if (MouseY <= kTopEdge)
    TheBitmapEngine.SetScroll(view.scrollX, view.scrollY - kEdgeStep);
  else if (MouseY > kBottomEdge)
    TheBitmapEngine.SetScroll(view.scrollX, view.scrollY + kEdgeStep);
}
