/*
 * Gives projectiles one way to start a trail, add points to it as they fly and drop the pointer
 * once the trail is marked, along with small conversions for drawing. It keeps no state of its
 * own; the trail pointer stays with the caller.
 */
#include "main/weapons/missile_parts.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/trail.h"
#include "renderapi/renderer_switch.h"

Trail* AddMissileTrail(int32_t points, float size, float sizeFade, float displacement) {
  auto* trail = new Trail(points, "Trail1");
  trail->size = size;
  trail->sizeFade = sizeFade;
  trail->displacementFactor = displacement;
  AddObject(trail);
  return trail;
}

void FeedTrail(GameObject* trail, const Missile& missile, float k) {
  auto* ribbon = dynamic_cast<Trail*>(trail);
  // A null trail fails the cast too, so callers can pass their pointer unchecked.
  if (ribbon == nullptr) return;
  const float back = k * ActorScale;
  ribbon->AddPoint({missile.pos.x - back * missile.dir.x, missile.pos.y - back * missile.dir.y,
                    missile.pos.z - back * missile.dir.z});
  if (missile.to_kill != 0) ribbon->free = 1;
}

void ForgetKilledTrail(GameObject*& trail) {
  if (trail != nullptr && trail->to_kill != 0) trail = nullptr;
}

int32_t FrameSlot(const AnimatedTexture* texture, int32_t n) {
  if (texture == nullptr || texture->frameCount <= 0) return -1;
  const int32_t count = texture->frameCount;
  // The remainder takes the sign of n, so count is added before the second one: with 4 frames, -1
  // gives entry 3 and 5 gives entry 1.
  return texture->frames[((n % count) + count) % count];
}

int32_t FlameBlendMode() { return IsSoftwareRenderer() != 0 ? kBlendAdditive : kBlendScreen; }

Vec3 ColourOf(const uint8_t rgb[3]) {
  return {float(rgb[0]) / 255.0f, float(rgb[1]) / 255.0f, float(rgb[2]) / 255.0f};
}
