// The model list and the animation list, with the model code's two tunables, made by one static
// initialiser. Neither list is freed by a static destructor: the exit routine empties them,
// models first, since each model releases its animation into the animation list.
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animation_player.h"
#include "main/bitmapengine/model_template.h"
#include "main/utility/adjust/adjustable.h"

constinit int32_t DisableAnimations = 0;
constinit int32_t ShowBoundingBoxes = 0;

namespace {

// Storage whose destructor never runs.
template <class T>
union Unfinalised {
  constexpr Unfinalised() : value() {}
  ~Unfinalised() {}
  T value;
};
constinit Unfinalised<AnimManager> animationList;
constinit Unfinalised<ModelObjectManager> modelList;

struct ModelLists {
  ModelLists() {
    RegisterResourceList(ResourceListOrder::kModels, modelList.value);
    RegisterResourceList(ResourceListOrder::kAnimations, animationList.value);
  }
  IntAdjustable showBoundingBoxes{"show_bounding_boxes", &ShowBoundingBoxes};
  IntAdjustable disableAnimations{"disable_animations", &DisableAnimations};
};
const ModelLists modelLists;

// The tunables' own reset brings their values back.
const StateReset modelListsReset(ResetLayer::kResources, [] {
  modelList.value.FreeAll();
  animationList.value.FreeAll();
  animationList.value.optionWord = 0;
});

}  // namespace

ModelObjectManager& ModelManager() { return modelList.value; }
AnimManager& AnimationList() { return animationList.value; }
