// The one switch between the GL path and the software rasteriser, tested per call wherever the
// two paths differ.
#pragma once

#include <cstdint>

// 1 while the software renderer is active, else 0 (also 0 before the first video start).
int32_t IsSoftwareRenderer();
// The video start sets it when it picks a back end; tests set it directly.
void SetSoftwareRenderer(int32_t on);
