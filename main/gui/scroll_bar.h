// GScrollBar: the scroll bar of the interface's lists (the combat report, the weapon skills,
// the item list, the inventory). It maps an integer range onto a thumb that slides along a
// track, horizontally or vertically; dragging, a click beside the thumb (a page), the wheel and
// the arrow keys move it. The screen that holds it updates and draws it each tick and reads
// the value (usually the first row shown).
#pragma once

#include <cstdint>

class Sprite;

class GScrollBar {
 public:
  virtual ~GScrollBar() = default;
  // The picture's frame 0 and a value in sheet font 1 (nothing without a picture).
  virtual void Draw();

  // With a picture: the track is its frame 0, the thumb its frame 1 (0 x 0 without one), the
  // travel the track's length less the thumb's, page step 1, no click margin. Without one only
  // the orientation is kept.
  void Init(int32_t barOrientation, const Sprite* barPicture);
  // The sizes given; the thumb's length is taken from the track's along the axis.
  void SetGeometry(int32_t width, int32_t height, int32_t thumbW, int32_t thumbH, int32_t margin,
                   int32_t page);
  void SetPosition(int32_t left, int32_t top);
  // Negative bounds become 0; the value goes to the minimum.
  void SetRange(float low, float high);
  // Held inside the range; the thumb follows.
  void SetValue(int32_t v);
  int32_t GetValue() const { return value; }
  void ThumbPosition(int32_t* outX, int32_t* outY) const;
  // Whether the thumb is drawn: not while the range is empty, unless input just moved it.
  bool ThumbShown() const { return thumbShown; }
  // This tick's mouse and keys; 1 when the thumb or the value moved.
  int32_t Update();
  // Frame 0 of the GUI's "GScrollBar.spr" at the thumb (nothing without it or a thumb).
  void DrawThumb() const;

  uint8_t dragging = 0;
  int32_t x = 0, y = 0;
  int32_t trackWidth = 0, trackHeight = 0;  // along the axis: the thumb's travel
  int32_t orientation = 0;                  // 0 horizontal, 1 vertical
  int32_t thumbWidth = 0, thumbHeight = 0;
  int32_t pageStep = 1;
  int32_t clickMargin = 0;
  int32_t minimum = 0, maximum = 0;
  int32_t value = 0;
  int32_t thumbOffset = 0;  // pixels from the track's start, 0 to travel
  const Sprite* picture = nullptr;

 private:
  bool Horizontal() const { return orientation == 0; }
  int32_t Travel() const { return Horizontal() ? trackWidth : trackHeight; }
  void ThumbFromValue();
  void ValueFromThumb();
  // A move of the thumb by input: it shows and the value follows.
  void MoveThumb(int32_t pixels);
  bool thumbShown = false;
};

// The four lists' bars differ only in drawing the thumb alone.
class CR_ScrollBar : public GScrollBar {
 public:
  void Draw() override { DrawThumb(); }
};
class WS_ScrollBar : public GScrollBar {
 public:
  void Draw() override { DrawThumb(); }
};
class IL_ScrollBar : public GScrollBar {
 public:
  void Draw() override { DrawThumb(); }
};
class I_ScrollBar : public GScrollBar {
 public:
  void Draw() override { DrawThumb(); }
};
