// What a player sees of a hit on a fighter: the blood spray and red flash, and the hit reaction
// chosen by the weapon's kind (explosive fighters, barrels, show neither); and over a fighter
// every frame, the flames while it burns and the caption of its conditions.
#include <algorithm>
#include <cmath>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/render_state.h"
#include "renderapi/screen_rects.h"
#include "renderapi/texture_slots.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr AnimationKind kHitAnimation = 22;
constexpr float kBurstSpread = 3.7699113f;  // 1.2 pi
constexpr float kTowardsSource = 5.0f;
constexpr float kBehindFighter = 10.0f;
constexpr int32_t kShockEffect = 2;
constexpr float kRedLight[3] = {1.0f, 0.2f, 0.2f};
constexpr float kWhiteLight[3] = {1.0f, 1.0f, 1.0f};

// Weapon kinds with reactions of their own.
constexpr int32_t kAxe = 42;
constexpr int32_t kFlare = 46;
constexpr int32_t kShocks[] = {52, 55, 92};
constexpr int32_t kCutterpill = 88;

// The unit vector from `from` to `to` (zero when they meet).
Vec3 Towards(const Vec3& from, const Vec3& to) {
  Vec3 d = {to.x - from.x, to.y - from.y, to.z - from.z};
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Avoids dividing by zero; Along then returns its starting point unchanged.
  if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {d.x / length, d.y / length, d.z / length};
}

// The distance is right only for a vector of length 1, as Towards returns.
Vec3 Along(const Vec3& from, const Vec3& unit, float distance) {
  return {from.x + unit.x * distance, from.y + unit.y * distance, from.z + unit.z * distance};
}

// The attacker's position, or the camera's for a hit without attacker.
Vec3 SourceOf(Fighter* attacker) { return attacker != nullptr ? attacker->Position() : ViewPos; }

constexpr int32_t kAnimatedTextureKind = 7;
constexpr float kCaptionScale = 0.5f;

// The one "Flame" texture of every burning fighter, kept in the shared list for the run.
struct FlameOverlay {
  AnimatedTexture* texture = nullptr;
  // A failed load waits for the next level change, so a missing file is not read every frame.
  bool failed = false;
  // The LevelChangeCount at the failure. While it still matches, FlameTexture returns null without
  // trying to load.
  uint32_t failedAtLevelChange = 0;
};
constinit FlameOverlay Flames;
const StateReset flameReset(ResetLayer::kGame, [] { Flames = FlameOverlay(); });

// Loads the texture on first use and hands out the same pointer from then on. Returns null after a
// failed load, so callers must test for it.
AnimatedTexture* FlameTexture() {
  // The list may have been emptied under the pointer (the exit routine, a renderer change).
  if (Flames.texture != nullptr && AnimatedTextureList().NodeOf(Flames.texture) == nullptr)
    Flames.texture = nullptr;
  if (Flames.texture != nullptr) return Flames.texture;
  if (Flames.failed && Flames.failedAtLevelChange == LevelChangeCount) return nullptr;
  std::string name = ResourcePathCopy(kAnimatedTextureKind, "Flame");
  try {
    Flames.texture = AnimatedTextureList().Acquire(name.c_str());
    Flames.failed = false;
  } catch (const Exception&) {
    // The failed flag survives a level change and is cleared only by a successful load, so
    // repeated failures warn once.
    if (!Flames.failed) KernelWarning("The flame texture %s did not load", name.c_str());
    Flames.failed = true;
    Flames.failedAtLevelChange = LevelChangeCount;
  }
  return Flames.texture;
}

}  // namespace

// The damage and the weapon are not read, so a light hit bleeds as much as a heavy one.
void Fighter::SpawnBloodEffect(int32_t, GameObject*, Fighter* attacker) {
  if (*explosive != 0) return;
  Vec3 here = Position(), source = SourceOf(attacker);
  ParticleBurst burst{};
  // The spray starts a little off the fighter's position, on the side the hit came from.
  burst.at = Along(here, Towards(here, source), kTowardsSource);
  burst.source = source;
  burst.count = blood_particle_count;
  burst.texture = "RedCircle";
  burst.size = blood_particle_size;
  burst.spread = kBurstSpread;
  burst.vspeed = blood_vspeed;
  burst.vspeedDelta = blood_vspeed_delta;
  burst.speed = blood_speed;
  burst.speedDelta = blood_speed_delta;
  Weapons().SpawnParticleBurst(burst);
  // The flash is moved towards the camera rather than the attacker, so it lies on the side the
  // player sees. Its shift and height are scaled by ActorScale.
  Vec3 u = Towards(here, ViewPos);
  float k = ActorScale, shift = attack_redlight_flash_displacement;
  Vec3 light = {here.x + u.x * shift * k, here.y + u.y * shift * k,
                here.z + (u.z * shift + attack_redlight_flash_level) * k};
  Weapons().SpawnDelayedLight(kRedLight, light, float(attack_redlight_flash_range) * k,
                              attack_redlight_flash_timeout);
}

// Picks the reaction by the weapon's nameID; the damage is not read. Some branches play the
// animation at once, others put steps in the fighter's queue.
void Fighter::PlayHitReaction(int32_t, GameObject* weapon, Fighter* attacker) {
  if (*explosive != 0) return;
  float k = ActorScale, h = blood_start_level * k;
  Vec3 here = Position();
  // Starts behind the fighter along its facing and is raised by h. The source is raised by the
  // same h, so the line between them keeps its slope.
  Vec3 base = {here.x - kBehindFighter * std::cos(*angle),
               here.y - kBehindFighter * std::sin(*angle), here.z + h};
  Vec3 source = SourceOf(attacker);
  source.z += h;
  Vec3 effect = Along(base, Towards(base, source), kTowardsSource);
  // Done before the choice by weapon, so each reaction starts with the earlier animation stopped.
  StopAnimationPlayers();
  anim.disableAnimInterpolation = 1;
  // -1 matches none of the special kinds, so a hit without a weapon gets the plain hit animation.
  int32_t kind = weapon != nullptr ? weapon->nameID : -1;
  if (kind == kAxe) {
    // Unlike the red flash of the blood, this light is moved towards the source of the hit.
    Vec3 u = Towards(here, source);
    float shift = attack_axe_flash_displacement * k;
    Vec3 at = {here.x + u.x * shift, here.y + u.y * shift,
               here.z + u.z * shift + attack_axe_flash_level * k};
    Weapons().SpawnDelayedLight(kWhiteLight, at, float(attack_axe_flash_range) * k,
                                attack_axe_flash_timeout);
    PlayAnimationByKind(kHitAnimation, 0, 1, 0);
  } else if (kind == kFlare) {
    PlayAnimationByKind(kHitAnimation, 0, 1, 0);
    ParticleBurst burst{};
    burst.at = effect;
    burst.source = source;
    burst.count = flare_particle_count;
    burst.texture = "flare1";
    burst.size = flare_particle_size;
    burst.spread = kBurstSpread;
    burst.vspeed = flare_vspeed;
    burst.vspeedDelta = flare_vspeed_delta;
    burst.speed = flare_speed;
    burst.speedDelta = flare_speed_delta;
    burst.fadeSpeed = flare_particle_fade_speed;
    burst.sizeFadeStart = 1;
    Weapons().SpawnParticleBurst(burst);
  } else if (kind == kShocks[0] || kind == kShocks[1] || kind == kShocks[2]) {
    // The queue order carries the timing: the effect starts, the hit animation is queued, the
    // delay keeps the effect on, and the last step ends it.
    QueueStartSpecialEffect(kShockEffect, nullptr, nullptr);
    QueueStateAnimation(kHitAnimation, 0, 1, 0);
    QueueDelay(attack_shocker_shocked_timeout);
    QueueEndSpecialEffect();
  } else if (kind == kCutterpill) {
    // This kind gets a pause in the queue and no hit animation.
    QueueDelay(cutterpill_fighter_die_delay);
  } else {
    PlayAnimationByKind(kHitAnimation, 0, 1, 0);
  }
}

// Joins the texts of the conditions that are not 0, in the order of the table: a stunned fighter
// with rage ready shows text 526, " + " and text 530. A dead fighter has no caption.
std::string Fighter::ConditionCaption() {
  if (HasDied()) return {};
  const struct {
    int32_t present, textId;
  } parts[] = {{stunnedTurns, 526},
               {gassedTurns, 527},
               {lastingDamage, 528},
               {dousedTurns, 529},
               {rageReady, 530}};
  std::string caption;
  for (const auto& part : parts)
    if (part.present != 0) {
      if (!caption.empty()) caption += " + ";
      // A missing text adds nothing, since appending a null pointer to a std::string is undefined.
      const char* text = GetText(part.textId);
      caption += text != nullptr ? text : "";
    }
  return caption;
}

// Draws the flames first and the caption after them; each is independent of the other.
void Fighter::DrawAfter3D() {
  Actor::DrawAfter3D();
  const ObjectRect& r = boundingRect;
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  if (burningTurns > 0 && display.displayShadow != 0) {
    AnimatedTexture* flame = FlameTexture();
    // A frame count of 0 would divide by zero below. Id 7 at tick 100 with 8 frames gives 107 % 8,
    // picture 3; the unsigned sum keeps the index in range even when it wraps.
    if (flame != nullptr && flame->frameCount > 0) {
      // By the id rather than the address, so fighters flicker out of step and pictures repeat.
      uint32_t frame =
          (uint32_t(id) + uint32_t(GameClock.LogicTickCount)) % uint32_t(flame->frameCount);
      float grey = std::clamp(float(display.intensity) * fighter_fire_intensity, 0.0f, 255.0f);
      // std::clamp lets a NaN through, and converting one to uint8_t is undefined. A NaN is the
      // only value unequal to itself.
      if (grey != grey) grey = 0.0f;
      const auto c = uint8_t(grey);
      // Each push needs its pop, in reverse order, or later drawing inherits additive blending
      // without depth writes. Keep early returns outside these pairs.
      PushBlendMode();
      PushDepthWrite();
      SetBlendMode(kBlendAdditive);
      SetDepthWrite(0);
      BindTexture(flame->frames[frame]);
      // Lifted by an eighth of the height at unchanged size: an 80 pixel tall fighter gets its
      // flames 10 pixels higher.
      DrawTexturedRect(r.left, r.top - height / 8, width, height, PackVertexColour(c, c, c, 255),
                       0.0f, 0.0f, 1.0f, 1.0f, display.bz);
      PopDepthWrite();
      PopBlendMode();
    }
  }
  std::string caption = ConditionCaption();
  if (caption.empty()) return;
  const uint8_t* rgb = fighter_stunned_color;
  PushBlendMode();
  PushDepthWrite();
  SetBlendMode(kBlendAdditive);
  SetDepthWrite(0);
  // Integer division drops the half pixel: left 100 and width 51 give 125.
  const int32_t centreX = r.left + width / 2;  // the caption sits on a whole pixel
  // Without a font just the text is skipped; the render states are still restored below.
  if (GameFont3D != nullptr)
    GameFont3D->DrawTextCentered(caption.c_str(), PackVertexColour(rgb[0], rgb[1], rgb[2], 255), 0,
                                 float(centreX), float(r.top + fighter_stunned_level),
                                 kCaptionScale);
  PopDepthWrite();
  PopBlendMode();
}
