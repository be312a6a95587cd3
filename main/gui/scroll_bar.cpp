/*
 * Keeps an integer value and the thumb's pixel offset in step along one axis. SetValue and a page
 * click set the value and derive the offset; dragging, the arrow keys and the wheel move the
 * offset and derive the value. The orientation has to be set through Init before SetGeometry,
 * which uses it to choose the axis that is shortened to the thumb's travel. Update reads the input
 * and changes this state, and the drawing methods only read it.
 */
#include "main/gui/scroll_bar.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/input.h"
#include "main/bitmapengine/sprite.h"
#include "main/gui/font/sheet_font.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_utils/rects.h"

namespace {

constexpr int32_t kKeyUp = 140, kKeyDown = 141, kKeyLeft = 142, kKeyRight = 143;
constexpr int32_t kKeyStep = 10;
constexpr int32_t kWheelStep = 20;
constexpr int32_t kWheelReach = 100;  // the wheel acts this far left of the bar too
constexpr int32_t kValueFont = 1;

// Sums of coordinates are formed in 64 bits and cut to the 32-bit range here, so extreme positions
// cannot overflow.
int32_t Saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A float range bound as an int, negative ones 0.
int32_t Bound(float v) {
  // Written as a negated comparison so that NaN also gives 0.
  if (!(v > 0.0f)) return 0;
  // 2147483520 is the largest float below 2^31; a larger one does not fit int32_t, and converting
  // it would be undefined.
  return v >= 2147483520.0f ? INT32_MAX : int32_t(v);
}

}  // namespace

void GScrollBar::Init(int32_t barOrientation, const Sprite* barPicture) {
  picture = barPicture;
  orientation = barOrientation;
  if (picture == nullptr) return;
  trackWidth = picture->FrameWidth(0);
  trackHeight = picture->FrameHeight(0);
  thumbWidth = picture->FrameWidth(1);
  thumbHeight = picture->FrameHeight(1);
  (Horizontal() ? trackWidth : trackHeight) -= Horizontal() ? thumbWidth : thumbHeight;
  pageStep = 1;
  clickMargin = 0;
}

void GScrollBar::SetGeometry(int32_t width, int32_t height, int32_t thumbW, int32_t thumbH,
                             int32_t margin, int32_t page) {
  // Both sizes start as the full track; the thumb's length then comes off along the axis only. A
  // vertical track of 175 with a thumb of 29 leaves a travel of 146.
  trackWidth = width;
  trackHeight = height;
  thumbWidth = thumbW;
  thumbHeight = thumbH;
  (Horizontal() ? trackWidth : trackHeight) -= Horizontal() ? thumbWidth : thumbHeight;
  clickMargin = margin;
  pageStep = page;
}

void GScrollBar::SetPosition(int32_t left, int32_t top) {
  x = left;
  y = top;
}

void GScrollBar::SetRange(float low, float high) {
  minimum = Bound(low);
  maximum = Bound(high);
  SetValue(minimum);
}

void GScrollBar::SetValue(int32_t v) {
  // The minimum is applied last, so it wins if the bounds are the wrong way round, a case
  // std::clamp does not allow.
  value = std::max(std::min(v, maximum), minimum);
  ThumbFromValue();
}

// An empty range has no thumb.
void GScrollBar::ThumbFromValue() {
  thumbShown = minimum != maximum;
  if (!thumbShown) return;
  // The empty range has already returned, so the divisor is not zero. With range 0 to 10 and
  // travel 146, value 3 gives 43.8, kept as offset 43.
  const double share = (double(value) - minimum) / (double(maximum) - minimum);
  thumbOffset = Saturated(int64_t(share * Travel()));
}

// Rounded to the nearest value; the offset itself keeps its pixel.
void GScrollBar::ValueFromThumb() {
  const int32_t travel = Travel();
  thumbOffset = std::clamp(thumbOffset, 0, std::max(travel, 0));
  // A thumb as long as its track has no travel to divide by, so the value rests at the minimum.
  if (travel <= 0) {
    value = minimum;
    return;
  }
  // The added half rounds: with range 0 to 10 and travel 146, offset 43 gives 2.95 + 0.5, so value
  // 3, the one that SetValue placed there.
  const double v = minimum + double(thumbOffset) / travel * (double(maximum) - minimum) + 0.5;
  value = std::clamp(Saturated(int64_t(v)), std::min(minimum, maximum), maximum);
}

// Small steps add up because the offset is kept even when the value does not change: with range 0
// to 2 and travel 146, the fourth step of 10 pixels is the first to reach value 1.
void GScrollBar::MoveThumb(int32_t pixels) {
  thumbOffset = Saturated(int64_t(thumbOffset) + pixels);
  thumbShown = true;
  ValueFromThumb();
}

// Across the axis the thumb is centred and may overhang: a track 12 wide with a thumb of 15 shifts
// it by -1.
void GScrollBar::ThumbPosition(int32_t* outX, int32_t* outY) const {
  if (Horizontal()) {
    *outX = Saturated(int64_t(x) + thumbOffset);
    *outY = Saturated(int64_t(y) + (int64_t(trackHeight) - thumbHeight) / 2);
  } else {
    *outX = Saturated(int64_t(x) + (int64_t(trackWidth) - thumbWidth) / 2);
    *outY = Saturated(int64_t(y) + thumbOffset);
  }
}

int32_t GScrollBar::Update() {
  const int32_t px = MouseX, py = MouseY;
  const bool wheelUp = MouseClicked(kMouseWheelUp) != 0;
  const bool wheelDown = MouseClicked(kMouseWheelDown) != 0;
  if (MouseAnyState(kMouseLeft) == 0 && !wheelUp && !wheelDown) {
    if (maximum == 0) ThumbFromValue();
    dragging = 0;
    return 1;
  }
  const bool clicked = MouseClicked(kMouseLeft) != 0;
  int32_t thumbX = 0, thumbY = 0;
  ThumbPosition(&thumbX, &thumbY);
  const PortRect thumb = {thumbX, thumbY, Saturated(int64_t(thumbX) + thumbWidth),
                          Saturated(int64_t(thumbY) + thumbHeight)};
  // A drag starts only with a fresh click on the thumb, but then goes on when the pointer leaves
  // it, until the button is up.
  if (clicked && PointInRect(thumb, px, py) != 0) dragging = 1;
  const int32_t right = Saturated(int64_t(x) + trackWidth);
  // On a vertical bar trackHeight is only the travel, so the thumb's height is added to reach the
  // track's real end.
  const int32_t bottom = Saturated(int64_t(y) + trackHeight + thumbHeight);
  bool moved = false;
  if ((clicked || MouseDoubleClicked(kMouseLeft) != 0) && dragging == 0) {
    PortRect track = {x, y, right, bottom};
    (Horizontal() ? track.left : track.top) -= clickMargin;
    (Horizontal() ? track.right : track.bottom) += clickMargin;
    if (PointInRect(track, px, py) != 0) {
      const int64_t along = Horizontal() ? int64_t(px) - x : int64_t(py) - y;
      // The side of the click decides the direction: at offset 73, a click 40 pixels along goes
      // one page back and one 120 along goes forward.
      SetValue(Saturated(int64_t(value) + (along < thumbOffset ? -pageStep : pageStep)));
      moved = true;
    }
  }
  if (dragging != 0) {
    // Half the thumb is taken off so that its middle sits under the pointer: 100 pixels along with
    // a thumb of 29 gives offset 86.
    const int64_t at =
        Horizontal() ? int64_t(px) - x - thumbWidth / 2 : int64_t(py) - y - thumbHeight / 2;
    thumbOffset = Saturated(at);
    thumbShown = true;
    ValueFromThumb();
    moved = true;
  }
  const int32_t lessKey = Horizontal() ? kKeyLeft : kKeyUp;
  const int32_t moreKey = Horizontal() ? kKeyRight : kKeyDown;
  // Both keys of a pair may act in one tick.
  for (const auto& [key, step] : {std::pair{lessKey, -kKeyStep}, std::pair{moreKey, kKeyStep}}) {
    if (KeyDown(key) == 0) continue;
    MoveThumb(step);
    moved = true;
  }
  const PortRect wheelArea = {Saturated(int64_t(x) - kWheelReach), y, right, bottom};
  if ((wheelUp || wheelDown) && PointInRect(wheelArea, px, py) != 0) {
    MoveThumb(wheelUp ? -kWheelStep : kWheelStep);
    moved = true;
  }
  return moved ? 1 : 0;
}

void GScrollBar::Draw() {
  if (picture == nullptr) return;
  picture->Draw(x, y, 0);
  if (thumbShown) {
    int32_t thumbX = 0, thumbY = 0;
    ThumbPosition(&thumbX, &thumbY);
    picture->Draw(thumbX, thumbY, 1);
  }
  char text[16];
  snprintf(text, sizeof text, "%d", int(value));
  DrawSheetText(x, y, text, kValueFont);
}

void GScrollBar::DrawThumb() const {
  // This uses the shared scroll bar sprite and not the bar's own picture, so a bar set up without
  // a picture can still show its thumb.
  const Sprite* sprite = GuiResources().scrollBar;
  if (sprite == nullptr || !thumbShown) return;
  int32_t thumbX = 0, thumbY = 0;
  ThumbPosition(&thumbX, &thumbY);
  sprite->Draw(thumbX, thumbY, 0);
}
