/*
 * Gives the rows of the main menu their behaviour: jumping to another page, calling a function,
 * cycling through choices or stepping a number. The menu's tick offers input to the selected item,
 * and a non-zero result from HandleInput ends that tick. Items reach fonts, current page and
 * pointer state through the shared Menu(). Their text passes through one buffer there, so a
 * pointer from GetText holds only until the next GetText call. A counter's arrows tie drawing to
 * input, because drawing it selected sets the rectangles that its input tests.
 */
#include "main/gui/menu/menu_items.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/input.h"
#include "core/mat3.h"
#include "main/gui/font/font3d.h"
#include "main/gui/menu/menu_state.h"
#include "main/sound/objects/sound.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kKeyLeft = 142, kKeyRight = 143;
constexpr float kCentreX = 320.0f;

uint32_t Grey(int32_t v) {
  const uint8_t g = uint8_t(std::clamp(v, 0, 255));
  return PackVertexColour(g, g, g, 255);
}

void DrawCentred(Font3D* font, const char* text, uint32_t colour, float y, float scale) {
  if (font != nullptr) font->DrawTextCentered(text, colour, 0, kCentreX, y, scale);
}

// Left, top, right and bottom, with all four edges counted as inside.
bool Inside(const int32_t (&rect)[4], int32_t x, int32_t y) {
  return x >= rect[0] && x <= rect[2] && y >= rect[1] && y <= rect[3];
}

// The mouse button held, clicked or double-clicked inside the rectangle.
bool ButtonOn(const int32_t (&rect)[4]) {
  // The held state is included, so an arrow keeps working on each tick while the button stays
  // down.
  const bool button = MouseAnyState(kMouseLeft) != 0 || MouseClicked(kMouseLeft) != 0 ||
                      MouseDoubleClicked(kMouseLeft) != 0;
  return button && Inside(rect, MouseX, MouseY);
}

bool KeyHeldOrPressed(int32_t key) { return KeyDown(key) != 0 || KeyPressed(key) != 0; }

}  // namespace

std::string FoldLower(const std::string& text) {
  std::string out = text;
  // The cast matters for letters above 127: a negative char is not a valid argument for tolower.
  for (char& c : out) c = char(std::tolower(uint8_t(c)));
  return out;
}

void MenuSound(const char* name) { Sound().StartSound(name, Vec3{0.0f, 0.0f, 0.0f}, 1.0f); }

bool MenuActivated() {
  // Enter works wherever the pointer is; a click counts only if the last Hover found the pointer
  // over the selected row.
  return KeyPressed(kKeyEnter) != 0 || (Menu().overSelected != 0 && MouseClicked(kMouseLeft) != 0);
}

MItem::MItem(const std::string& itemText, bool canSelect)
    : selectable(canSelect ? 1 : 0), text(FoldLower(itemText)) {}

const char* MItem::GetText() {
  Menu().textBuffer = text;
  return Menu().textBuffer.c_str();
}

int32_t MItem::GetWidth() {
  Font3D* font = Menu().font;
  // Without a font the width is 0, which leaves Hover just its 32 pixel margins around the centre.
  return font == nullptr ? 0 : int32_t(font->TextWidth(GetText()));
}

// Opaque cyan as the GL path reads a colour word, the same word on both renderers: only GL
// draws the glow. (Read as a value with red in the top byte, 0x00FFFFFF, our GL path would take
// it for transparent white.)
void MItem::DrawGlow(int32_t y) {
  const uint32_t kGlowCyan = PackGLColour(0, 255, 255, 255);
  if (Menu().glowFont != nullptr)
    Menu().glowFont->DrawTextCentered(GetText(), kGlowCyan, 0, kCentreX, float(y), menu_glow_scale);
}

int32_t MItem::Draw(int32_t y) {
  const uint32_t colour =
      selectable != 0 ? Grey(menu_unselected_intensity) : PackVertexColour(110, 110, 40, 255);
  DrawCentred(Menu().font, GetText(), colour, float(y), 1.0f);
  return 1;
}

void MItem::DrawShadow(int32_t y) {
  int32_t x = int32_t(kCentreX);
  MenuShadowOffset(x, y);
  if (Menu().font != nullptr)
    Menu().font->DrawTextCentered(GetText(), Grey(255), 0, float(x), float(y), 1.0f);
}

int32_t MItem::DrawSelected(int32_t y) {
  SetBlendMode(1);
  DrawCentred(Menu().font, GetText(), Grey(menu_selected_intensity), float(y), 1.0f);
  return 1;
}

int32_t MItem::DrawExtra(int32_t) { return 1; }

MItem_Teleport::MItem_Teleport(const std::string& itemText, MenuPage* targetPage, bool canSelect)
    : MItem(itemText, canSelect), target(targetPage) {}

int32_t MItem_Teleport::HandleInput() {
  if (!MenuActivated()) return 0;
  Menu().current = target;
  MenuSound("click");
  // Synchronising at once runs Leave and Enter in this tick, before the new page is drawn.
  SyncMenuSelection();
  return 1;
}

MItem_Func::MItem_Func(const std::string& itemText, Function itemFunction)
    : MItem(itemText, true), function(itemFunction) {}

// The function may close the menu and delete this item: nothing of it is touched afterwards.
int32_t MItem_Func::HandleInput() {
  if (!MenuActivated()) return 0;
  MenuSound("click");
  if (function != nullptr) function(0);
  return 1;
}

MItem_Option::MItem_Option(const std::string& label, const std::vector<std::string>& texts,
                           int32_t choice, Callback optionCallback)
    : MItem(label, true), choiceIndex(choice), callback(optionCallback) {
  for (const std::string& t : texts) choices.push_back(" " + FoldLower(t));
}

int32_t MItem_Option::HandleInput() {
  const int32_t old = choiceIndex;
  const int32_t count = int32_t(choices.size());
  if (KeyPressed(kKeyLeft) != 0) --choiceIndex;
  if (MenuActivated() || KeyPressed(kKeyRight) != 0) ++choiceIndex;
  // The index wraps at both ends: with two choices, left from 0 gives -1 and then 1, right from 1
  // gives 2 and then 0. Enter or a click moves forward like the right key.
  if (choiceIndex < 0) choiceIndex = count - 1;
  if (choiceIndex >= count) choiceIndex = 0;
  // With a single choice, or with left and right in the same tick, the index ends where it began:
  // no sound, no callback, and the tick goes on.
  if (choiceIndex == old) return 0;
  MenuSound("click");
  if (callback != nullptr) callback(choiceIndex);
  return 1;
}

const char* MItem_Option::GetText() {
  // An index outside the choices shows an empty text instead of reading past the vector.
  const std::string& choice =
      choiceIndex >= 0 && choiceIndex < int32_t(choices.size()) ? choices[size_t(choiceIndex)] : "";
  Menu().textBuffer = text.empty() ? choice : text + " " + choice;
  return Menu().textBuffer.c_str();
}

// The spaces after the label leave a gap before the number, where DrawSelected puts the minus
// arrow.
MItem_Counter::MItem_Counter(const std::string& counterLabel)
    : MItem(counterLabel, true), label(counterLabel + "   ") {}

void MItem_Counter::SetValue(int32_t v) {
  value = v;
  // kNoValue is stored as it is: no clamping, and neither text nor handler is touched.
  if (v == kNoValue) return;
  value = std::clamp(value, minimum, maximum);
  text = FoldLower(label + " " + std::to_string(value));
  // The handler gets the clamped value on each call, even if it is the same as before. Whoever
  // sets a first value without wanting this must attach the handler later.
  if (callback != nullptr) callback(value);
}

int32_t MItem_Counter::HandleInput() {
  // Held keys and arrows repeat on each tick, and minus wins if both sides are active. SetValue
  // does the limiting, so stepping past an end stays at that end.
  if (KeyHeldOrPressed(kKeyLeft) || ButtonOn(minusArrow))
    SetValue(value - step);
  else if (KeyHeldOrPressed(kKeyRight) || ButtonOn(plusArrow))
    SetValue(value + step);
  else
    return 0;
  return 1;
}

// The arrows beside the value; their rectangles are what the input tests, so a counter reacts
// to its arrows once it has been drawn selected.
int32_t MItem_Counter::DrawSelected(int32_t y) {
  MItem::DrawSelected(y);
  Font3D* font = Menu().font;
  if (font == nullptr) return 1;
  const int32_t t = int32_t(font->TextWidth(GetText()));
  const int32_t l = int32_t(font->TextWidth(label.c_str()));
  // The text is centred on the 640 wide screen. With a text width of 200 and a label width of 150,
  // left is 220, right 420 and labelEnd 370, so the minus arrow covers 347 to 379.
  const int32_t left = (640 - t) / 2, right = left + t, labelEnd = left + l;
  const uint32_t white = Grey(255);
  DrawMenuTexture(Menu().arrow, labelEnd - 23, y - 32, 32, 32, white, true);
  minusArrow[0] = labelEnd - 23;
  minusArrow[1] = y - 32;
  minusArrow[2] = labelEnd + 9;
  minusArrow[3] = y;
  DrawMenuTexture(Menu().arrow, right + 14, y - 32, 32, 32, white, false);
  plusArrow[0] = right + 7;
  plusArrow[1] = y - 32;
  plusArrow[2] = right + 39;
  plusArrow[3] = y;
  return 1;
}
