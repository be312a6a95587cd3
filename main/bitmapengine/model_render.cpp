// ModelTemplate::Render, MeshTemplate::Draw, the debug boxes and the blob shadow.
#include "main/bitmapengine/model_render.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/animation_player.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_brightness.h"
#include "main/bitmapengine/model_lighting.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/projected_shadows.h"
#include "renderapi/render_state.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

constinit float ModelFlatColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Worked out once per sub-mesh by MeshTemplate::Draw, because the colour callback receives only a
// position.
constinit uint32_t PackedFlatColour = 0;
// Set by MeshTemplate::Draw for the lit callbacks, which find normals through it. It stays set
// after the draw, so it is meaningful only while faces are being drawn.
constinit const MeshTemplate* CurrentSubMesh = nullptr;
using MeshFlushFunction = void (*)();
// When set, it is called in place of FlushTriangles after a sub-mesh's faces, so the hook takes
// over dealing with the batched triangles.
constinit MeshFlushFunction MeshFlushHook = nullptr;
constinit int32_t ModelShadowsSuppressed = 0;
// Passed along with the model both when a shadow is recorded and when it is drawn, so it has to
// name the same object in the two passes.
constinit const void* CurrentDrawnObject = nullptr;
// Holds -1 until DrawBlobShadow first adds the texture; the reset restores -1 so that it is added
// anew.
constinit int32_t BlobShadowTexture = -1;
constinit float FakeShadowDisplacement = 0.0f;
constinit float FakeShadowIntensity = 0.0f;

namespace {

FloatAdjustable fakeShadowDisplacement("fake_shadow_displacement", &FakeShadowDisplacement);
FloatAdjustable fakeShadowIntensity("fake_shadow_intensity", &FakeShadowIntensity);

// The tunables restore their own values.
void ResetModelRender() {
  for (int32_t i = 0; i < 4; ++i) ModelFlatColor[i] = 1.0f;
  PackedFlatColour = 0;
  CurrentSubMesh = nullptr;
  MeshFlushHook = nullptr;
  ModelShadowsSuppressed = 0;
  CurrentDrawnObject = nullptr;
  BlobShadowTexture = -1;
}
const StateReset modelRenderReset(ResetLayer::kResources, ResetModelRender);

constexpr int32_t kBlobTextureKind = 5;

Vec3 BoxMin(const float* box) { return {box[0], box[1], box[2]}; }
Vec3 BoxMax(const float* box) { return {box[3], box[4], box[5]}; }

// Models whose every sub-mesh casts a shadow; any other casts that of its largest sub-mesh.
bool CastsWithEverySubMesh(const char* name) {
  return strcasecmp(name, "rura") == 0 || strcasecmp(name, "fang") == 0;
}

// Each record carries the whole model's box, even when it holds the faces of a single sub-mesh.
void RecordShadows(const ModelTemplate& model, const float* box) {
  if (model.subMeshes == nullptr || model.subMeshCount <= 0) return;
  auto record = [&](const MeshTemplate& mesh) {
    AddModelShadow(ShadowBuffer, mesh.faces, mesh.faceCount, BoxMin(box), BoxMax(box),
                   CurrentDrawnObject, &model, -model.position.y);
  };
  if (CastsWithEverySubMesh(model.name)) {
    for (int32_t i = 0; i < model.subMeshCount; ++i) record(model.subMeshes[i]);
    return;
  }
  int32_t largest = 0;
  // The strict comparison keeps the first of equals: face counts 10, 40, 40 choose index 1.
  for (int32_t i = 1; i < model.subMeshCount; ++i)
    if (model.subMeshes[i].faceCount > model.subMeshes[largest].faceCount) largest = i;
  record(model.subMeshes[largest]);
}

// Billboards queued before this model are drawn before it, in their order. The batch places
// itself, so the owner's placement of this model is put back; inside a pushed transform (an
// attached part) they wait for the next flush.
void DrawQueuedBillboards() {
  if (QueuedQuadCount() == 0 || TransformStackDepth() != 1) return;
  const Mat3* matrix;
  const Vec3* translation;
  GetModelTransform(&matrix, &translation);
  // Copies, not the pointers: drawing the batch replaces the pipeline's model transform, and what
  // the pointers refer to may change with it.
  const Mat3 placed = *matrix;
  const Vec3 at = *translation;
  const int32_t mirror = Pipeline.mirrorCount;
  DrawQuadBatch();
  SetModelTransform(placed, at, mirror);
}

}  // namespace

void FlatVertexColour(MeshPosition* position) { position->diffuse = PackedFlatColour; }

// Returns 0 when the box is out of view and 1 otherwise, including in the shadow recording pass,
// where nothing is drawn. Every way out after the push pops the transform once; a new early return
// must do the same.
int32_t ModelTemplate::Render(AnimationPlayer* player, int32_t boxIndex, int32_t flat,
                              int32_t first, int32_t last) {
  // Has to come before the push, since it draws only while the transform stack's depth is 1.
  DrawQueuedBillboards();
  PushModelLocalTransform(*this);
  // A negative boxIndex skips the visibility test; box 0 then serves for shadows and lighting.
  if (boxIndex >= 0) {
    const float* box = GetBox(boxIndex);
    if (ClassifyBoundingBox(BoxMin(box), BoxMax(box)) < 0) {
      PopTransform();
      return 0;
    }
  }
  // Placed after the visibility test, so a culled model costs no interpolation, and before the
  // shadow recording, so that pass interpolates too.
  if (player != nullptr) player->Interpolate();
  const float* box = GetBox(std::max(boxIndex, 0));
  if (ShadowRecordPass != 0) {
    if (ModelShadowsSuppressed == 0) RecordShadows(*this, box);
    PopTransform();
    return 1;
  }
  // Read after the early returns, which leave the colour sum untouched; the end of the function
  // puts this value back for the caller.
  int32_t colourSum = GetColorSum();
  if (flat != 0) {
    SetColorSum(0);
  } else {
    SetupModelLighting(BoxMin(box), BoxMax(box));
    SetColorSum(1);
  }
  const BonePose* poses = player != nullptr ? player->output : nullptr;
  // The range includes last and is cut to the sub-meshes that exist: first 2 and last 100 on a
  // model with five draws 2, 3 and 4.
  int32_t end = std::min(last, subMeshCount - 1);
  for (int32_t i = std::max(first, 0); subMeshes != nullptr && i <= end; ++i) {
    // Skinning comes before the draw of the same sub-mesh, so that the draw works on posed data.
    if (poses != nullptr) subMeshes[i].Skin(poses, player->bufferPoses);
    subMeshes[i].Draw(flat);
  }
  if (ShadowDrawPass != 0 && ModelShadowsSuppressed == 0)
    DrawModelShadow(ShadowBuffer, CurrentDrawnObject, this);
  SetColorSum(colourSum);
  PopTransform();
  return 1;
}

int32_t MeshTemplate::Draw(int32_t flat) {
  if (faceCount <= 0 || faces == nullptr) return 0;
  // Negative means out of view and skips the mesh, zero means the box crosses the edge and the
  // faces need clipping, positive means they can be drawn unclipped.
  int32_t inside = ClassifyBoundingBox(BoxMin(box), BoxMax(box));
  if (inside < 0) return 0;
  if (ShowBoundingBoxes != 0) DrawBoxLines(box, inside);
  CurrentSubMesh = this;
  MeshColourCallback colour;
  if (flat != 0) {
    // The brightness (a glint) scales the colour, not the alpha.
    const float b = ModelBrightnessFactor;
    auto channel = [b](float c) { return ColourChannelByte(c * b); };
    PackedFlatColour =
        PackVertexColour(channel(ModelFlatColor[0]), channel(ModelFlatColor[1]),
                         channel(ModelFlatColor[2]), ColourChannelByte(ModelFlatColor[3]));
    colour = FlatVertexColour;
  } else {
    // The specular word is computed only while the render state has the colour sum in effect.
    colour = RenderStates.effectiveColorSum != 0 ? LitSpecularVertexColour : LitVertexColour;
  }
  BindTexture(textureSlot);
  if (inside > 0)
    DrawMeshFaces(faces, faceCount, colour);
  else
    DrawMeshFacesClipped(faces, faceCount, colour);
  // Flushed for each sub-mesh, because the next one binds its own texture.
  if (MeshFlushHook != nullptr)
    MeshFlushHook();
  else
    FlushTriangles();
  return 1;
}

// Green marks a box that crosses the edge of the view, red any other classification; Draw has
// already returned for boxes out of view.
void DrawBoxLines(const float box[6], int32_t classification) {
  BeginDebugLines();
  if (classification == 0)
    SetDebugLineColor(0.0f, 1.0f, 0.0f);
  else
    SetDebugLineColor(1.0f, 0.0f, 0.0f);
  auto corner = [&](int32_t k) {
    return Vec3{box[(k & 1) ? 3 : 0], box[(k & 2) ? 4 : 1], box[(k & 4) ? 5 : 2]};
  };
  // Each edge joins two corners that differ in one axis.
  for (int32_t k = 0; k < 8; ++k)
    for (int32_t axis : {1, 2, 4}) {
      // Taking only clear bits draws each edge once, 12 in all. Corner 1, for example, joins
      // corners 3 and 5, while its edge to corner 0 was drawn from there.
      if ((k & axis) != 0) continue;
      Vec3 p = corner(k), q = corner(k | axis);
      DrawDebugLine(p.x, p.y, p.z, q.x, q.y, q.z);
    }
  EndDebugLines();
}

// Builds a horizontal rectangle 2a long in the light's horizontal direction and a * b wide across
// it. For a light along x, a = 2, b = 0.5 and no displacement, the corners relative to the point
// are (-2, 0), (2, 0), (2, 1) and (-2, 1).
void BlobShadowQuad(const Vec3& point, float a, float b, Vec3 corners[4]) {
  const Vec3& light = ModelLighting.worldLightDirection;
  float length = std::sqrt(light.x * light.x + light.y * light.y);
  // A light straight down has no horizontal direction: any will do.
  float ux = length > 1e-12f ? light.x / length : 1.0f;
  float uy = length > 1e-12f ? light.y / length : 0.0f;
  float wx = -uy * a * b, wy = ux * a * b;
  // The fraction of the width lying on the negative side of the point: 0 puts the point on the
  // rectangle's edge, 0.5 centres the rectangle on it.
  float d = FakeShadowDisplacement;
  float p1x = point.x - a * ux, p1y = point.y - a * uy;
  float p2x = point.x + a * ux, p2y = point.y + a * uy;
  corners[0] = {p1x - d * wx, p1y - d * wy, point.z};
  corners[1] = {p2x - d * wx, p2y - d * wy, point.z};
  corners[2] = {p2x + (1.0f - d) * wx, p2y + (1.0f - d) * wy, point.z};
  corners[3] = {p1x + (1.0f - d) * wx, p1y + (1.0f - d) * wy, point.z};
}

void DrawBlobShadow(float x, float y, float z, float a, float b) {
  if (BlobShadowTexture == -1)
    BlobShadowTexture = TxtMan::AddTexture(ResourcePath(kBlobTextureKind, "shadow.3df"));
  Vec3 corners[4];
  BlobShadowQuad({x, y, z}, a, b, corners);
  // The intensity goes into the three colour channels as grey; alpha stays 1.
  const float i = FakeShadowIntensity;
  const float colour[4] = {i, i, i, 1.0f};
  // Billboards already queued are drawn first rather than dropped; the blob's corners are
  // world points, drawn at the identity placement.
  DrawQuadBatch();
  // This replaces the current model transform and nothing here restores it, so a model drawn
  // afterwards must be placed again.
  PlaceModelScaled({0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
  QueueFixedQuad(corners, colour, BlobShadowTexture);
  AdvanceQuadBatch();
  DrawFixedQuads();
}
