/*
 * Serialises model, animation and key data structures into little-endian byte strings.
 * LittleEndianBytes appends fields one after another, ModelFileChunks turns a model into a list of
 * chunk bodies, and JoinModelChunks puts the size and id before each. The two steps are separate
 * so that a caller can alter the list in between. Counts come from the vectors themselves and
 * nothing checks that they agree with each other.
 */
#include "tests/support/model_writer.h"

#include <cstring>

LittleEndianBytes& LittleEndianBytes::U8(uint8_t v) {
  data.push_back(char(v));
  return *this;
}
LittleEndianBytes& LittleEndianBytes::U16(uint16_t v) {
  // Shifting puts the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
  for (int i = 0; i < 2; ++i) data.push_back(char((v >> (8 * i)) & 0xFF));
  return *this;
}
LittleEndianBytes& LittleEndianBytes::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) data.push_back(char((v >> (8 * i)) & 0xFF));
  return *this;
}
LittleEndianBytes& LittleEndianBytes::F32(float v) {
  uint32_t bits;
  // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000, stored as 00
  // 00 80 3F.
  memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}
LittleEndianBytes& LittleEndianBytes::Text(const std::string& text) {
  // The length counts bytes and no terminator follows, so "menu" takes 4 + 4 = 8 bytes.
  U32(uint32_t(text.size()));
  data += text;
  return *this;
}

namespace {

void Vec(LittleEndianBytes& out, const ModelFileVec& v) { out.F32(v.x).F32(v.y).F32(v.z); }

void SubMeshChunks(std::vector<ModelFileChunk>& chunks, const ModelFileSubMesh& mesh) {
  // An empty chunk 2 opens every sub-mesh, and the chunks up to the next one belong to it.
  chunks.push_back({2, ""});
  chunks.push_back({3, LittleEndianBytes().Text(mesh.name).data});
  LittleEndianBytes vertices;
  // A record is five floats and a 16-bit zero, 22 bytes, so three vertices make a body of 4 + 66 =
  // 70 bytes.
  vertices.U32(uint32_t(mesh.vertices.size()));
  for (const ModelFileVertex& v : mesh.vertices)
    vertices.F32(v.x).F32(v.y).F32(v.z).F32(v.u).F32(v.v).U16(0);
  chunks.push_back({4, vertices.data});
  // Without ranges the chunk is left out altogether, whereas the vertex and triangle chunks are
  // written even with a count of 0.
  if (!mesh.ranges.empty()) {
    LittleEndianBytes ranges;
    ranges.U32(uint32_t(mesh.ranges.size()));
    for (const ModelFileRange& r : mesh.ranges) ranges.U32(r.first).U32(r.end);
    chunks.push_back({5, ranges.data});
  }
  LittleEndianBytes triangles;
  triangles.U32(uint32_t(mesh.triangles.size()));
  for (const ModelFileTriangle& t : mesh.triangles) triangles.U16(t.a).U16(t.b).U16(t.c);
  chunks.push_back({6, triangles.data});
  if (!mesh.influences.empty()) {
    LittleEndianBytes influences;
    influences.U32(uint32_t(mesh.influences.size()));
    for (const ModelFileInfluence& i : mesh.influences) influences.I32(i.bone).F32(i.percent);
    chunks.push_back({7, influences.data});
  }
  if (mesh.texture) chunks.push_back({9, LittleEndianBytes().Text(*mesh.texture).data});
}

}  // namespace

std::vector<ModelFileChunk> ModelFileChunks(const ModelFile& model) {
  std::vector<ModelFileChunk> chunks;
  // A missing optional writes no chunk, but an empty bone list, the default of ModelFile, still
  // writes chunk 1 with the count 0.
  if (model.bones) {
    LittleEndianBytes bones;
    bones.U32(uint32_t(model.bones->size()));
    for (const ModelFileVec& v : *model.bones) Vec(bones, v);
    chunks.push_back({1, bones.data});
  }
  // The count stands before the sub-meshes it announces, so the ids do not ascend through the
  // file.
  chunks.push_back({8, LittleEndianBytes().U32(uint32_t(model.subMeshes.size())).data});
  for (const ModelFileSubMesh& mesh : model.subMeshes) SubMeshChunks(chunks, mesh);
  if (model.animation) chunks.push_back({10, LittleEndianBytes().Text(*model.animation).data});
  if (model.position) {
    LittleEndianBytes b;
    Vec(b, *model.position);
    chunks.push_back({11, b.data});
  }
  if (model.scale) chunks.push_back({12, LittleEndianBytes().F32(*model.scale).data});
  if (model.links) {
    LittleEndianBytes links;
    links.U32(uint32_t(model.links->size()));
    for (const ModelFileLink& link : *model.links) {
      links.Text(link.name);
      Vec(links, link.offset);
      Vec(links, link.further);
      links.I32(link.bone);
    }
    chunks.push_back({13, links.data});
  }
  if (model.angles) {
    LittleEndianBytes b;
    Vec(b, *model.angles);
    chunks.push_back({14, b.data});
  }
  return chunks;
}

std::string JoinModelChunks(const std::vector<ModelFileChunk>& chunks) {
  LittleEndianBytes out;
  for (const ModelFileChunk& chunk : chunks) {
    // The size includes its own field and the id, so an empty chunk has size 8. An override
    // changes only this number; the body is still written whole.
    out.U32(chunk.sizeOverride ? *chunk.sizeOverride : uint32_t(8 + chunk.body.size()));
    out.U32(chunk.id);
    out.data += chunk.body;
  }
  return out.data;
}

std::string AnimationFileBytes(const std::vector<AnimationFileSequence>& sequences) {
  LittleEndianBytes out;
  out.U32(uint32_t(sequences.size()));
  for (const AnimationFileSequence& s : sequences) {
    out.Text(s.name).I32(s.firstFrame).I32(s.lastFrame).I32(s.extra);
    out.U32(uint32_t(s.events.size()));
    for (const AnimationFileEvent& e : s.events) out.Text(e.sound).I32(e.frame).U8(e.flag);
  }
  return out.data;
}

// The bone count is not stored, so the poses must hold frames x bones x 12 floats for the reader's
// own bone count. Six frames of two bones give 4 + 576 + 144 = 724 bytes.
std::string KeyDataBytes(int32_t frames, const std::vector<float>& poses,
                         const std::vector<float>& boxes) {
  LittleEndianBytes out;
  out.I32(frames);
  for (float f : poses) out.F32(f);
  for (float f : boxes) out.F32(f);
  return out.data;
}

std::vector<float> NumberedPoses(int32_t frames, int32_t bones, float step) {
  std::vector<float> poses;
  for (int32_t f = 0; f < frames; ++f)
    for (int32_t b = 0; b < bones; ++b) {
      // Nine floats of rotation, then the translation: frame 2, bone 1 with step 1 gives (2, 1,
      // 0).
      const float pose[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, float(f) * step, float(b) * step, 0};
      poses.insert(poses.end(), pose, pose + 12);
    }
  return poses;
}

std::vector<float> NumberedBoxes(int32_t frames) {
  std::vector<float> boxes;
  for (int32_t f = 0; f < frames; ++f) {
    float r = 1.0f + float(f);
    const float box[6] = {-r, -r, -r, r, r, r};
    boxes.insert(boxes.end(), box, box + 6);
  }
  return boxes;
}

ModelFile OneTriangleModel(const std::string& animation) {
  ModelFile model;
  model.bones = std::vector<ModelFileVec>{{0, 0, 0}, {0, 1, 0}};
  ModelFileSubMesh body;
  body.name = "body";
  body.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
  // Each range is half-open and picks one influence for its vertex: vertex 0 follows bone 0,
  // vertices 1 and 2 follow bone 1, all at 100 percent.
  body.ranges = {{0, 1}, {1, 2}, {2, 3}};
  body.influences = {{0, 100.0f}, {1, 100.0f}, {1, 100.0f}};
  body.triangles = {{0, 1, 2}};
  model.subMeshes = {body};
  model.animation = animation;
  return model;
}
