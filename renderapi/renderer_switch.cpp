/*
 * Keeps the back-end flag in one file-local integer, read back as 0 or 1 and zeroed on reset.
 */
#include "renderapi/renderer_switch.h"

#include "core/rdzen/state_reset.h"

namespace {
constinit int32_t softwareRenderer = 0;
const StateReset switchReset(ResetLayer::kRender, [] { softwareRenderer = 0; });
}  // namespace

int32_t IsSoftwareRenderer() { return softwareRenderer != 0 ? 1 : 0; }
void SetSoftwareRenderer(int32_t on) { softwareRenderer = on; }
