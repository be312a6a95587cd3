/*
 * Builds sprite files in memory by appending raw frames to a SpriteWriter and returning its bytes.
 * A frame's number is just its place in the order of appending, so adding or dropping one shifts
 * all that follow. Flat makes the visible frames and Clear the blank ones; PanelSpriteEntries
 * pairs finished sprites with the names they get in a data file.
 */
#include "tests/support/panel_sprites.h"

#include <algorithm>

#include "tests/support/sprite_writer.h"

namespace {

// Key colour given with each raw frame. No visible colour may equal it; kSpecialColour, 0xF81E,
// stays one step away.
constexpr uint16_t kKey = 0xF81F;

// Sets the top bit of red, green and blue in RGB565, so 0x18E6 becomes 0x9CF6. A channel whose top
// bit is already set does not change.
uint16_t Lighter(uint16_t colour) { return uint16_t(colour | 0x8410); }

// A flat frame with a one-pixel lighter edge.
void Flat(SpriteWriter& sprite, int32_t w, int32_t h, uint16_t colour) {
  // In a frame one or two pixels wide or high every pixel counts as edge, so a 1 x 1 frame of
  // colour 0 is stored as 0x8410.
  std::vector<uint16_t> pixels(size_t(w) * size_t(h), colour);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        pixels[size_t(y) * size_t(w) + size_t(x)] = Lighter(colour);
  sprite.Raw(w, h, kKey, true, pixels);
}

}  // namespace

std::string HeroStatsSprite(int32_t frames) {
  SpriteWriter sprite;
  // Counts `frames` down through the reference and drops whatever comes after zero, so the frames
  // kept hold their numbers: with 3, only the panel and the two bar frames remain.
  const auto add = [&](int32_t w, int32_t h, uint16_t colour) {
    if (frames-- > 0) Flat(sprite, w, h, colour);
  };
  add(220, 372, kPanelColour);
  add(150, 8, kBarFillColour);
  add(150, 8, kBarBackColour);
  for (int32_t i = 0; i < 6; ++i) add(16, 16, kMinusColour);
  // Filler for frame 9, so that the plus buttons start at 10; the next one fills 16.
  add(1, 1, 0);
  for (int32_t i = 0; i < 6; ++i) add(16, 16, kPlusColour);
  add(1, 1, 0);
  add(186, 26, kOkColour);
  add(50, 70, kRemainingColour);
  return sprite.Bytes();
}

std::string WeaponSkillSprite() {
  SpriteWriter sprite;
  Flat(sprite, 140, 320, kPanelColour);
  return sprite.Bytes();
}

std::string InventorySprite() {
  SpriteWriter sprite;
  Flat(sprite, 640, 480, kInventoryColour);
  Flat(sprite, 1, 1, 0);
  Flat(sprite, 41, 47, 0x07FF);
  Flat(sprite, 41, 47, 0x8000);
  for (int32_t i = 0; i < 3; ++i) Flat(sprite, 46, 26, kCategoryMarkColour);
  Flat(sprite, 482, 23, 0xF800);
  Flat(sprite, 123, 22, 0xF800);
  Flat(sprite, 8, 8, kCategoryMarkColour);
  return sprite.Bytes();
}

std::string GiveManSprite() {
  SpriteWriter sprite;
  Flat(sprite, 144, 165, kGiveManColour);
  Flat(sprite, 32, 36, 0xF800);
  Flat(sprite, 32, 70, 0xF800);
  Flat(sprite, 59, 22, 0xF800);
  Flat(sprite, 59, 22, 0xF800);
  return sprite.Bytes();
}

std::string TwoFrameSprite(int32_t w, int32_t h, uint16_t colour) {
  SpriteWriter sprite;
  Flat(sprite, 4, 4, colour);
  Flat(sprite, w, h, colour);
  return sprite.Bytes();
}

namespace {

void Clear(SpriteWriter& sprite) { sprite.Raw(1, 1, kKey, true, {kKey}); }

// Frames first to last of a cover w x h: the first clear, then closing from the top.
void Cover(SpriteWriter& sprite, int32_t frames, int32_t w, int32_t h) {
  Clear(sprite);
  // Multiplying before dividing makes the last frame exactly h high: 6 frames of height 41 give 8,
  // 16, 24, 32 and 41 after the clear one. With a single frame the loop never runs, so nothing is
  // divided by zero.
  for (int32_t k = 1; k < frames; ++k)
    Flat(sprite, w, std::max(h * k / (frames - 1), 2), kCoverColour);
}

}  // namespace

std::string GameBoxSprite() {
  SpriteWriter sprite;
  Flat(sprite, 640, 68, kGameBoxColour);
  Flat(sprite, 40, 40, kFistColour);
  Flat(sprite, 40, 4, kHpBarColour);
  Flat(sprite, 44, 48, kSelectedColour);
  Cover(sprite, 6, 34, 41);   // 4-9
  Cover(sprite, 12, 69, 56);  // 10-21
  Cover(sprite, 7, 42, 40);   // 22-28
  Cover(sprite, 6, 44, 48);   // 29-34
  // The loop variable only counts; these land on 35 to 42 because the covers above add up to
  // exactly 31 frames after the first four.
  for (int32_t frame = 35; frame <= 42; ++frame) Flat(sprite, 24, 24, kPressedColour);
  Flat(sprite, 12, 12, kSpecialColour);
  Flat(sprite, 14, 10, kAmmoMarkColour);
  Flat(sprite, 14, 10, kRechargeColour);
  Flat(sprite, 14, 10, kChargedColour);
  return sprite.Bytes();
}

std::string ItemListSprite() {
  SpriteWriter sprite;
  Flat(sprite, 100, 225, kItemListColour);
  return sprite.Bytes();
}

namespace {

// Frame 1 the portrait, 64 x 64; 2 and 3 (spent) fit the inventory's portrait zones.
std::string PortraitSprite() {
  SpriteWriter sprite;
  Flat(sprite, 4, 4, kPortraitColour);
  Flat(sprite, 64, 64, kPortraitColour);
  Flat(sprite, 36, 40, kPortraitColour);
  // This grey already has the bits Lighter sets, so the frame shows no edge.
  Flat(sprite, 36, 40, 0x8410);
  return sprite.Bytes();
}

}  // namespace

std::vector<DataFileFixtureEntry> PanelSpriteEntries() {
  return {{"herostats.spr", HeroStatsSprite()},
          {"item_list.spr", ItemListSprite()},
          {"weaponskill.spr", WeaponSkillSprite()},
          {"inventory.spr", InventorySprite()},
          {"giveman.spr", GiveManSprite()},
          {"portrait.spr", PortraitSprite()},
          {"item.spr", TwoFrameSprite(40, 30, 0x07FF)},
          {"icons\\pistolet.spr", TwoFrameSprite(48, 24, 0x07FF)},
          {"icons\\axe.spr", TwoFrameSprite(40, 40, 0xFC00)}};
}
