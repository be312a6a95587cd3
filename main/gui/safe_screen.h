// The safe's key pad over the location: the player types an eight-digit code; the eighth digit
// closes the pad and hands the number to "CheckCode" of the object "sejf_are", whose script
// decides whether the safe opens (by making the object a container, which the selected hero's
// action then opens). The pad has no cancel key: Esc opens the menu, and resuming returns here.
#pragma once

#include <cstdint>

#include "main/gui/gui_camera.h"
#include "main/gui/gui_proc.h"

class SoundClip;
class Sprite;

constexpr int32_t kSafeKeys = 12;
constexpr int32_t kSafeCodeLength = 8;

class GUI_SafeProc : public GUI_Proc, public StackedScreen {
 public:
  void Open() override;
  int32_t Update() override;
  void Draw() override;
  void FollowCamera() override { AdventureFollowCamera(); }
  void Close();
  // The key under the pointer by the key-grid tunables, or -1.
  int32_t KeyUnderPointer() const;

  Sprite* pad = nullptr;
  int32_t padX = 210, padY = 100;
  SoundClip* keySound = nullptr;
  char code[kSafeCodeLength + 1] = {};
  int32_t pressedKey = -1, hoveredKey = -1;

 private:
  void Press(int32_t key);
  void Enter();
};
