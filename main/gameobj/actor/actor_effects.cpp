// The special effects of actors (command 45 starts one, 46 ends it): a flickering light, the
// shock, binding another actor to a link point and releasing it, carrying it, and the fade.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/sound/objects/sound.h"
#include "renderapi/scene_lights.h"

namespace {

// Runs one special effect at a time on an actor. StartSpecialEffect ends the running one and sets
// up the next, SpecialEffectStep moves it on, and EndSpecialEffect clears it, except that a bind
// first passes into its release. SpecialEffectAfterStep places a carried actor and PreDraw3D
// flickers the light. All of them work on the shared state in effect.
enum SpecialEffect : int32_t {
  kNoEffect = 0,
  kLightEffect = 1,
  kShockEffect = 2,
  kBindEffect = 3,
  kReleaseEffect = 4,
  kCarryEffect = 5,
  kFadeEffect = 6,
};

// Shares effect.invisible with the step counter: the counter takes the low 16 bits, and this bit
// above them tells the two directions of the fade apart.
constexpr int32_t kFadeInBit = 65536;
constexpr float kBindStep = 0.1f;
// The fade ends once steps times 0.06 exceeds 1: 16 steps give 0.96, 17 give 1.02, so the 17th
// ends it.
constexpr float kFadeStep = 0.06f;

void SetColour(OmniLight& light, float r, float g, float b) {
  light.colour[0] = r;
  light.colour[1] = g;
  light.colour[2] = b;
}

}  // namespace

void Actor::StartSpecialEffect(int32_t kind, const char* firstName, const char* secondName) {
  if (effect.specialEffect != kNoEffect) EndSpecialEffect();
  effect.specialEffect = kind;
  const char* first = firstName != nullptr ? firstName : "";
  switch (kind) {
    case kLightEffect:
    case kShockEffect:
      effect.effectLight = AddDynamicLight();
      if (effect.effectLight != nullptr) {
        if (kind == kLightEffect)
          SetColour(*effect.effectLight, 1.0f, 1.0f, 1.0f);
        else
          SetColour(*effect.effectLight, 0.5f, 0.5f, 1.0f);
      }
      // Places the light at once instead of at the next step; PreDraw3D sets no position.
      SpecialEffectStep();
      break;
    case kBindEffect: {
      effect.act2 = FindActor(first);
      std::string second = secondName != nullptr ? secondName : "";
      // The text is a point and a height: "hand,1.5" gives "hand" and 1.5. Without a comma, substr
      // takes the whole text and the height is 0.
      size_t comma = second.find(',');
      std::string point = second.substr(0, comma);
      float height = comma != std::string::npos ? float(atof(second.c_str() + comma + 1)) : 0.0f;
      effect.linkNo = model != nullptr ? model->FindLink(point.c_str()) : -1;
      effect.relativePos.z = height * ActorScale;
      if (effect.act2 != nullptr) effect.act2->QueueSetIdleAnimation("delirium");
      effect.bindStep = 0.0f;
      break;
    }
    case kCarryEffect:
      effect.act2 = FindActor(first);
      if (effect.act2 != nullptr) {
        // SpecialEffectAfterStep adds this offset to the carrier's new place: carrier at x 10 and
        // actor at 12 give 2, so a carrier at 15 puts the actor at 17.
        effect.relativePos = {*effect.act2->x - *x, *effect.act2->y - *y, *effect.act2->z - *z};
      }
      break;
    case kFadeEffect:
      effect.invisible = 0;
      if (first[0] == 'o') {
        effect.invisible |= kFadeInBit;
        Sound().StartSound("in_fadein.wav", Position(), 1.0f);
      } else {
        Sound().StartSound("in_fadeout.wav", Position(), 1.0f);
      }
      break;
    default:
      break;
  }
}

void Actor::EndSpecialEffect() {
  int32_t before = effect.specialEffect;
  switch (before) {
    case kLightEffect:
    case kShockEffect:
      if (effect.effectLight != nullptr) RemoveDynamicLight(effect.effectLight);
      effect.effectLight = nullptr;
      break;
    case kBindEffect:
      effect.specialEffect = kReleaseEffect;
      break;
    case kCarryEffect:
      effect.act2 = nullptr;
      break;
    default:
      break;
  }
  // A bind has just turned into its release, which must go on and still needs act2; the other
  // kinds hold their old value and are cleared here.
  if (effect.specialEffect == before) effect.specialEffect = kNoEffect;
}

void Actor::SpecialEffectStep() {
  switch (effect.specialEffect) {
    case kLightEffect:
      if (effect.effectLight != nullptr) {
        float a = *angle + display.angleAdd, s = ActorScale;
        float dx = attack_garcia_chaingun_light_x_disp, dy = attack_garcia_chaingun_light_y_disp;
        // Turns the offset with the actor: at angle 0 it is (dy, -dx), at a quarter turn (dx, dy).
        effect.effectLight->worldPosition = {*x + (dx * std::sin(a) + dy * std::cos(a)) * s,
                                             *y + (dy * std::sin(a) - dx * std::cos(a)) * s,
                                             *z + attack_garcia_chaingun_light_level * s};
        effect.effectLight->radius = attack_garcia_chaingun_light_range * s;
      }
      break;
    case kShockEffect:
      if (effect.effectLight != nullptr) {
        effect.effectLight->worldPosition = {*x, *y, *z + attack_shocker_light_level * ActorScale};
        effect.effectLight->radius = attack_shocker_light_range * ActorScale;
      }
      break;
    case kBindEffect:
      effect.bindStep = std::min(effect.bindStep + kBindStep, 1.0f);
      break;
    case kReleaseEffect:
      effect.bindStep -= kBindStep;
      // Counts down from wherever the bind had got to, so one ended early is released sooner. The
      // first step below 0 lets the actor go.
      if (effect.bindStep >= 0.0f) break;
      effect.bindStep = 0.0f;
      effect.specialEffect = kNoEffect;
      if (effect.act2 != nullptr) {
        effect.act2->display.xAdd = effect.act2->display.yAdd = effect.act2->display.zAdd = 0.0f;
        effect.act2->QueueSetIdleAnimation("");
      }
      effect.act2 = nullptr;
      effect.linkNo = -1;
      break;
    case kFadeEffect:
      ++effect.invisible;
      // The mask leaves out the direction bit, which alone would push the product past 1 on the
      // first step.
      if (float(effect.invisible & (kFadeInBit - 1)) * kFadeStep > 1.0f) {
        if ((effect.invisible & kFadeInBit) == 0) display.intensity = 0;
        effect.specialEffect = kNoEffect;
      }
      break;
    default:
      break;
  }
}

void Actor::SpecialEffectAfterStep() {
  if (effect.specialEffect != kCarryEffect || effect.act2 == nullptr) return;
  *effect.act2->x = *x + effect.relativePos.x;
  *effect.act2->y = *y + effect.relativePos.y;
  *effect.act2->z = *z + effect.relativePos.z;
}

// The flicker follows the rendered frames.
void Actor::PreDraw3D() {
  if (effect.effectLight == nullptr) return;
  bool even = (GameClock.RenderedFrameCount & 1) == 0;
  if (effect.specialEffect == kLightEffect) {
    float level = even ? 0.3f : 1.0f;
    SetColour(*effect.effectLight, level, level, level);
  } else if (effect.specialEffect == kShockEffect) {
    float range = attack_shocker_light_range * ActorScale;
    // Scales the base range, not the current radius, so the factors do not pile up: a range of 100
    // gives 160 on even frames and 60 on odd ones.
    effect.effectLight->radius = range * (even ? 1.6f : 0.6f);
  }
}
