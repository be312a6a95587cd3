// Drawing actors: the model with its extra bodies and links, the frozen and shock overlays, the
// fades, the glow of the glowing character, and the screen rectangle the actor covers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/angles.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_services.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_state.h"
#include "renderapi/triangle_batch.h"

namespace {

constexpr int32_t kTextureKind = 5;
constexpr int32_t kAnimatedTextureKind = 7;
constexpr int32_t kNotLoaded = -2;
// Lies just above the 16-bit step counter in effect.invisible, so masking with kFadeInBit - 1
// leaves the counter alone.
constexpr int32_t kFadeInBit = 65536;
constexpr float kFadeStep = 0.06f;
constexpr float kFadeDrawLimit = 0.6f;
constexpr int32_t kGlowNameID = 138;
constexpr float kGlowSize = 46.0f;
constexpr int32_t kRectWidening = 24;
constexpr int32_t kRenderLimit = 100000;

// The overlay textures (slot, -2 not loaded yet, -1 missing) and the glow, shared by every
// actor: "1.3df" .. "4.3df" by number, "current.3df", and the "poswiata" animated texture.
struct ActorDrawState {
  int32_t frozenSlots[kFrozenLevels] = {kNotLoaded, kNotLoaded, kNotLoaded, kNotLoaded};
  int32_t currentSlot = kNotLoaded;
  // The flush hook takes no arguments, so the slot is passed through here and has to be set before
  // DrawModel runs.
  int32_t overlaySlot = -1;  // what the mesh-draw hook forces
  AnimatedTexture* glow = nullptr;
  bool glowTaken = false;
};
constinit ActorDrawState DrawState;

// The texture manager and the resource lists reset themselves; only the handles go.
const StateReset drawStateReset(ResetLayer::kGame, [] { DrawState = ActorDrawState(); });

int32_t OverlaySlot(int32_t& cached, const char* name) {
  // Only -2 triggers a load. A failed one stores -1, so a missing texture is not looked up again
  // on each frame.
  if (cached == kNotLoaded)
    cached = TxtMan::AddTexture(ResourcePathCopy(kTextureKind, name).c_str());
  return cached;
}

int32_t FrozenSlot(int32_t number) {
  char name[16];
  // Numbers start at 1 and the array at 0, hence the index number - 1 below.
  snprintf(name, sizeof name, "%d.3df", number);
  return OverlaySlot(DrawState.frozenSlots[number - 1], name);
}

// The renderer calls it for each collected mesh while an overlay is forced.
void FlushWithOverlay() {
  // The previous mode is put back after the flush, so meshes drawn later keep their own second
  // pass setting.
  int32_t mode = GetSecondPassMode();
  SetSecondPassMode(1);
  SetSecondPassTexture(DrawState.overlaySlot);
  FlushTrianglesTwoPass();
  SetSecondPassMode(mode);
}

}  // namespace

void DrawMeshWithNumberedOverlay() { FlushWithOverlay(); }
void DrawMeshWithCurrentOverlay() { FlushWithOverlay(); }

bool Actor::HiddenByWalkMode() {
  // All four conditions must hold: combat, a running cutscene or nameID 20 each keep the actor
  // visible.
  return walkMode == 1 && CombatMode == 0 && nameID != 20 && Gui().IsCutsceneActive() == 0;
}

void Actor::DrawModel(int32_t flat) {
  // Cleared first and set again only at the very end, so an actor without a model, or one whose
  // Render returns 0, is left without a shadow.
  display.displayShadow = 0;
  if (model == nullptr) return;
  Vec3 at = {*x + display.xAdd, *y + display.yAdd, *z + display.zAdd};
  PlaceModel(at, *angle + display.angleAdd, ActorScale);
  CurrentDrawnObject = this;
  int32_t frame = player.sequence != nullptr ? player.frame : -1;
  if (model->Render(&player, frame, flat, 0, kRenderLimit) == 0) return;
  for (ExtraBody& body : extraBodies) {
    if (body.model == nullptr) continue;
    // The body's own position serves as an offset from the main model for the length of the draw.
    // Without restoring it, the offset would grow with each frame.
    Vec3 saved = body.model->position;
    body.model->position = {saved.x + model->position.x, saved.y + model->position.y,
                            saved.z + model->position.z};
    body.model->Render(&body.player, -1, flat, 0, kRenderLimit);
    body.model->position = saved;
  }
  DrawLinks();
  display.displayShadow = 1;
}

void Actor::Draw3D() {
  if (HiddenByWalkMode()) return;
  // Tested before hidden, intensity and the special effects, so the frozen overlay takes
  // precedence over them. An i_frozen of 1 picks 4.3df, and 4 or more picks 1.3df. If the texture
  // is missing, the actor is drawn by the ordinary path below.
  if (combat.i_frozen > 0) {
    int32_t slot = FrozenSlot(kFrozenLevels + 1 - std::min(combat.i_frozen, kFrozenLevels));
    if (slot >= 0) {
      DrawState.overlaySlot = slot;
      MeshFlushHook = DrawMeshWithNumberedOverlay;
      DrawModel();
      // Left set, the hook would put the overlay on whatever meshes are drawn next.
      MeshFlushHook = nullptr;
      return;
    }
  }
  if (display.hidden != 0 || display.intensity != 255) return;
  switch (effect.specialEffect) {
    case 2: {
      int32_t slot = OverlaySlot(DrawState.currentSlot, "current.3df");
      if (slot < 0) {
        DrawModel();
        break;
      }
      // The mask makes the scroll repeat every 256 steps. With a speed of 1 at frame 200, 400 &
      // 255 is 144 and the phase about 0.56. The added 1 keeps the texture moving at speed 0.
      float phase =
          float(((attack_shocker_effect_speed + 1) * GameClock.RenderedFrameCount) & 255) / 255.0f;
      float s = attack_shocker_effect_map_scale;
      const float scale[4] = {s, s, 1.0f, 1.0f};
      const float offset[4] = {phase, std::cos(phase * 2.0f * kPiF), 0.0f, 0.0f};
      SetTextureCoordTransform(scale, offset);
      DrawState.overlaySlot = slot;
      MeshFlushHook = DrawMeshWithCurrentOverlay;
      DrawModel();
      MeshFlushHook = nullptr;
      // The coordinate transform is renderer state, so scale 1 and offset 0 are restored for the
      // next draw.
      const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f}, zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      SetTextureCoordTransform(one, zero);
      break;
    }
    case 3:
    case 4:
      DrawModel();
      if (effect.act2 != nullptr && effect.linkNo >= 0) {
        Vec3 point = GetActorPartWorldPos(effect.linkNo);
        // Shifts only where act2 is drawn, not its position. With the part 40 away along x and
        // bindStep 0.25, xAdd becomes 10; a bindStep of 1 would put it right on the part.
        effect.act2->display.xAdd = (point.x - *effect.act2->x) * effect.bindStep;
        effect.act2->display.yAdd = (point.y - *effect.act2->y) * effect.bindStep;
        effect.act2->display.zAdd =
            (point.z + effect.relativePos.z - *effect.act2->z) * effect.bindStep;
      }
      break;
    case 6: {
      float a = float(effect.invisible & (kFadeInBit - 1)) * kFadeStep;
      if ((effect.invisible & kFadeInBit) == 0) a = 1.0f - a;
      // At step 5 of a fade-out a is 0.7 and the actor is drawn here; at step 7 it is 0.58 and
      // DrawAfter3D takes over with the glow. Both compute a alike, so one of the two limits
      // matches at each step.
      if (a >= kFadeDrawLimit) DrawFaded(a, false);
      break;
    }
    default:
      DrawModel();
      break;
  }
}

// Blend mode 2 with the alpha, or additively in a blue glow.
void Actor::DrawFaded(float alpha, bool additive) {
  PushBlendMode();
  PushDepthWrite();
  SetBlendMode(additive ? kBlendAdditive : kBlendAlpha);
  // Without depth writes the translucent surfaces do not hide what is drawn behind them
  // afterwards.
  if (additive || morph.i_zmiana > 0) SetDepthWrite(0);
  float saved[4];
  // ModelFlatColor is shared by all model drawing, so it is saved whole and copied back after
  // DrawModel.
  std::copy(ModelFlatColor, ModelFlatColor + 4, saved);
  if (additive) {
    ModelFlatColor[0] = 0.2f * alpha;
    ModelFlatColor[1] = 0.3f * alpha;
    ModelFlatColor[2] = alpha;
    ModelFlatColor[3] = 1.0f;
  } else {
    ModelFlatColor[3] = alpha;
  }
  DrawModel(additive ? 1 : 0);
  std::copy(saved, saved + 4, ModelFlatColor);
  PopDepthWrite();
  PopBlendMode();
}

void Actor::DrawAfter3D() {
  if (display.hidden != 0) return;
  if (nameID == kGlowNameID) {
    if (!DrawState.glowTaken) {
      // Set before the texture is acquired, so a failed attempt is not repeated. The glow itself
      // first appears on the following call.
      DrawState.glowTaken = true;
      std::string name = ResourcePathCopy(kAnimatedTextureKind, "poswiata");
      DrawState.glow = AnimatedTextureList().Acquire(name.c_str());
    } else if (DrawState.glow != nullptr && model != nullptr) {
      PushBlendMode();
      PushDepthWrite();
      SetBlendMode(kBlendAdditive);
      SetDepthWrite(0);
      for (const char* point : {"t1", "t2", "t3", "t4", "t5", "t6"}) {
        Vec3 p = GetBonePosition(point);
        DrawState.glow->DrawFrame(p.x, p.y, p.z, 0, kGlowSize, 1.0f, 0.5f, 0.4f, 1.0f);
      }
      PopDepthWrite();
      PopBlendMode();
    }
  }
  if (effect.specialEffect == 6) {
    float a = float(effect.invisible & (kFadeInBit - 1)) * kFadeStep;
    if ((effect.invisible & kFadeInBit) == 0) a = 1.0f - a;
    if (a < kFadeDrawLimit) DrawFaded(a, true);
    // Ends here so that the intensity fade below does not draw the same actor a second time.
    return;
  }
  // 255 already went through Draw3D and 0 draws nothing. An intensity of 51 gives an alpha of 0.2.
  if (display.intensity >= 1 && display.intensity <= 254)
    DrawFaded(float(display.intensity) / 255.0f, false);
}

void Actor::MeasureModel(ModelTemplate& measured, int32_t frame, int32_t rect[4], float* depth) {
  *depth = measured.GetScreenBounds(rect, frame);
}

void Actor::ResetScreenRect() {
  // The starting value, which also stands when there is nothing to measure.
  display.bz = 1.0f;
  if (HiddenByWalkMode() || model == nullptr) {
    GameObject::ResetScreenRect();
    return;
  }
  // Uses the plain angle without angleAdd, unlike DrawModel, so a turn made only for drawing does
  // not change the rectangle.
  PlaceModel(Position(), *angle, ActorScale);
  int32_t frame = player.frame;
  int32_t rect[4];
  MeasureModel(*model, frame, rect, &display.bz);
  for (ExtraBody& body : extraBodies) {
    if (body.model == nullptr) continue;
    Vec3 saved = body.model->position;
    body.model->position = {saved.x + model->position.x, saved.y + model->position.y,
                            saved.z + model->position.z};
    int32_t more[4];
    float depth = 1.0f;
    MeasureModel(*body.model, body.player.frame, more, &depth);
    body.model->position = saved;
    // Grows the rectangle to enclose both: 100 to 180 joined with 90 to 150 gives 90 to 180. The
    // depth kept is the smallest one found.
    rect[0] = std::min(rect[0], more[0]);
    rect[1] = std::min(rect[1], more[1]);
    rect[2] = std::max(rect[2], more[2]);
    rect[3] = std::max(rect[3], more[3]);
    display.bz = std::min(display.bz, depth);
  }
  // Linked models are not measured. If the first link slot holds one, the rectangle is widened by
  // a fixed amount on the left and right only, so 100 to 180 becomes 76 to 204.
  if (linking.linkCnt != 0 && linking.links[0].model != nullptr) {
    rect[0] -= kRectWidening;
    rect[2] += kRectWidening;
  }
  boundingRect = {rect[0], rect[1], rect[2], rect[3]};
}
