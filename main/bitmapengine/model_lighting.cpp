// Per-vertex model lighting: the model's sphere, the light selection and the colour callbacks.
#include "main/bitmapengine/model_lighting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_brightness.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "renderapi/pipeline.h"
#include "renderapi/vertex_colour.h"

// The entries point at OmniLight records stored elsewhere, and only those below count belong to
// the current model. Emptying the list just zeroes count, so older pointers may remain above it
// and must not be read.
constinit ActiveLightList ActiveLights = {};

namespace {

const StateReset activeLightsReset(ResetLayer::kResources, [] { ActiveLights.count = 0; });

Vec3 Apply(const Mat3& m, const Vec3& p) {
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
          m[6] * p.x + m[7] * p.y + m[8] * p.z};
}
Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

Mat3 Product(const Mat3& a, const Mat3& b) {
  Mat3 out;
  Mat3Multiply(out, a, b);
  return out;
}

const Vec3 kNoNormal = {0.0f, 0.0f, 0.0f};

// The current sub-mesh's normal at the position, zero when it has none.
const Vec3& NormalOf(const MeshPosition* position) {
  const MeshTemplate* mesh = CurrentSubMesh;
  if (mesh == nullptr || mesh->positions == nullptr || mesh->normals == nullptr) return kNoNormal;
  // The position must lie in the current sub-mesh's positions array, since its index there also
  // picks the normal. A mesh with fewer normals than positions gives the zero normal for the rest,
  // which leaves those vertices with ambient light alone.
  std::ptrdiff_t index = position - mesh->positions;
  if (index < 0 || index >= mesh->normalCount) return kNoNormal;
  return mesh->normals[index];
}

uint8_t AlphaByte() { return ColourChannelByte(std::min(ModelFlatColor[3], 1.0f)); }

// Scaled by the model brightness (a glint); the packing holds the product inside 0..1.
uint32_t Pack(const float colour[3], uint8_t alpha) {
  const float b = ModelBrightnessFactor;
  auto channel = [b](float c) { return ColourChannelByte(c * b); };
  return PackVertexColour(channel(colour[0]), channel(colour[1]), channel(colour[2]), alpha);
}

}  // namespace

// Needs the model transform in its final state, the model's own local transform included, because
// the sphere and the world-to-model matrix are both derived from it. ModelTemplate::Render
// therefore calls it after its push and before any sub-mesh is drawn.
void SetupModelLighting(const Vec3& boxMin, const Vec3& boxMax) {
  const Mat3 *r, *inverse;
  const Vec3 *t, *inverseT;
  GetModelTransform(&r, &t);
  GetInverseModelTransform(&inverse, &inverseT);
  const Mat3& v = SceneCamera.view;
  const Mat3& w = SceneCamera.inverseView;
  const Vec3& c = SceneCamera.offset;
  ModelLightingState& lighting = ModelLighting;

  Mat3 m = Product(w, *r);
  Vec3 middle = {(boxMin.x + boxMax.x) * 0.5f, (boxMin.y + boxMax.y) * 0.5f,
                 (boxMin.z + boxMax.z) * 0.5f};
  // A placement's translation already contains the camera offset, added after the view rotation.
  // It is subtracted before the inverse view is applied; otherwise the centre would be displaced
  // in world space.
  lighting.sphereCentre = Add(Apply(m, middle), Apply(w, Sub(*t, c)));
  lighting.sphereRadius = Length(Apply(m, Sub(boxMax, boxMin))) * 0.5f;

  // The reverse path: the view rotation and offset lead from world to view space, then the inverse
  // model transform leads into the model's space.
  lighting.worldToModel = Product(*inverse, v);
  lighting.worldToModelTranslation = Add(Apply(*inverse, c), *inverseT);

  // A direction takes the matrix without the translation. It is normalised afterwards because the
  // model's scale is in the matrix and would otherwise brighten or dim the directional term.
  Vec3 direction = Apply(lighting.worldToModel, lighting.worldLightDirection);
  float length = Length(direction);
  // A degenerate transform gives no direction rather than not-a-number.
  lighting.lightDirection =
      length > 1e-20f ? Vec3{direction.x / length, direction.y / length, direction.z / length}
                      : kNoNormal;

  ActiveLights.count = 0;
  // Selection reads the sphere and the world-to-model transform, so both are complete by now.
  // Location lights go before dynamic ones, and that order decides which are dropped from a full
  // list and which one is last to set the specular.
  for (int32_t i = 0; i < SceneLights.count; ++i) SelectModelLight(SceneLights.lights[i]);
  for (int32_t i = 0; i < DynamicLightCount(); ++i)
    if (OmniLight* light = DynamicLight(i)) SelectModelLight(*light);
}

void SelectModelLight(OmniLight& light) {
  const ModelLightingState& lighting = ModelLighting;
  Vec3 d = Sub(light.worldPosition, lighting.sphereCentre);
  float reach = light.radius + lighting.sphereRadius;
  // Squares are compared to spare a root. With light radius 3 and sphere radius 2 the reach is 5:
  // a centre 4 away passes (16 < 25), one exactly 5 away does not. The negated test also rejects
  // not-a-number.
  if (!(Dot(d, d) < reach * reach)) return;
  if (ActiveLights.count >= kActiveLightCapacity) return;
  const Mat3& m = lighting.worldToModel;
  // This and the falloff are written into the light itself, so they hold for the current model
  // only, until the next selection of the same light overwrites them.
  light.localPosition = Add(Apply(m, light.worldPosition), lighting.worldToModelTranslation);
  // The length of the matrix's first column is the scale along the world x axis, and it stands for
  // all three axes.
  float s = std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
  float range = s * light.radius;
  // Chosen so that LightVertex reaches zero exactly at the range. Scale 2 and radius 5 give range
  // 10 and falloff 0.01; a vertex 5 model units away then gets 1 - 25 * 0.01 = 0.75.
  light.falloff = 1.0f / (range * range);
  ActiveLights.lights[ActiveLights.count++] = &light;
}

VertexLight LightVertex(const Vec3& p, const Vec3& n) {
  const ModelLightingState& lighting = ModelLighting;
  VertexLight out = {{lighting.ambient[0], lighting.ambient[1], lighting.ambient[2]}, {0, 0, 0}};
  for (int32_t i = 0; i < ActiveLights.count; ++i) {
    const OmniLight& light = *ActiveLights.lights[i];
    Vec3 d = Sub(light.localPosition, p);
    float t = Dot(n, d);
    // Skips lights behind the surface. A zero normal gives t = 0 and so takes no point light
    // either.
    if (!(t > 0.0f)) continue;
    float distanceSquared = Dot(d, d);
    float f = 1.0f - distanceSquared * light.falloff;
    if (!(f > 0.0f)) continue;
    float c = t / std::sqrt(distanceSquared);
    // Makes a narrow highlight without a power function: a cosine of 1 gives 1, but 0.9 already
    // drops to 0.9 / 13.7, about 0.066.
    float g = c / ((1.0f - c) * 128.0f + c);
    for (int32_t k = 0; k < 3; ++k) {
      out.diffuse[k] += c * f * light.colour[k];
      out.specular[k] = g * light.specular * light.colour[k];
    }
  }
  // A zero light direction, as set for a degenerate transform, gives e = 0 and adds nothing.
  float e = Dot(n, lighting.lightDirection);
  if (e > 0.0f)
    for (int32_t k = 0; k < 3; ++k) out.diffuse[k] += e * lighting.directionalColour[k];
  // Held inside 0..1: a negative colour from a lights file never reaches the packing.
  for (int32_t k = 0; k < 3; ++k) {
    out.diffuse[k] = std::clamp(out.diffuse[k], 0.0f, 1.0f);
    out.specular[k] = std::clamp(out.specular[k], 0.0f, 1.0f);
  }
  return out;
}

// MeshTemplate::Draw must have set CurrentSubMesh to the mesh that owns the position. The specular
// word is left as it was.
void LitVertexColour(MeshPosition* position) {
  VertexLight light = LightVertex({position->x, position->y, position->z}, NormalOf(position));
  position->diffuse = Pack(light.diffuse, AlphaByte());
}

void LitSpecularVertexColour(MeshPosition* position) {
  VertexLight light = LightVertex({position->x, position->y, position->z}, NormalOf(position));
  position->diffuse = Pack(light.diffuse, AlphaByte());
  position->specular = Pack(light.specular, 255);
}
