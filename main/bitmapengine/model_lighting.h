// Model lighting: models are lit per vertex on the CPU, in the model's own space. Before a
// model's sub-meshes are drawn, SetupModelLighting finds the model's bounding sphere in world
// space and selects the point lights (the location's and the game objects' dynamic ones) whose
// range reaches it; the colour callbacks then light each shared position once per draw with
// ambient, point-light and directional terms. The record is ModelLighting
// (renderapi/scene_lights.h), whose colours the lights file and the console set.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "renderapi/mesh_vertex.h"
#include "renderapi/scene_lights.h"

// Every location light and every dynamic light at once.
constexpr int32_t kActiveLightCapacity = kSceneLightCapacity + 256;

struct ActiveLightList {
  OmniLight* lights[kActiveLightCapacity];
  int32_t count;
};
// The lights selected for the model being drawn.
extern ActiveLightList ActiveLights;

// The model's box (model space) under the current model transform and the scene camera.
void SetupModelLighting(const Vec3& boxMin, const Vec3& boxMax);
// Appends the light when its range sphere touches the model's sphere, with its position and
// falloff in the model's space.
void SelectModelLight(OmniLight& light);

// The colour callbacks of lit drawing: the normal is the current sub-mesh's at the position's
// index. Channels are scaled by ModelBrightnessFactor and held inside 0..1 before packing;
// alpha is ModelFlatColor's.
void LitVertexColour(MeshPosition* position);
// Also the specular word: the last light that reaches the vertex decides it.
void LitSpecularVertexColour(MeshPosition* position);

// The lighting of one position with normal n, as the callbacks compute it (0..1 channels).
struct VertexLight {
  float diffuse[3];
  float specular[3];
};
VertexLight LightVertex(const Vec3& p, const Vec3& n);
