/*
 * Defines the shared brightness factor and returns it to 1.0 when resources are reset.
 */
#include "main/bitmapengine/model_brightness.h"

#include "core/rdzen/state_reset.h"

constinit float ModelBrightnessFactor = 1.0f;

namespace {

const StateReset modelBrightnessReset(ResetLayer::kResources, [] { ModelBrightnessFactor = 1.0f; });

}  // namespace
