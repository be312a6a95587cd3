// The resources the effects draw with, from the shared lists by name: an animated texture of the
// effect folder or a model of the mesh folder, one counted use per call. A resource that does not
// load leaves nothing listed (its error is already logged and collected) and answers null, so
// an effect goes on without it.
#pragma once

#include <cstdint>

class AnimatedTexture;
class ModelTemplate;

// "gfx_3d\Effects\<name>\<name>.dsc" from the animated-texture list.
AnimatedTexture* AcquireEffectTexture(const char* name);
// "gfx_3d\<name>.msh" from the model list; `clearLight` clears its vertex lighting.
ModelTemplate* AcquireEffectModel(const char* name, bool clearLight = false);
// Frame count of a texture, 0 for none.
int32_t EffectFrameCount(const AnimatedTexture* texture);
