#include "renderapi/render_system.h"

namespace {
constinit float gamma = 1.0f;
}

void SetGamma(float value) { gamma = value < 0.1f ? 0.1f : value; }
float GetGamma() { return gamma; }
