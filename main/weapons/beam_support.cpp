/*
 * Resolves an effect's attack and supplies the small steps the beam effects repeat: frame lookup,
 * unit directions, lights and quads. A HeldAttack keeps plain pointers, so its methods test that
 * the objects still live before using them and clear the ones that do not. The drawing functions
 * work out corners in the placed frame and hand them to Canvas(), so the caller sets the placement
 * and the blend state first.
 */
#include "main/weapons/beam_support.h"

#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/fighter.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/scene_lights.h"

namespace {

// The live test must stay first: to_kill may be read only from an object that still exists.
bool Gone(const GameObject* object) { return !IsLiveObject(object) || object->to_kill != 0; }

}  // namespace

void HeldAttack::Resolve() {
  GameObject* held = weapon;
  // Cleared before any test, so the attack is spent even when the weapon is rejected, and a second
  // call finds nothing to resolve.
  weapon = nullptr;
  if (held == nullptr || Gone(held) || held->IsWeapon() == 0) return;
  // A dead attacker does not cancel the attack; it resolves with a null fighter.
  Fighter* fighter = LiveAttacker() != nullptr ? AsFighter(attacker) : nullptr;
  Weapons().ResolveAttack(*static_cast<Weapon*>(held), fighter, from.col, from.row, to.col, to.row,
                          1);
}

void HeldAttack::ForgetKilled() {
  if (attacker != nullptr && Gone(attacker)) attacker = nullptr;
  if (weapon != nullptr && Gone(weapon)) weapon = nullptr;
}

// Unlike ForgetKilled, this still answers an attacker that is marked to_kill but exists.
Actor* HeldAttack::LiveAttacker() {
  if (attacker != nullptr && !IsLiveObject(attacker)) attacker = nullptr;
  return attacker;
}

int32_t EffectFrameSlot(const AnimatedTexture* texture, uint32_t n) {
  if (texture == nullptr || texture->frameCount <= 0) return -1;
  return texture->frames[n % uint32_t(texture->frameCount)];
}

void BindEffectFrame(const AnimatedTexture* texture, uint32_t n) {
  Canvas().BindFrame(EffectFrameSlot(texture, n));
}

Vec3 UnitOr(const Vec3& v, const Vec3& previous) {
  const float length = Length(v);
  // Written as a negation so that a NaN length is refused as well as 0; isfinite then catches
  // infinity.
  if (!(length > 0.0f) || !std::isfinite(length)) return previous;
  return (1.0f / length) * v;
}

Vec3 FlatUnitOr(const Vec3& v, const Vec3& previous) {
  // The zero vector stands for no direction here: (3, 4, 9) gives (0.6, 0.8, 0), while (0, 0, 9)
  // gives `previous`.
  const Vec3 flat = UnitOr({v.x, v.y, 0.0f}, {});
  return flat.x == 0.0f && flat.y == 0.0f ? previous : flat;
}

OmniLight* TakeEffectLight(GameObject& owner, const Vec3& at, float radius, float red, float green,
                           float blue) {
  OmniLight* light = owner.AddDynamicLight();
  if (light == nullptr) return nullptr;
  light->worldPosition = at;
  light->radius = radius;
  light->colour[0] = red;
  light->colour[1] = green;
  light->colour[2] = blue;
  return light;
}

void MoveEffectLight(OmniLight* light, const Vec3& at) {
  if (light != nullptr) light->worldPosition = at;
}

void DrawBeamSegment(const BeamSegmentShape& shape) {
  const float a = shape.startWidth * shape.w, b = shape.endWidth * shape.w;
  const Vec3 left = {-shape.dy, shape.dx, 0.0f};
  const Vec3 farUpright =
      shape.uprightIgnoresHeight ? Vec3{shape.end.x, shape.end.y, shape.start.z} : shape.end;
  const Vec3 up = {0.0f, 0.0f, 1.0f};
  const float u0 = shape.u0, u1 = shape.u1;
  const EffectCorner corners[8] = {
      {shape.start + a * up, u0, 0.0f},   {farUpright + b * up, u1, 0.0f},
      {farUpright - b * up, u1, 1.0f},    {shape.start - a * up, u0, 1.0f},
      {shape.start + a * left, u0, 0.0f}, {shape.end + b * left, u1, 0.0f},
      {shape.end - b * left, u1, 1.0f},   {shape.start - a * left, u0, 1.0f},
  };
  // One corner that is not finite drops both quads, so half a beam is not drawn.
  for (const EffectCorner& c : corners)
    if (!IsFinite(c.at)) return;
  Canvas().DrawQuads(corners, 2, 0xFFFFFFFFu);
}

void DrawEffectQuad(const Vec3 corners[4], uint32_t colour) {
  const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f}, v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  EffectCorner quad[4];
  for (int32_t i = 0; i < 4; ++i) {
    if (!IsFinite(corners[i])) return;
    quad[i] = {corners[i], u[i], v[i]};
  }
  Canvas().DrawQuads(quad, 1, colour);
}
