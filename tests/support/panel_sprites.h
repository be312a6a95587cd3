// The panels' sprites built in code, for tests: raw RGB565 frames with the frame counts and
// layout the hero statistics, weapon skill and portrait drawing use, each frame a flat colour
// with a lighter edge so the pictures show where each one went.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/data_file_writer.h"

// The colours of the frames, so tests can look for them.
constexpr uint16_t kPanelColour = 0x18E6;      // the panels' frame 0
constexpr uint16_t kBarFillColour = 0x07E0;    // "HeroStats.spr" frame 1
constexpr uint16_t kBarBackColour = 0x2104;    // frame 2
constexpr uint16_t kMinusColour = 0xF800;      // frames 3 to 8
constexpr uint16_t kPlusColour = 0x001F;       // frames 10 to 15
constexpr uint16_t kOkColour = 0xFD20;         // frame 17
constexpr uint16_t kRemainingColour = 0x8010;  // frame 18
constexpr uint16_t kPortraitColour = 0xFFE0;   // a portrait's frame 1

// "HeroStats.spr": 0 the panel 220 x 372, 1 and 2 the bar 150 x 8, 3-8 minus and 10-15 plus
// 16 x 16, 17 OK 186 x 26, 18 the remaining box 50 x 70. frames: how many (fewer cut the tail).
std::string HeroStatsSprite(int32_t frames = 19);
// "WeaponSkill.spr": the panel 140 x 320.
std::string WeaponSkillSprite();
// "inventory.spr": 0 the screen 640 x 480, 1 unused, 2 the inventory hero's mark and 3 the
// acted mark 41 x 47, 4-6 the category marks 46 x 26, 7 the pressed close button 482 x 23, 8
// the pressed weapon-skill button 123 x 22, 9 the other category's grid mark 8 x 8.
std::string InventorySprite();
constexpr uint16_t kInventoryColour = 0x2945;
constexpr uint16_t kCategoryMarkColour = 0xFFE0;
// "GiveMan.spr": 0 the window 144 x 165, 1-4 the pressed buttons.
std::string GiveManSprite();
constexpr uint16_t kGiveManColour = 0x4208;
// "game_box.spr": 0 the bar 640 x 68, 1 the fist, 2 the hit-point bar 40 x 4, 3 the selected
// hero's mark, 4-9, 10-21, 22-28 and 29-34 the covers (each range's first frame clear), 35-42
// the pressed buttons 24 x 24, 43 the special mark, 44-46 the ammunition and recharge marks.
std::string GameBoxSprite();
constexpr uint16_t kGameBoxColour = 0x3186;
constexpr uint16_t kFistColour = 0xC618;
constexpr uint16_t kHpBarColour = 0xF800;
constexpr uint16_t kSelectedColour = 0x07E0;
constexpr uint16_t kCoverColour = 0x8208;
constexpr uint16_t kPressedColour = 0xFFE0;
constexpr uint16_t kSpecialColour = 0xF81E;
constexpr uint16_t kAmmoMarkColour = 0x001F;
constexpr uint16_t kRechargeColour = 0xFC00;
constexpr uint16_t kChargedColour = 0x07FF;
// "item_list.spr": the window 100 x 225.
std::string ItemListSprite();
constexpr uint16_t kItemListColour = 0x2A69;
// A portrait or an icon: frame 0 small, frame 1 w x h in the colour.
std::string TwoFrameSprite(int32_t w, int32_t h, uint16_t colour);
// The entries of the panels' sprites, the inventory's, the give window's, the game box's and
// the item list's, a portrait
// "portrait.spr" (frames 0-3), the icons of the weapon kinds 49 ("pistolet") and 42 ("axe"),
// and an item icon "item.spr" for the common sprite data.
std::vector<DataFileFixtureEntry> PanelSpriteEntries();
