// Model rendering: ModelTemplate::Render and MeshTemplate::Draw (declared with their classes)
// cull, pose, light and draw a placed model through the 3D pipeline, and in the level render's
// shadow passes record or draw its projected shadow. Also the debug boxes and the blob shadow.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "renderapi/mesh_vertex.h"

class MeshTemplate;

// Colour of flat drawing; its alpha is also the alpha of lit drawing. Set by callers. Its
// colour (not its alpha) is scaled by ModelBrightnessFactor when packed.
extern float ModelFlatColor[4];
// ModelFlatColor packed for the current sub-mesh.
extern uint32_t PackedFlatColour;
// The sub-mesh being drawn, read by the colour callbacks; keeps the last one drawn.
extern const MeshTemplate* CurrentSubMesh;
// When set, called instead of FlushTriangles after each sub-mesh (the actor drawing's
// overlay).
extern void (*MeshFlushHook)();
// Non-zero: models neither record nor draw shadows.
extern int32_t ModelShadowsSuppressed;
// The object whose models the level render's shadow or 3D pass is drawing (null between
// them), handed to the shadow buffer.
extern const void* CurrentDrawnObject;
// Slot of "shadow.3df", -1 until the first blob shadow.
extern int32_t BlobShadowTexture;
// The tunables fake_shadow_displacement and fake_shadow_intensity.
extern float FakeShadowDisplacement;
extern float FakeShadowIntensity;

// Stores PackedFlatColour as the position's diffuse word.
void FlatVertexColour(MeshPosition* position);

// The twelve edges of the box as debug lines: green when it crosses the view (classification
// 0), red when inside.
void DrawBoxLines(const float box[6], int32_t classification);

// A textured blob of length a and width factor b under the ground point, across the
// directional light's horizontal direction, through the quad batch.
void DrawBlobShadow(float x, float y, float z, float a, float b);
// The blob's corners: 2a long along the light's horizontal direction through the point, a b
// wide across it, fake_shadow_displacement of the width on one side.
void BlobShadowQuad(const Vec3& point, float a, float b, Vec3 corners[4]);
