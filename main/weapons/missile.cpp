// The Missile: construction with its orientation, the straight flight with its acceleration,
// the impact at the target, the grid test, the forgetting of removed partners and the drawing.
#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/scene_lights.h"

namespace {

// Flies a projectile in a straight line and ends it at its target. The constructor fixes the unit
// direction, the distance and the model's orientation; each Fly then moves the position along that
// line and hands over to the virtual OnImpact once the distance is covered. The end is only a
// flag, to_kill, which ForgetKilledObjects reads to settle with the attacker. Draw3D must run
// before DrawAfter3D, because it sets the visible flag that the sprite depends on.
constexpr float kNoLength = 0.001f;

float Length2(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Columns: the side vector w, dir x w and dir. Without a horizontal part the side is (1, 0, 0).
Mat3 FacingOrientation(const Vec3& d) {
  // The direction turned a quarter turn in the horizontal plane. For d = (1, 0, 0) the side
  // becomes (0, 1, 0) and the middle column (0, 0, 1). d must have length 1, or the columns would
  // scale the model.
  float wx = -d.y, wy = d.x;
  const float side = std::sqrt(wx * wx + wy * wy);
  // A vertical flight has no horizontal part to divide by, so a fixed side is taken; d = (0, 0, 1)
  // then gives the identity.
  if (side < kNoLength) {
    wx = 1.0f;
    wy = 0.0f;
  } else {
    wx /= side;
    wy /= side;
  }
  return {{wx, -wy * d.z, d.x, wy, wx * d.z, d.y, 0.0f, wy * d.x - wx * d.y, d.z}};
}

// -90 degrees about x, with the cosines as the placement code stores them.
constexpr Mat3 kModelAxisTurn = {
    {1.0f, 0.0f, 0.0f, 0.0f, kQuarterCosine, 1.0f, 0.0f, -1.0f, kQuarterCosine}};

}  // namespace

const Mat3& Mat3TransformVector(const Mat3& m, const Vec3& src, Vec3& dst) {
  dst.x = m[0] * src.x + m[1] * src.y + m[2] * src.z;
  dst.y = m[3] * src.x + m[4] * src.y + m[5] * src.z;
  dst.z = m[6] * src.x + m[7] * src.y + m[8] * src.z;
  return m;
}

const Mat3& Mat3TransformVectorInPlace(const Mat3& m, Vec3& v) {
  // The copy is needed because the transform writes dst.x before the rows for y and z have read
  // src.x.
  const Vec3 src = v;
  return Mat3TransformVector(m, src, v);
}

Missile::Missile(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
                 const char* modelName, const char* spriteName, const Mat3* extra, float heading,
                 float spin)
    : GameObject(nullptr), pos(startAt), hAngle(heading), vAngle(spin), start(startAt) {
  startPoint[0] = from.col;
  startPoint[1] = from.row;
  expPoint[0] = to.col;
  expPoint[1] = to.row;
  scale = 1.0f;
  animTxtScale = 1.0f;
  const Vec3 d = {target.x - startAt.x, target.y - startAt.y, target.z - startAt.z};
  const float len = std::sqrt(Length2(d));
  // A target on the start gives no direction, so straight up stands in for it; the distance is
  // then almost 0. The speeds stay 0 here and must be set before the flight can get anywhere.
  dir = len < kNoLength ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{d.x / len, d.y / len, d.z / len};
  rot = FacingOrientation(dir);
  if (extra != nullptr) Mat3Multiply(rot, rot, *extra);
  Mat3Multiply(rot, rot, kModelAxisTurn);
  model = AcquireEffectModel(modelName);
  animTxt = AcquireEffectTexture(spriteName);
  dest = target;
  range2 = Length2(d);
  range = std::sqrt(range2);
}

Missile::~Missile() {
  ModelManager().Release(model);
  AnimatedTextureList().Release(animTxt);
}

Weapon* Missile::FiringWeapon() const { return dynamic_cast<Weapon*>(wpn); }
Actor* Missile::Attacker() const { return dynamic_cast<Actor*>(ftr); }
Fighter* Missile::AttackingFighter() const {
  // Null for a missing attacker and for one that is no fighter, so callers need a single test.
  return ftr != nullptr && ftr->IsFighter() != 0 ? dynamic_cast<Fighter*>(ftr) : nullptr;
}

OmniLight* Missile::AttachLight(float radius, float red, float green, float blue) {
  light = AddDynamicLight();
  // With no light to be had the projectile flies on without one, which is why later uses test the
  // pointer.
  if (light == nullptr) return nullptr;
  light->worldPosition = pos;
  light->radius = radius;
  light->colour[0] = red;
  light->colour[1] = green;
  light->colour[2] = blue;
  return light;
}

void Missile::Update() { Fly(true); }

void Missile::Fly(bool gridTest) {
  // Raises the limit to the launch speed, so that the cap further down cannot slow a projectile
  // that starts faster than its maxSpeed.
  if (speed > maxSpeed) maxSpeed = speed;
  const float step = speed * SpeedScale;
  pos = {pos.x + step * dir.x, pos.y + step * dir.y, pos.z + step * dir.z};
  vAngle += rotYSpeed;
  const Vec3 flown = {pos.x - start.x, pos.y - start.y, pos.z - start.z};
  // Squares are compared, which saves a root. With range 100 and steps of 30 the fourth update has
  // flown 120, and 14400 passes 10000; the position is then set back to exactly 100 before
  // OnImpact uses it.
  if (range2 <= Length2(flown)) {
    explode = 1;
    pos = {start.x + range * dir.x, start.y + range * dir.y, start.z + range * dir.z};
    OnImpact();
  }
  // Outside combat there is no grid to leave: the projectile flies to its target.
  CombatMap* map = CurrentCombatMap();
  if (gridTest && ftr != nullptr && map != nullptr) {
    int32_t col = 0, row = 0;
    WorldToCell(pos.x, pos.y, pos.z, &col, &row);
    if (!map->InGrid(col, row)) to_kill = 1;
  }
  ++frame;
  // Speed changes after the move, so it counts from the next update. With accelTimeout 2, two
  // updates only count down, the third adds the acceleration and the fourth step is the first to
  // be longer.
  if (accelTimeout != 0) {
    --accelTimeout;
  } else {
    speed += acceleration;
    if (speed > maxSpeed) speed = maxSpeed;
  }
  if (light != nullptr) light->worldPosition = pos;
}

void Missile::OnImpact() { ResolveAndEnd(); }

void Missile::ResolveAndEnd() {
  Weapon* weapon = FiringWeapon();
  Fighter* fighter = AttackingFighter();
  if (weapon != nullptr && fighter != nullptr)
    Weapons().ResolveAttack(*weapon, fighter, startPoint[0], startPoint[1], expPoint[0],
                            expPoint[1], 1);
  // Set whether or not an attack could be resolved, so a projectile without a weapon or attacker
  // ends too.
  to_kill = 1;
}

void Missile::ForgetKilledObjects() {
  if (wpn != nullptr && wpn->to_kill != 0) wpn = nullptr;
  if (ftr == nullptr) return;
  // A removed attacker is dropped before anything is called on it. Only a living one gets the
  // delay, and it gets it for an impact and for leaving the grid alike.
  if (ftr->to_kill != 0) {
    ftr = nullptr;
  } else if (to_kill != 0) {
    if (Actor* actor = Attacker()) {
      actor->QueueDelay(missile_default_explosion_time);
      actor->ReleasePendingEffect();
    }
  }
}

Mat3 Missile::SpunOrientation() const {
  // Without a spin speed vAngle is ignored, even when the constructor was given one.
  if (rotYSpeed == 0.0f) return rot;
  const float c = std::cos(vAngle), s = std::sin(vAngle);
  const Mat3 spin = {{c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c}};
  Mat3 m;
  return Mat3Multiply(m, spin, rot);
}

void Missile::Draw3D() {
  if (model == nullptr) {
    // With no model to test, the projectile counts as visible so that its sprite is still drawn.
    visible = 1;
    return;
  }
  EffectCanvas& canvas = Canvas();
  canvas.PlaceTilted(pos, SpunOrientation(), ActorScale * scale);
  visible = canvas.RenderModelLit(*model, 1.0f, nullptr);
}

void Missile::DrawAfter3D() {
  if (visible != 0) DrawSprite();
}

void Missile::DrawSprite() {
  if (animTxt != nullptr) Canvas().DrawFrame(*animTxt, {pos, frame, animTxtScale});
}

void Missile::ResetScreenRect() {
  int32_t rect[4];
  if (model != nullptr) {
    PlaceModelTilted(pos, rot, ActorScale * scale);
    model->GetScreenBounds(rect, 0);
  } else if (animTxt != nullptr) {
    PlaceModelScaled(ZeroVec3, 0.0f, 1.0f);
    BillboardScreenRect(scale, pos.x, pos.y, pos.z, rect);
  } else {
    GameObject::ResetScreenRect();
    // rect has not been filled on this path, so it must not reach the copy below.
    return;
  }
  boundingRect = {rect[0], rect[1], rect[2], rect[3]};
}
