// Drawing steps the effects share beyond the quad batch: a placed model drawn with a texture
// slot of the effect's choosing in place of its own.
#pragma once

#include <cstdint>

class ModelTemplate;

// Renders the placed model with every sub-mesh bound to `slot` (its own slots come back after),
// flat in ModelFlatColor when `flat`, else lit; without an animation player.
void RenderModelWithTexture(ModelTemplate& model, int32_t slot, int32_t flat);
// Renders the placed model as it is (its own textures), without an animation player.
void RenderEffectModel(ModelTemplate& model, int32_t flat);
