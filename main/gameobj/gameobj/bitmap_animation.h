// Background animations: a 2D sprite animation drawn over a location's background, with an
// optional depth sprite drawn into the view's depth so that models walking behind it are hidden.
// Made from ".ba" object files; the frames loop at the script's "speed" in frames per second.
#pragma once

#include <cstdint>

#include "main/bitmapengine/sprite.h"
#include "main/gameobj/gameobj/game_object.h"

// Frames are counted in this fixed unit per second, whatever the logic rate.
constexpr int32_t kAnimationFrameUnit = 30;

class BitmapAnimation : public GameObject {
 public:
  // Binds "pos_x", "pos_y", "cur_frame" and "speed" (each fatal when missing).
  explicit BitmapAnimation(Scripter* script);
  // The sprites only borrow the location's sprite data: they detach, never free it.
  ~BitmapAnimation() override;

  const char* GetClassName() override { return "BitmapAnimation"; }
  void WriteAttributes(DStream& text, DStream& blob) override;
  VariableManager* GetVariableManager() override;
  void Init() override;
  void Update() override;
  int32_t GetTypeCode() override { return kTypeBitmapAnimation; }
  void Draw2DPartial() override;
  void Draw2D() override;
  void NotifyEditMode(int32_t) override {}
  void Restore() override;
  // Attaches the sprites to "spriteFile".spr and "zbufFile".spz of the location's sprite data.
  void ReloadGraphics() override;

  int32_t p[2] = {0, 0};  // the position at Init
  int32_t cnt = 0;        // frame-time accumulator
  uint8_t disableRendering = 0;
  Sprite* frames = nullptr;  // colour frames, made at Init
  Sprite* depthFrames = nullptr;
  int32_t* pos_x = nullptr;
  int32_t* pos_y = nullptr;
  int32_t* cur_frame = nullptr;
  int32_t* speed = nullptr;
  int32_t updateFunction = -1;
  int32_t allowRenderFunction = -1;

 protected:
  // The accumulator's frames of this tick: speed added, whole units taken.
  int32_t TakeFrames();
  // Runs "update" (no current script object) and "allowRender".
  void RunUpdateScripts();
};

// The class's own attribute list (p, cnt, disableRendering), chained to GameObject's.
VariableManager& BitmapAnimationVariables();
