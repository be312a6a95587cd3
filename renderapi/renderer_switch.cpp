#include "renderapi/renderer_switch.h"

namespace {
constinit int32_t softwareRenderer = 0;
}

int32_t IsSoftwareRenderer() { return softwareRenderer != 0 ? 1 : 0; }
void SetSoftwareRenderer(int32_t on) { softwareRenderer = on; }
