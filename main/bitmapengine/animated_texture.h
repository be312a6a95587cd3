// Animated textures and the quad batch they draw through.
#pragma once

// Creates the quad batch once; later calls do nothing.
void InitQuadBatch();
