// The scroll bar: its range and value, the rounding from the thumb, the page click beside the
// thumb, the drag, the arrow keys and the wheel (looked at only while the left button is active
// or a wheel event came), and a bar with nothing to travel or scroll.
#include "main/gui/scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/support/gui_driver.h"

namespace {

constexpr uint16_t kRawDown = 0x4D, kRawRight = 0x4E;

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.StartInput();
    // Vertical, at (100, 50): a 20x166 track and a 20x20 thumb, so the thumb travels 146.
    bar.Init(1, nullptr);
    bar.SetGeometry(20, 166, 20, 20, 0, 1);
    bar.SetPosition(100, 50);
  }
  // One tick of input given to the bar; its answer.
  int32_t Tick(const GuiInput& in) {
    int32_t answer = -1;
    input.Tick(in, [&] { answer = bar.Update(); });
    return answer;
  }
  static GuiInput HeldAt(int16_t x, int16_t y) {
    GuiInput in;
    in.movePointer = true;
    in.x = x;
    in.y = y;
    in.buttonsDown = 1;
    return in;
  }
  GuiDriver input;
  WS_ScrollBar bar;
};

TEST_F(ScrollBarTest, TheRangeHoldsTheValueAndAnEmptyRangeHasNoThumb) {
  EXPECT_EQ(bar.trackHeight, 146);
  bar.SetRange(0.0f, -2.0f);
  EXPECT_EQ(bar.minimum, 0);
  EXPECT_EQ(bar.maximum, 0);
  EXPECT_EQ(bar.GetValue(), 0);
  EXPECT_FALSE(bar.ThumbShown());
  bar.SetRange(0.0f, 5.0f);
  EXPECT_TRUE(bar.ThumbShown());
  bar.SetValue(7);
  EXPECT_EQ(bar.GetValue(), 5);
  EXPECT_EQ(bar.thumbOffset, 146);
  bar.SetValue(-1);
  EXPECT_EQ(bar.GetValue(), 0);
  bar.SetRange(2.9f, 4.0f);  // bounds become ints, the value the minimum
  EXPECT_EQ(bar.minimum, 2);
  EXPECT_EQ(bar.GetValue(), 2);
  int32_t x = 0, y = 0;
  bar.SetValue(3);
  bar.ThumbPosition(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50 + 73);
}

// A thumb dragged by its middle: offset 36 of 146 over the range 0..2 rounds to 0, 37 to 1,
// while the offset keeps its pixel; the drag ends on the first idle tick.
TEST_F(ScrollBarTest, ADraggedThumbRoundsToTheNearestValue) {
  bar.SetRange(0.0f, 2.0f);
  EXPECT_EQ(Tick(ClickAt(110, 60)), 1);  // on the thumb
  EXPECT_EQ(bar.dragging, 1);
  const struct {
    int16_t y;
    int32_t offset, value;
  } drags[] = {{50 + 10 + 36, 36, 0},
               {50 + 10 + 37, 37, 1},
               {50 + 10 + 146, 146, 2},
               {400, 146, 2},
               {0, 0, 0}};
  for (const auto& d : drags) {
    EXPECT_EQ(Tick(HeldAt(110, d.y)), 1);
    EXPECT_EQ(bar.thumbOffset, d.offset) << d.y;
    EXPECT_EQ(bar.GetValue(), d.value) << d.y;
  }
  GuiInput release;
  release.buttonsUp = 1;
  Tick(release);
  Tick({});
  EXPECT_EQ(bar.dragging, 0);
}

TEST_F(ScrollBarTest, AClickBesideTheThumbPagesTowardsIt) {
  bar.SetRange(0.0f, 10.0f);
  bar.pageStep = 3;
  bar.SetValue(5);                       // thumb at 73
  EXPECT_EQ(Tick(ClickAt(110, 60)), 1);  // above it
  EXPECT_EQ(bar.GetValue(), 2);
  Tick({});
  EXPECT_EQ(Tick(ClickAt(110, 200)), 1);  // below it
  EXPECT_EQ(bar.GetValue(), 5);
  Tick({});
  EXPECT_EQ(Tick(ClickAt(300, 200)), 0);  // not on the track
  EXPECT_EQ(bar.GetValue(), 5);
  // The click margin widens the track at both ends of the axis only.
  bar.clickMargin = 15;
  Tick({});
  EXPECT_EQ(Tick(ClickAt(110, 40)), 1);
  EXPECT_EQ(bar.GetValue(), 2);
}

// The keys act while held, but only in a tick where the left button is active: held alone with
// the mouse idle they do nothing. Both keys of a pair may act in one tick. The wheel moves 20
// within its area (reaching 100 left of the bar).
TEST_F(ScrollBarTest, KeysActOnlyWithTheButtonActiveAndTheWheelWithinItsArea) {
  bar.SetRange(0.0f, 146.0f);
  GuiInput keyAlone;
  keyAlone.held = {kRawDown};
  EXPECT_EQ(Tick(keyAlone), 1);  // idle: the answer of an idle tick
  EXPECT_EQ(bar.thumbOffset, 0);
  GuiInput withButton = HeldAt(300, 300);  // held off the bar: no drag, no page
  EXPECT_EQ(Tick(withButton), 1);
  EXPECT_EQ(bar.thumbOffset, 10);
  EXPECT_EQ(Tick(withButton), 1);
  EXPECT_EQ(bar.thumbOffset, 20);
  EXPECT_EQ(bar.GetValue(), 20);
  GuiInput other = HeldAt(300, 300);
  other.held = {kRawRight};  // a horizontal bar's key
  other.lifted = {kRawDown};
  Tick(other);
  EXPECT_EQ(bar.thumbOffset, 20);
  GuiInput release;
  release.buttonsUp = 1;
  release.lifted = {kRawRight};
  Tick(release);
  GuiInput wheel;
  wheel.movePointer = true;
  wheel.x = 20;  // 80 left of the bar: still its area
  wheel.y = 100;
  wheel.wheel = 1;
  EXPECT_EQ(Tick(wheel), 1);
  EXPECT_EQ(bar.thumbOffset, 40);
  wheel.wheel = -1;
  Tick(wheel);
  EXPECT_EQ(bar.thumbOffset, 20);
  wheel.x = 110;  // below the bar: beyond the area
  wheel.y = 300;
  EXPECT_EQ(Tick(wheel), 0);
  EXPECT_EQ(bar.thumbOffset, 20);
}

// Nothing to travel or nothing to scroll never divides by zero: the value stays the minimum; a
// thumb the keys moved over an empty range shows until the next idle tick.
TEST_F(ScrollBarTest, NoTravelAndNoRangeDivideByNothing) {
  GScrollBar bare;
  bare.Init(0, nullptr);
  bare.SetRange(3.0f, 9.0f);
  EXPECT_EQ(bare.thumbOffset, 0);
  int32_t answer = -1;
  input.Tick(ClickAt(0, 0), [&] { answer = bare.Update(); });
  EXPECT_EQ(bare.GetValue(), 3);
  bar.SetRange(0.0f, 0.0f);
  EXPECT_FALSE(bar.ThumbShown());
  GuiInput held = HeldAt(300, 300);
  held.held = {kRawDown};
  Tick(held);
  EXPECT_TRUE(bar.ThumbShown());
  EXPECT_EQ(bar.GetValue(), 0);
  GuiInput release;
  release.buttonsUp = 1;
  release.lifted = {kRawDown};
  Tick(release);
  Tick({});
  EXPECT_FALSE(bar.ThumbShown());
  // Without the GUI's sprite the thumb draws nothing (no display needed).
  bar.Draw();
}

}  // namespace
