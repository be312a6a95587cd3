/*
 * Holds a single gamma value, floored at 0.1 when set and returned to 1.0 by the render-layer
 * reset.
 */
#include "core/rdzen/state_reset.h"
#include "renderapi/render_system.h"

namespace {
constexpr float kInitialGamma = 1.0f;
constinit float gamma = kInitialGamma;
const StateReset gammaReset(ResetLayer::kRender, [] { gamma = kInitialGamma; });
}  // namespace

void SetGamma(float value) { gamma = value < 0.1f ? 0.1f : value; }
float GetGamma() { return gamma; }
