// Model files (".msh"), animation files and their key data (".bfr") built in code, for tests:
// little-endian chunks and records as the model loader reads them. The chunk list is open, so a
// test can damage one chunk (cut it, change a count or a size) and join the file again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ModelFileVertex {
  float x, y, z, u, v;
};
struct ModelFileTriangle {
  uint16_t a, b, c;
};
struct ModelFileRange {
  uint32_t first, end;
};
struct ModelFileInfluence {
  int32_t bone;
  float percent;  // the file stores percent
};
struct ModelFileVec {
  float x, y, z;
};

struct ModelFileSubMesh {
  std::string name;
  std::vector<ModelFileVertex> vertices;
  std::vector<ModelFileRange> ranges;  // written when not empty
  std::vector<ModelFileTriangle> triangles;
  std::vector<ModelFileInfluence> influences;  // written when not empty
  std::optional<std::string> texture;
};

struct ModelFileLink {
  std::string name;
  ModelFileVec offset, further;
  int32_t bone;
};

// The chunks in the loader's order: bones, sub-mesh count, each sub-mesh (2, 3, 4, 5, 6, 7,
// 9), the animation, position, scale, links, angles.
struct ModelFile {
  std::optional<std::vector<ModelFileVec>> bones = std::vector<ModelFileVec>{};
  std::vector<ModelFileSubMesh> subMeshes;
  std::optional<std::string> animation;  // a file name beside the model
  std::optional<ModelFileVec> position, angles;
  std::optional<float> scale;
  std::optional<std::vector<ModelFileLink>> links;
};

struct ModelFileChunk {
  ModelFileChunk(uint32_t chunkId, std::string chunkBody, std::optional<uint32_t> size = {})
      : id(chunkId), body(std::move(chunkBody)), sizeOverride(size) {}
  uint32_t id;
  std::string body;
  std::optional<uint32_t> sizeOverride;  // written instead of 8 + body size
};

// Little-endian fields and the files' texts (a 32-bit length, then the bytes).
struct LittleEndianBytes {
  std::string data;
  LittleEndianBytes& U8(uint8_t v);
  LittleEndianBytes& U16(uint16_t v);
  LittleEndianBytes& U32(uint32_t v);
  LittleEndianBytes& I32(int32_t v) { return U32(uint32_t(v)); }
  LittleEndianBytes& F32(float v);
  LittleEndianBytes& Text(const std::string& text);
};

// The smallest model the game objects' tests load: two bones, one triangle sub-mesh "body"
// weighted to them, and the animation file named.
ModelFile OneTriangleModel(const std::string& animation);

std::vector<ModelFileChunk> ModelFileChunks(const ModelFile& model);
std::string JoinModelChunks(const std::vector<ModelFileChunk>& chunks);
inline std::string ModelFileBytes(const ModelFile& model) {
  return JoinModelChunks(ModelFileChunks(model));
}

struct AnimationFileEvent {
  std::string sound;
  int32_t frame;
  uint8_t flag = 0;
};
struct AnimationFileSequence {
  std::string name;
  int32_t firstFrame, lastFrame;
  int32_t extra = 0;
  std::vector<AnimationFileEvent> events = {};
};
std::string AnimationFileBytes(const std::vector<AnimationFileSequence>& sequences);

// The key data: the frame count, frames x bones poses of 12 floats (frame after frame, bone
// after bone), then one box of 6 floats per frame.
std::string KeyDataBytes(int32_t frames, const std::vector<float>& poses,
                         const std::vector<float>& boxes);
// Poses that say where they are: identity rotation, translation (frame, bone, 0) scaled by
// `step`; boxes from (-1 - frame) to (1 + frame) in every axis.
std::vector<float> NumberedPoses(int32_t frames, int32_t bones, float step = 1.0f);
std::vector<float> NumberedBoxes(int32_t frames);
