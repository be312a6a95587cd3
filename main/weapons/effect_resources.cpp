/*
 * Turns resource names into counted pointers for the effects, with null for an empty name or a
 * load that throws Exception, so callers test a pointer and catch nothing.
 */
#include "main/weapons/effect_resources.h"

#include <string>

#include "core/rdzen/log.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor_resources.h"

namespace {

constexpr int32_t kAnimatedTextureKind = 7;

}  // namespace

AnimatedTexture* AcquireEffectTexture(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  const std::string path = ResourcePathCopy(kAnimatedTextureKind, name);
  try {
    return AnimatedTextureList().Acquire(path.c_str());
  } catch (const Exception&) {
    return nullptr;
  }
}

ModelTemplate* AcquireEffectModel(const char* name, bool clearLight) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  try {
    ModelTemplate* model = AcquireModel(name);
    // The light is cleared on the template itself, so other holders of the same listed model see
    // the change too.
    if (clearLight) model->ClearVertexLight();
    return model;
  } catch (const Exception&) {
    return nullptr;
  }
}

int32_t EffectFrameCount(const AnimatedTexture* texture) {
  return texture != nullptr ? texture->frameCount : 0;
}
