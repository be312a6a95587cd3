// What the beams, flames and ground effects share: the attack they resolve once, their
// attacker's bones asked only while the attacker lives, their frames, directions that never
// divide by zero, and the two drawing shapes, the textured quad (EffectQuad) and the crossed
// beam segment (BeamSegment).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/weapons/attack_tile.h"
#include "main/weapons/effect_canvas.h"

class Actor;
class AnimatedTexture;
class GameObject;
struct OmniLight;

// The attack an effect carries to its target: resolved at most once, then forgotten.
struct HeldAttack {
  Actor* attacker = nullptr;
  GameObject* weapon = nullptr;
  AreaTile from = {};
  AreaTile to = {};

  // ResolveAttack of the weapon (through Weapons()) with apply 1, then the weapon is forgotten;
  // nothing without a weapon or when it is no longer alive.
  void Resolve();
  // Drops the attacker and the weapon that are marked to_kill (or gone).
  void ForgetKilled();
  // The attacker while it lives, else null (and forgotten).
  Actor* LiveAttacker();
};

// The texture slot of frame n (modulo the frame count); -1 without frames.
int32_t EffectFrameSlot(const AnimatedTexture* texture, uint32_t n);
// Binds that frame on the canvas.
void BindEffectFrame(const AnimatedTexture* texture, uint32_t n);

// v divided by its length; `previous` when the length is 0 or not finite.
Vec3 UnitOr(const Vec3& v, const Vec3& previous);
// The horizontal part of v made unit; `previous` when it has none.
Vec3 FlatUnitOr(const Vec3& v, const Vec3& previous);

// Sets a light from the object's pool, or none when the pool is empty.
OmniLight* TakeEffectLight(GameObject& owner, const Vec3& at, float radius, float red, float green,
                           float blue);
void MoveEffectLight(OmniLight* light, const Vec3& at);

// The two quads of a beam segment from `start` to `end` in the placed frame, half-width w,
// across the direction (dx, dy): the upright quad start + (0, 0, +aw), end + (0, 0, +bw),
// end - (0, 0, bw), start - (0, 0, aw), and the flat quad start + aL, end + bL, end + bR,
// start + aR with L = (-dy w, dx w, 0) and R = -L, a and b the width factors at the ends. With
// `uprightIgnoresHeight` the upright quad's far corners keep the start's height. Texture
// coordinates (u0, 0), (u1, 0), (u1, 1), (u0, 1) on both quads, white, one batch.
struct BeamSegmentShape {
  Vec3 start = ZeroVec3;
  Vec3 end = ZeroVec3;
  float w = 0.0f;
  float dx = 0.0f, dy = 0.0f;
  float startWidth = 1.0f, endWidth = 1.0f;
  float u0 = 0.0f, u1 = 1.0f;
  bool uprightIgnoresHeight = false;
};
void DrawBeamSegment(const BeamSegmentShape& shape);
// One quad of four corners with the texture coordinates (0,0), (1,0), (1,1), (0,1).
void DrawEffectQuad(const Vec3 corners[4], uint32_t colour);
