// The special effects of actors (command 45 starts one, 46 ends it): a flickering light, the
// shock, binding another actor to a link point and releasing it, carrying it, and the fade.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/main_loop.h"
#include "main/sound/sound_services.h"
#include "renderapi/scene_lights.h"

namespace {

enum SpecialEffect : int32_t {
  kNoEffect = 0,
  kLightEffect = 1,
  kShockEffect = 2,
  kBindEffect = 3,
  kReleaseEffect = 4,
  kCarryEffect = 5,
  kFadeEffect = 6,
};

constexpr int32_t kFadeInBit = 65536;
constexpr float kBindStep = 0.1f;
constexpr float kFadeStep = 0.06f;

void SetColour(OmniLight& light, float r, float g, float b) {
  light.colour[0] = r;
  light.colour[1] = g;
  light.colour[2] = b;
}

}  // namespace

void Actor::StartSpecialEffect(int32_t kind, const char* firstName, const char* secondName) {
  if (specialEffect != kNoEffect) EndSpecialEffect();
  specialEffect = kind;
  const char* first = firstName != nullptr ? firstName : "";
  switch (kind) {
    case kLightEffect:
    case kShockEffect:
      effectLight = AddDynamicLight();
      if (effectLight != nullptr) {
        if (kind == kLightEffect)
          SetColour(*effectLight, 1.0f, 1.0f, 1.0f);
        else
          SetColour(*effectLight, 0.5f, 0.5f, 1.0f);
      }
      SpecialEffectStep();
      break;
    case kBindEffect: {
      act2 = FindActor(first);
      std::string second = secondName != nullptr ? secondName : "";
      size_t comma = second.find(',');
      std::string point = second.substr(0, comma);
      float height = comma != std::string::npos ? float(atof(second.c_str() + comma + 1)) : 0.0f;
      linkNo = model != nullptr ? model->FindLink(point.c_str()) : -1;
      relativePos.z = height * ActorScale;
      if (act2 != nullptr) act2->QueueSetIdleAnimation("delirium");
      bindStep = 0.0f;
      break;
    }
    case kCarryEffect:
      act2 = FindActor(first);
      if (act2 != nullptr) {
        relativePos = {*act2->x - *x, *act2->y - *y, *act2->z - *z};
      }
      break;
    case kFadeEffect:
      invisible = 0;
      if (first[0] == 'o') {
        invisible |= kFadeInBit;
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
  int32_t before = specialEffect;
  switch (before) {
    case kLightEffect:
    case kShockEffect:
      if (effectLight != nullptr) RemoveDynamicLight(effectLight);
      effectLight = nullptr;
      break;
    case kBindEffect:
      specialEffect = kReleaseEffect;
      break;
    case kCarryEffect:
      act2 = nullptr;
      break;
    default:
      break;
  }
  if (specialEffect == before) specialEffect = kNoEffect;
}

void Actor::SpecialEffectStep() {
  switch (specialEffect) {
    case kLightEffect:
      if (effectLight != nullptr) {
        float a = *angle + angleAdd, s = ActorScale;
        float dx = attack_garcia_chaingun_light_x_disp, dy = attack_garcia_chaingun_light_y_disp;
        effectLight->worldPosition = {*x + (dx * std::sin(a) + dy * std::cos(a)) * s,
                                      *y + (dy * std::sin(a) - dx * std::cos(a)) * s,
                                      *z + attack_garcia_chaingun_light_level * s};
        effectLight->radius = attack_garcia_chaingun_light_range * s;
      }
      break;
    case kShockEffect:
      if (effectLight != nullptr) {
        effectLight->worldPosition = {*x, *y, *z + attack_shocker_light_level * ActorScale};
        effectLight->radius = attack_shocker_light_range * ActorScale;
      }
      break;
    case kBindEffect:
      bindStep = std::min(bindStep + kBindStep, 1.0f);
      break;
    case kReleaseEffect:
      bindStep -= kBindStep;
      if (bindStep >= 0.0f) break;
      bindStep = 0.0f;
      specialEffect = kNoEffect;
      if (act2 != nullptr) {
        act2->xAdd = act2->yAdd = act2->zAdd = 0.0f;
        act2->QueueSetIdleAnimation("");
      }
      act2 = nullptr;
      linkNo = -1;
      break;
    case kFadeEffect:
      ++invisible;
      if (float(invisible & (kFadeInBit - 1)) * kFadeStep > 1.0f) {
        if ((invisible & kFadeInBit) == 0) intensity = 0;
        specialEffect = kNoEffect;
      }
      break;
    default:
      break;
  }
}

void Actor::SpecialEffectAfterStep() {
  if (specialEffect != kCarryEffect || act2 == nullptr) return;
  *act2->x = *x + relativePos.x;
  *act2->y = *y + relativePos.y;
  *act2->z = *z + relativePos.z;
}

// The flicker follows the rendered frames.
void Actor::PreDraw3D() {
  if (effectLight == nullptr) return;
  bool even = (RenderedFrameCount & 1) == 0;
  if (specialEffect == kLightEffect) {
    float level = even ? 0.3f : 1.0f;
    SetColour(*effectLight, level, level, level);
  } else if (specialEffect == kShockEffect) {
    float range = attack_shocker_light_range * ActorScale;
    effectLight->radius = range * (even ? 1.6f : 0.6f);
  }
}
