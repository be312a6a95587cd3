// Steps the projectile kinds share: their trails, the frames they bind and the flame's blend.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class AnimatedTexture;
class GameObject;
class Missile;
class ModelTemplate;
class Trail;

// A trail of the points in "Trail1", added to the world.
Trail* AddMissileTrail(int32_t points, float size, float sizeFade, float displacement);
// The trail point k x ActorScale behind the projectile fed to its trail (when it has one), and
// the trail let go once the projectile is marked.
void FeedTrail(GameObject* trail, const Missile& missile, float k);
// A trail marked for deletion is forgotten.
void ForgetKilledTrail(GameObject*& trail);
// The texture slot of frame n (wrapped to the frame count), -1 for none or no frames.
int32_t FrameSlot(const AnimatedTexture* texture, int32_t n);
// Additive on the software renderer, else screen.
int32_t FlameBlendMode();
// Three bytes as 0..1.
Vec3 ColourOf(const uint8_t rgb[3]);
// The tint of bodies and exhausts drawn with their frame as it is.
constexpr float kUntinted[4] = {1.0f, 1.0f, 1.0f, 1.0f};
