// Models: skinned, textured meshes made of named sub-meshes, with a skeleton (bone pivots),
// named attachment points (links) and at most one animation. Loaded from chunked model files of
// the common data file, once per name, into the model list; per-instance playback lives in an
// AnimationPlayer, not here.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/animation_template.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/resource_list.h"

constexpr int32_t kModelNameSize = 32;
constexpr int32_t kLinkNameSize = 32;
// Texts in model files are at most this long.
constexpr int32_t kModelTextLimit = 127;
// More sub-meshes than any model has; a larger count is a damaged file.
constexpr int32_t kMaxSubMeshes = 1024;

// The chunk ids of model files.
enum ModelChunk : uint32_t {
  kChunkComment = 0,
  kChunkBones = 1,
  kChunkNextSubMesh = 2,
  kChunkSubMeshName = 3,
  kChunkVertices = 4,
  kChunkInfluenceRanges = 5,
  kChunkTriangles = 6,
  kChunkInfluences = 7,
  kChunkSubMeshCount = 8,
  kChunkTexture = 9,
  kChunkAnimation = 10,
  kChunkPosition = 11,
  kChunkScale = 12,
  kChunkLinks = 13,
  kChunkAngles = 14,
};
constexpr int32_t kChunkHeaderSize = 8;  // size (from the header's start), id

struct ModelLink {
  char name[kLinkNameSize];  // compared exactly
  Vec3 offset;               // from the pivot of the bone, in the bone's frame
  Vec3 further;              // the actors' attachment code's
  int32_t bone;              // into BoneTable and the animation's poses
};

class AnimationPlayer;

class ModelTemplate {
 public:
  ModelTemplate() = default;
  ~ModelTemplate() { Free(); }
  ModelTemplate(const ModelTemplate&) = delete;
  ModelTemplate& operator=(const ModelTemplate&) = delete;

  // Loads the model file `path` of the common data file with its textures and animation. A
  // missing entry raises "Unable to load model: %s", a missing animation "Animation file not
  // found\n", a damaged file a message naming it; a failed load leaves no sub-meshes.
  void Load(const char* path);
  // Releases the animation, the textures and every array: back to the constructed state.
  void Free();
  // Releases the current animation and binds `newAnimation` (acquired by the caller, whose use
  // passes to the model). An animation loaded for another bone count is refused: it is
  // released and the error raised, so no player ever indexes its poses by a wrong count.
  void SetAnimation(AnimationTemplate* newAnimation);
  // boxTable again from the animation.
  void UpdateBoxTable();
  const ModelLink* GetLink(int32_t index) const;
  int32_t FindLink(const char* linkName) const;
  // Every face plane of every sub-mesh 0, 0, 0, 0: nothing is culled until skinning computes
  // the planes again.
  void ClearVertexLight();
  // The box of frame `index` of the animation, clamped to its frames; without an animation the
  // union of the sub-mesh boxes at load (a model without vertices: a point at the origin).
  const float* GetBox(int32_t index) const;
  // The model file's own transform: scale x Rx(a) Ry(b) Rz(c), and scale x position.
  void GetLocalTransform(Mat3* matrix, Vec3* translation) const;
  // The screen rectangle (x1, y1, x2, y2) of the animation's box `boxIndex` (GetBox) under the
  // current model transform and the model's own, and the nearest depth seen, starting from
  // 1.0. A box that reaches to or behind a perspective eye covers the whole screen. Without a
  // box table (no animation) the rectangle stays (100000, 100000, -100000, -100000) and the
  // depth is 1.0.
  float GetScreenBounds(int32_t rect[4], int32_t boxIndex) const;
  // Draws the placed model (model_render.cpp): culled by box boxIndex (-1: no whole-model
  // test), posed by the player (null: as last skinned), lit or flat in ModelFlatColor, sub-meshes
  // first to last; in the shadow passes it records or draws its shadow. 0 when culled.
  int32_t Render(AnimationPlayer* player, int32_t boxIndex, int32_t flat, int32_t first,
                 int32_t last);

  char name[kModelNameSize] = {};  // base name of the file: no folder, no extension
  int32_t subMeshCount = 0;
  MeshTemplate* subMeshes = nullptr;
  Vec3 position = {0.0f, 0.0f, 0.0f};
  Vec3 angles = {0.0f, 0.0f, 0.0f};  // a, b, c, radians
  AnimationTemplate* animation = nullptr;
  int32_t boneCount = 0;
  const float* boxTable = nullptr;  // the animation's per-frame boxes, or null
  ModelLink* links = nullptr;
  int32_t linkCount = 0;
  Vec3* BoneTable = nullptr;  // pivot of each bone in model space
  float scale = 1.0f;
  float staticBox[kModelBoxFloats] = {};

 private:
  void FreeSubMeshes();
  void FreeLinksAndBones();
};

inline void FreeResourceContents(ModelTemplate& model) { model.Free(); }

// The model list (ModelManager): Load is ModelTemplate::Load.
class ModelObjectManager : public ObjectManager<ModelTemplate> {
 public:
  constexpr ModelObjectManager() = default;
  void Load(ModelTemplate& model, const char* path) override { model.Load(path); }
};
ModelObjectManager& ModelManager();
