// The light icons of the level's 3D pass: with the tunable display_dynamic_omnis set, every
// dynamic light in use is drawn as the wireframe model "light", as large as its reach and in
// its colour, over the scene.
#pragma once

#include <cstdint>

#include "renderapi/scene_lights.h"

class ModelTemplate;

// The tunables display_dynamic_omnis and unselected_omni_scale.
extern int32_t DisplayDynamicOmnis;
extern float UnselectedOmniScale;

// Called by the level render in its 3D pass, each frame.
void DrawLightIcons();
void DrawLightIcon(const OmniLight& light);
// The icon model, fetched from the model list the first time an icon is drawn and kept for
// the run; null before that, or when it cannot be loaded (then no icon is drawn).
ModelTemplate* LightIconModel();
