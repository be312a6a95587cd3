// The 3D pipeline: camera, projection and transform stack.
#pragma once

#include <cstdint>

void InitPipeline(int32_t vertexNodes);
