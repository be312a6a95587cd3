/*
 * Renders a placed model with its own textures, or with one slot lent to its sub-meshes for the
 * call.
 */
#include "main/weapons/effect_drawing.h"

#include <cstddef>
#include <vector>

#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_template.h"

namespace {

constexpr int32_t kAllSubMeshes = 100000;

}  // namespace

void RenderModelWithTexture(ModelTemplate& model, int32_t slot, int32_t flat) {
  // A negative count gives an empty vector, since size_t would turn it into a huge size.
  std::vector<int32_t> own(size_t(model.subMeshCount > 0 ? model.subMeshCount : 0));
  for (size_t i = 0; i < own.size(); ++i) {
    own[i] = model.subMeshes[i].textureSlot;
    model.subMeshes[i].textureSlot = slot;
  }
  model.Render(nullptr, -1, flat, 0, kAllSubMeshes);
  // The template is shared, so a slot left behind would show in other users' draws.
  for (size_t i = 0; i < own.size(); ++i) model.subMeshes[i].textureSlot = own[i];
}

void RenderEffectModel(ModelTemplate& model, int32_t flat) {
  model.Render(nullptr, -1, flat, 0, kAllSubMeshes);
}
