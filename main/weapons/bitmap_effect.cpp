/*
 * Plays, moves and fades textured quads in the world, and saves their state through the attribute
 * lists. An effect takes a counted use of its texture when it is made by name and gives it back in
 * its destructor. Update advances the state and sets to_kill at the end of the life, and
 * DrawAfter3D only reads what Update left. New effects should go through AddEffect, which weeds
 * out those whose texture was missing.
 */
#include "main/weapons/bitmap_effect.h"

#include <algorithm>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/game_weapons.h"

QUARNEL_CLASS_ATTRIBUTES(BitmapEffect, GameObject, [](AttributeList& list) {
  list.Bytes<&BitmapEffect::pos, 12>("pos");
  // The 12 bytes are the three floats of a Vec3, stored raw; the size has to follow the field's
  // type.
  list.Bytes<&BitmapEffect::velocity, 12>("velocity");
  list.Float<&BitmapEffect::fade>("fade");
  list.Float<&BitmapEffect::scale>("scale");
  list.Float<&BitmapEffect::scaleFact>("scaleFact");
  list.Float<&BitmapEffect::scaleAdd>("scaleAdd");
  list.Float<&BitmapEffect::frameFloat>("frameFloat");
  list.Float<&BitmapEffect::speed>("speed");
  list.Int<&BitmapEffect::frame>("frame");
  list.Float<&BitmapEffect::intensity>("intensity");
  list.Dict<&BitmapEffect::txt>("txt", &AnimatedTextureList());
  list.Float<&BitmapEffect::r>("r");
  list.Float<&BitmapEffect::g>("g");
  list.Float<&BitmapEffect::b>("b");
})

QUARNEL_CLASS_ATTRIBUTES(FlashEffect, BitmapEffect, [](AttributeList& list) {
  // This is the flash's own speed, which hides the base field of the same name. Both are
  // registered as "speed", so the qualified member pointers are what keep them apart.
  list.Float<&FlashEffect::speed>("speed");
  list.Float<&FlashEffect::destScale>("destScale");
  list.Int<&FlashEffect::mode>("mode");
})

QUARNEL_CLASS_ATTRIBUTES(P2PBitmapEffect, BitmapEffect,
                         [](AttributeList& list) { list.Bytes<&P2PBitmapEffect::end, 12>("end"); })

BitmapEffect::BitmapEffect(const Vec3& at, const char* name, float size, float frameSpeed,
                           float red, float green, float blue)
    : GameObject(nullptr),
      pos(at),
      scale(size),
      scaleFact(1.0f),
      speed(std::max(frameSpeed, kBitmapEffectMinSpeed)),
      intensity(1.0f),
      txt(AcquireEffectTexture(name)),
      r(red),
      g(green),
      b(blue) {
  // A constructor cannot answer null, so the failure is left as a mark for AddEffect to find.
  if (txt == nullptr) to_kill = 1;
}

BitmapEffect::~BitmapEffect() { AnimatedTextureList().Release(txt); }

void BitmapEffect::Update() {
  frameFloat += speed;
  // The fraction gathers in frameFloat, so slow speeds still advance: at 0.25 the frame becomes 1
  // on the fourth update. The conversion saturates, so a huge value cannot overflow the integer.
  frame = SaturateToInt(double(frameFloat));
  // Frames count from 0, so reaching the count means the last one has been shown. Eight frames at
  // speed 0.5 end on the 16th update.
  if (frame >= EffectFrameCount(txt)) to_kill = 1;
  // The second way to end: with a fade of 0.25 an effect of intensity 1 falls to 0 on the fourth
  // update, even if frames remain.
  intensity -= fade;
  if (intensity < 0.01f) to_kill = 1;
  pos = {pos.x + velocity.x, pos.y + velocity.y, pos.z + velocity.z};
  scaleFact += scaleAdd;
}

void BitmapEffect::DrawAfter3D() {
  if (txt == nullptr) return;
  Canvas().DrawFrame(*txt, {pos, frame, scale * scaleFact, intensity, {r, g, b}});
}

void BitmapEffect::ResetScreenRect() {
  if (txt == nullptr) {
    GameObject::ResetScreenRect();
    return;
  }
  // pos is already a world position, so the placement is reset to the origin at scale 1; a
  // placement left by an earlier draw would shift the rectangle.
  PlaceModelScaled(ZeroVec3, 0.0f, 1.0f);
  int32_t rect[4];
  BillboardScreenRect(scale, pos.x, pos.y, pos.z, rect);
  boundingRect = {rect[0], rect[1], rect[2], rect[3]};
}

FlashEffect::FlashEffect(const Vec3& at, const char* name, float size, float flashSpeed)
    : BitmapEffect(at, name, size, 1.0f, 1.0f, 1.0f, 1.0f),
      speed(std::max(flashSpeed, kFlashMinSpeed)),
      destScale(size) {
  intensity = 0.0f;
}

// Replaces the base update without calling it, so the frame, position and fade stand still. At
// speed 0.25 the intensity reaches 1 on the fourth update, but the test is strict, so the fifth
// turns it round. It is back at 0 on the ninth, and the tenth marks the flash for deletion.
void FlashEffect::Update() {
  if (mode == 0) {
    intensity += speed;
    if (intensity > 1.0f) {
      mode = 1;
      intensity = 1.0f;
    }
    BitmapEffect::scale = intensity * destScale;
    return;
  }
  const float v = intensity - speed;
  if (v < 0.0f) {
    intensity = 0.0f;
    to_kill = 1;
    BitmapEffect::scale = 0.0f;
    return;
  }
  intensity = v;
  BitmapEffect::scale = v * destScale;
}

P2PBitmapEffect::P2PBitmapEffect(const Vec3& at, const Vec3& endPoint, const char* name)
    : BitmapEffect(at, name, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f), end(endPoint) {}

GameObject* AddEffect(GameObject* effect) {
  if (effect == nullptr) return nullptr;
  // The effect is not in the world list yet, so it is deleted directly; the caller must go on with
  // the returned pointer, not the one it passed in.
  if (effect->to_kill != 0) {
    delete effect;
    return nullptr;
  }
  AddObject(effect);
  return effect;
}

BitmapEffect* SpawnBitmapEffect(const Vec3& at, const char* name, float size, float frameSpeed,
                                const float colour[3]) {
  auto* effect = new BitmapEffect(at, name, size, frameSpeed, colour[0], colour[1], colour[2]);
  return static_cast<BitmapEffect*>(AddEffect(effect));
}

void GameWeapons::SpawnBitmapEffect(const Vec3& at, const char* texture, float scale,
                                    float animationSpeed, const float colour[3]) {
  ::SpawnBitmapEffect(at, texture, scale, animationSpeed, colour);
}
