// The dynamic lights' icons and the two tunables of the scene lights.
#include "main/bitmapengine/light_icons.h"

#include <algorithm>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/render_state.h"

constinit int32_t DisplayDynamicOmnis = 0;
constinit float UnselectedOmniScale = 0.0f;

namespace {

IntAdjustable displayDynamicOmnis("display_dynamic_omnis", &DisplayDynamicOmnis);
FloatAdjustable unselectedOmniScale("unselected_omni_scale", &UnselectedOmniScale);

constexpr int32_t kModelKind = 4;

struct LightIconState {
  ModelTemplate* model = nullptr;  // one use of the model list, kept for the run
  // Set at the first attempt, whether or not it succeeds. A null model alone could not tell "not
  // tried yet" from "failed", and a missing model would be looked up again for each light in each
  // frame.
  uint8_t fetched = 0;
};
constinit LightIconState icon;

// The model list's own reset frees the model.
const StateReset lightIconReset(ResetLayer::kResources, [] { icon = LightIconState{}; });

constexpr float kMarkerSize = 10.0f;

// Draws a cross 20 units wide at the light, a line from it straight down or up to the plane z = 0,
// and a grey cross where that line ends.
void DrawMarker(const Vec3& p) {
  BeginDebugLines();
  DrawDebugLine(p.x - kMarkerSize, p.y, p.z, p.x + kMarkerSize, p.y, p.z);
  DrawDebugLine(p.x, p.y - kMarkerSize, p.z, p.x, p.y + kMarkerSize, p.z);
  DrawDebugLine(p.x, p.y, p.z, p.x, p.y, 0.0f);
  SetDebugLineColor(0.5f, 0.5f, 0.5f);
  DrawDebugLine(p.x - kMarkerSize, p.y, 0.0f, p.x + kMarkerSize, p.y, 0.0f);
  DrawDebugLine(p.x, p.y - kMarkerSize, 0.0f, p.x, p.y + kMarkerSize, 0.0f);
  EndDebugLines();
}

}  // namespace

ModelTemplate* LightIconModel() {
  if (icon.fetched == 0) {
    icon.fetched = 1;
    // A debug display: without the model there are no icons, and the game goes on.
    try {
      icon.model = ModelManager().Acquire(ResourcePath(kModelKind, "light"));
    } catch (const Exception&) {
      icon.model = nullptr;
    }
  }
  return icon.model;
}

void DrawLightIcon(const OmniLight& light) {
  // The floor is written back into the tunable itself, so it reads at least 1 once an icon has
  // been asked for, even if the model is missing.
  UnselectedOmniScale = std::max(UnselectedOmniScale, 1.0f);
  ModelTemplate* model = LightIconModel();
  if (model == nullptr) return;
  SetDepthTest(0);
  // The radius is the model's scale; the floor keeps a light of radius 0 from giving a scale of 0.
  PlaceModelScaled(light.worldPosition, 0.0f, std::max(light.radius, 0.0001f));
  for (int32_t k = 0; k < 3; ++k) ModelFlatColor[k] = light.colour[k];
  ModelFlatColor[3] = 1.0f;
  model->Render(nullptr, -1, 1, 0, model->subMeshCount - 1);
  SetDepthTest(1);
  // Undoes the light's placement before the marker, whose end points are already world
  // coordinates.
  PlaceModelScaled({0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
  DrawMarker(light.worldPosition);
}

void DrawLightIcons() {
  // DrawLightIcon switches the depth test off and on without keeping the setting it found, so the
  // caller's state is saved here around all the icons and restored in the reverse order.
  PushDepthTest();
  PushTextureMode();
  SetTextureMode(2);
  PushWireframe();
  SetWireframe(1);
  if (DisplayDynamicOmnis != 0)
    for (int32_t i = 0; i < DynamicLightCount(); ++i)
      if (const OmniLight* light = DynamicLight(i)) DrawLightIcon(*light);
  PopWireframe();
  PopTextureMode();
  PopDepthTest();
}
