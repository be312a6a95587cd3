// The straight-flying kinds: the rocket with its trail, light and exhaust, the satellite rocket
// that falls from above, the poison missile, the monster's bullet and the spinning brain.
#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/explosions.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/missile_parts.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/trail.h"
#include "renderapi/render_state.h"
#include "renderapi/scene_lights.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// The poison missile's and the bullet's model is drawn this far behind the point (x s).
constexpr float kDrawnBehind = 240.0f;
constexpr float kBrainLightRange = 500.0f;

// The result lies exactly distance away only while dir has unit length. MissileMozg stores its
// velocity in dir, so this does not fit that kind.
Vec3 Behind(const Missile& m, float distance) {
  return {m.pos.x - distance * m.dir.x, m.pos.y - distance * m.dir.y, m.pos.z - distance * m.dir.z};
}

void ExplodeWithSound(const Vec3& at) {
  SpawnExplosion(at);
  Sound().StartSound("granat", at, 1.0f);
}

// The exhaust: the flame model bound to the current flame frame, blended as flames are.
void DrawFlame(EffectCanvas& canvas, ModelTemplate& flameModel, const AnimatedTexture* flame,
               const Vec3& at, const Mat3& orientation, float size) {
  // The flame begins and ends an effect of its own, even though Rocket calls this inside an open
  // effect and RV2 inside an open body.
  canvas.BeginEffect(FlameBlendMode());
  canvas.PlaceTilted(at, orientation, size);
  // Halving the tick count holds each flame frame for two ticks: ticks 10 and 11 both ask for
  // frame 5, which FrameSlot then wraps to the frame count.
  canvas.RenderModelTextured(flameModel, FrameSlot(flame, int32_t(GameClock.LogicTickCount / 2)),
                             kUntinted);
  canvas.EndEffect();
}

// The model drawn with one texture frame, alpha-blended, depth test on, writes off.
void DrawTexturedBody(Missile& m, const AnimatedTexture* texture, int32_t frameNumber) {
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAlpha);
  canvas.PlaceTilted(Behind(m, kDrawnBehind * ActorScale), m.rot, ActorScale * m.scale);
  canvas.RenderModelTextured(*m.model, FrameSlot(texture, frameNumber), kUntinted);
  canvas.EndEffect();
}

}  // namespace

Rocket::Rocket(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target,
               const char* modelName, float heading, float spin)
    : Missile(startAt, from, to, target, modelName, nullptr, nullptr, heading, spin) {
  trail = AddMissileTrail(rocket1_trail_len, rocket1_trail_size, rocket1_trail_size_fade,
                          rocket1_trail_disp_factor);
  const Vec3 colour = ColourOf(rocket1_light_color);
  // The answer can be null, so the specular factor is set only when a light was really attached.
  if (OmniLight* lamp = AttachLight(ActorScale * rocket1_light_range, colour.x, colour.y, colour.z))
    lamp->specular = rocket1_light_specular_factor;
  scale = rocket1_scale;
  // Each texture and model acquired here is released once in the destructor; one more acquired
  // here needs its own release there.
  fire = AcquireEffectTexture("Rocket");
  rocket = AcquireEffectTexture("Rocket1");
  fireModel = AcquireEffectModel("chaingun");
}

Rocket::~Rocket() {
  AnimatedTextureList().Release(fire);
  AnimatedTextureList().Release(rocket);
  ModelManager().Release(fireModel);
}

void Rocket::Update() {
  // The base step comes first, so the trail point is taken from the position this step leaves, and
  // a rocket marked during the step lets its trail go at once.
  Missile::Update();
  FeedTrail(trail, *this, rocket1_trail_disp);
}

void Rocket::ForgetKilledObjects() {
  Missile::ForgetKilledObjects();
  // Update hands this pointer to FeedTrail, whose cast looks into the object, so the pointer must
  // not outlive the trail.
  ForgetKilledTrail(trail);
}

void Rocket::OnImpact() {
  // pos is read after this call, so the rocket object must still exist when it returns.
  ResolveAndEnd();
  ExplodeWithSound(pos);
}

// Draws nothing yet: it only raises the flag that DrawAfter3D tests before it draws the sprite,
// body and flame.
void Rocket::Draw3D() { visible = 1; }

void Rocket::DrawAfter3D() {
  if (visible == 0) return;
  DrawSprite();
  // Body and flame share fireModel, and without the flame texture both are left out. A missing
  // rocket texture is not tested: FrameSlot answers -1 for it and the body is still rendered.
  if (fireModel == nullptr || fire == nullptr) return;
  EffectCanvas& canvas = Canvas();
  canvas.BeginEffect(kBlendAlpha);
  canvas.PlaceTilted(pos, rot, ActorScale * scale * rocket1_rocket_scale);
  canvas.RenderModelTextured(*fireModel, FrameSlot(rocket, 0), kUntinted);
  DrawFlame(canvas, *fireModel, fire, Behind(*this, ActorScale * rocket1_fire_disp), rot,
            ActorScale * scale * rocket1_fire_scale);
  canvas.EndEffect();
}

RV2::RV2(Scripter* script)
    : Missile(script),
      fire(AcquireEffectTexture("Rocket")),
      fireModel(AcquireEffectModel("chaingun")) {}

RV2::RV2(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target)
    : Missile(startAt, from, to, target, "pocisk", nullptr, nullptr, 0.0f, 0.0f) {
  // Held as a Trail until it is set up, because the trail member is a GameObject pointer, through
  // which updateEvery and fadeFactor cannot be reached.
  auto* ribbon = AddMissileTrail(rocket1_trail_len, rv2_trail_size, rocket1_trail_size_fade,
                                 rocket1_trail_disp_factor);
  ribbon->updateEvery = rv2_trail_update_speed;
  ribbon->fadeFactor = rv2_trail_fade_factor;
  trail = ribbon;
  fire = AcquireEffectTexture("Rocket");
  fireModel = AcquireEffectModel("chaingun");
}

RV2::~RV2() {
  AnimatedTextureList().Release(fire);
  ModelManager().Release(fireModel);
}

// It starts high above the grid: no grid test.
void RV2::Update() {
  Fly(false);
  FeedTrail(trail, *this, rv2_trail_disp);
}

void RV2::ForgetKilledObjects() {
  Missile::ForgetKilledObjects();
  ForgetKilledTrail(trail);
}

void RV2::OnImpact() {
  ResolveAndEnd();
  ExplodeWithSound(pos);
}

void RV2::DrawAfter3D() {
  // One missing resource leaves out body and flame alike. Unlike Rocket, this kind does not look
  // at visible here.
  if (model == nullptr || fire == nullptr || fireModel == nullptr) return;
  // The body turned a quarter about its own z axis.
  constexpr Mat3 kQuarterZ = {
      {kQuarterCosine, -1.0f, 0.0f, 1.0f, kQuarterCosine, 0.0f, 0.0f, 0.0f, 1.0f}};
  Mat3 body;
  // Only the body takes the quarter turn; the flame below is placed with rot itself, and Behind
  // follows dir, so neither changes with it.
  Mat3Multiply(body, rot, kQuarterZ);
  EffectCanvas& canvas = Canvas();
  canvas.BeginBody(kBlendOpaque);
  canvas.PlaceTilted(pos, body, ActorScale * scale);
  canvas.RenderModelLit(*model, 1.0f, nullptr);
  DrawFlame(canvas, *fireModel, fire, Behind(*this, ActorScale * rv2_fire_disp), rot,
            ActorScale * scale * rv2_fire_scale);
  canvas.EndBody();
}

MissileTrucizna::MissileTrucizna(const Vec3& startAt, AreaTile from, AreaTile to,
                                 const Vec3& target, const char* modelName, const char* spriteName,
                                 Actor* attacker, float heading, float spin, GameObject* weapon)
    : Missile(startAt, from, to, target, modelName, spriteName, nullptr, heading, spin) {
  // Owner and weapon are known from construction on; SpawnMissileTrucizna passes the same two to
  // Launch, which assigns them again.
  ftr = attacker;
  wpn = weapon;
  txt = AcquireEffectTexture("trucizna");
  c = i = EffectFrameCount(txt) - 1;
  auto* ribbon = AddMissileTrail(rocket1_trail_len, rocket1_trail_size, rocket1_trail_size_fade,
                                 rocket1_trail_disp_factor);
  ribbon->color = ColourOf(attack_grandma_col);
  trail = ribbon;
}

MissileTrucizna::~MissileTrucizna() { AnimatedTextureList().Release(txt); }

void MissileTrucizna::Update() {
  Missile::Update();
  FeedTrail(trail, *this, rocket1_trail_disp);
}

void MissileTrucizna::ForgetKilledObjects() {
  Missile::ForgetKilledObjects();
  ForgetKilledTrail(trail);
}

void MissileTrucizna::DrawAfter3D() {
  // The frame advances with each tick, twice the pace of the flames, and FrameSlot wraps the
  // running count.
  if (model != nullptr && txt != nullptr)
    DrawTexturedBody(*this, txt, int32_t(GameClock.LogicTickCount));
}

CutterpillBullet::CutterpillBullet(Scripter* script)
    : Missile(script), arrows(AcquireEffectTexture("arrows")) {}

CutterpillBullet::CutterpillBullet(const Vec3& startAt, AreaTile from, AreaTile to,
                                   const Vec3& target, const char* modelName,
                                   const char* spriteName, float heading, float spin)
    : Missile(startAt, from, to, target, modelName, spriteName, nullptr, heading, spin),
      arrows(AcquireEffectTexture("arrows")) {}

CutterpillBullet::~CutterpillBullet() { AnimatedTextureList().Release(arrows); }

void CutterpillBullet::DrawAfter3D() {
  // The texture is not tested here: without it FrameSlot answers -1 and the model is still
  // rendered with that slot.
  if (model != nullptr) DrawTexturedBody(*this, arrows, 0);
}

MissileMozg::MissileMozg(const Vec3& startAt, AreaTile from, AreaTile to, const Vec3& target)
    : Missile(startAt, from, to, target, "brain", nullptr, nullptr, 0.0f, 0.0f) {
  speed = ActorScale * attack_brain_speed;
  // From here on dir is the displacement of one update, not a direction. Update adds it as it is,
  // so a later change to speed alone would not alter the flight.
  dir = {dir.x * speed, dir.y * speed, dir.z * speed};
  // ActorScale is already part of this scale, so Draw3D passes it on unmultiplied, where the other
  // kinds here multiply when they draw.
  scale = ActorScale * attack_brain_scale;
  AttachLight(kBrainLightRange * ActorScale, 1.0f, 1.0f, 0.3f);
}

// A constant velocity, whatever the level's speed scale; no grid test.
void MissileMozg::Update() {
  // Raised below when the range is reached, so the brain stops moving and OnImpact is not run
  // again from here.
  if (explode != 0) return;
  spin += attack_brain_rot;
  // One subtraction is enough while a step is less than a full turn: with a step of 0.2, 6.2
  // becomes 6.4 and wraps to about 0.117.
  if (spin >= kTwoPi) spin -= kTwoPi;
  pos = {pos.x + dir.x, pos.y + dir.y, pos.z + dir.z};
  // The base update is not called for this kind, so the light has to be moved along here.
  if (light != nullptr) light->worldPosition = pos;
  const Vec3 flown = {pos.x - start.x, pos.y - start.y, pos.z - start.z};
  // Both sides are squares, which spares the root: with range2 at 2500, a flight of (30, 40, 0)
  // gives 900 + 1600 and just reaches it. Distance is measured from the start, not to the target.
  if (range2 <= flown.x * flown.x + flown.y * flown.y + flown.z * flown.z) {
    explode = 1;
    OnImpact();
  }
}

void MissileMozg::OnImpact() {
  // The last step can carry pos beyond the range, so the blast and its sound are placed at dest
  // instead.
  ExplodeWithSound(dest);
  ResolveAndEnd();
}

void MissileMozg::Draw3D() {
  visible = 1;
  if (model == nullptr) return;
  const float c = std::cos(spin), s = std::sin(spin);
  // A turn about z by spin; at spin 0 it is the identity and the brain shows its plain rot.
  const Mat3 turn = {{c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f}};
  Mat3 m;
  EffectCanvas& canvas = Canvas();
  canvas.PlaceTilted(pos, Mat3Multiply(m, turn, rot), scale);
  // The renderer's answer replaces the 1 set above, which stands only when there is no model.
  visible = canvas.RenderModelLit(*model, 1.0f, nullptr);
}
