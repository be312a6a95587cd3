// The model file: chunks read from the start of the entry to its end, each with a header of
// its size (from the header's start) and its id. The entry is read as a memory stream: a read
// past the end of the file (a header, a field, or an unknown chunk skipped by its size) is the
// stream's error, where reading field by field meets the end. A chunk's size must be at least
// its header and, for a known chunk, hold its fields and lie inside the file; the next header
// follows the last field. What the chunks index (vertices, influences, bones) is checked once
// every chunk is read.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/model_reading.h"
#include "main/bitmapengine/model_template.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

constexpr size_t kVertexRecordBytes = 22;  // x, y, z, u, v, 2 bytes unused
constexpr size_t kLinkMinBytes = 4 + 24 + 4;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

float ClampCoordinate(float value) {
  if (!(value > 0.0f)) return 0.0f;  // NaN too
  return value < 1.0f ? value : 1.0f;
}

class ModelFileReader {
 public:
  ModelFileReader(ModelTemplate& model, const char* path, DStream& stream)
      : model_(model), path_(path), file_(stream.memory, size_t(stream.size)) {
    file_.Named(CommonDataFile.path, path).ReadsFor(&stream);
  }

  void ReadChunks() {
    while (!file_.AtEnd()) {
      size_t start = file_.offset();
      uint32_t size = file_.U32LE();
      uint32_t id = file_.U32LE();
      // A size below the header's would read the header again, or for ever.
      if (size < uint32_t(kChunkHeaderSize))
        Fail("chunk %u at offset %zu has size %u (at least 8)", id, start, size);
      // The fields are read up to the chunk's end or the file's, whichever comes first: past
      // the file's it is the stream's read past its end, past the chunk's the chunk's damage.
      uint64_t bodySize = size - kChunkHeaderSize;
      cut_ = bodySize > file_.remaining();
      ByteReader body = file_.Sub(file_.offset(), cut_ ? file_.remaining() : bodySize);
      if (!cut_) body.ReadsFor(nullptr);
      if (!ReadChunk(id, body)) {
        GameLogPrintf("Undefined chunk: %d\n", int32_t(id));
        file_.Seek(start + size);
        continue;
      }
      if (cut_)
        Fail("chunk %u at offset %zu has size %u (at most the %zu bytes left)", id, start, size,
             file_.remaining() + kChunkHeaderSize);
      file_.Seek(file_.offset() + body.offset());
    }
  }

  // What the chunks index, now that all of them are read.
  void CheckReferences() const {
    for (int32_t s = 0; s < model_.subMeshCount; ++s) {
      const MeshTemplate& mesh = model_.subMeshes[s];
      if (!mesh.influenceRanges.empty() && int32_t(mesh.influenceRanges.size()) != mesh.vertexCount)
        Fail("sub-mesh %s has %zu influence ranges for %d vertices", mesh.name,
             mesh.influenceRanges.size(), mesh.vertexCount);
      for (const InfluenceRange& range : mesh.influenceRanges)
        if (range.first > range.end || range.end > mesh.influenceCount)
          Fail("sub-mesh %s has an influence range %u..%u outside its %d influences", mesh.name,
               range.first, range.end, mesh.influenceCount);
      for (const BoneInfluence& influence : mesh.influences)
        if (influence.bone < 0 || influence.bone >= model_.boneCount)
          Fail("sub-mesh %s names bone %d of %d", mesh.name, influence.bone, model_.boneCount);
      for (uint16_t index : mesh.loadTriangles)
        if (index >= mesh.vertexCount)
          Fail("sub-mesh %s has a triangle on vertex %u of %d", mesh.name, index, mesh.vertexCount);
    }
    for (int32_t i = 0; i < model_.linkCount; ++i)
      if (model_.links[i].bone < 0 || model_.links[i].bone >= model_.boneCount)
        Fail("link %s names bone %d of %d", model_.links[i].name, model_.links[i].bone,
             model_.boneCount);
  }

 private:
  [[noreturn, gnu::format(printf, 2, 3)]] void Fail(const char* format, ...) const {
    char text[320];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    RaiseError("Damaged model %s: %s", path_, text);
  }

  MeshTemplate& Current(uint32_t id) {
    if (current_ < 0) Fail("chunk %u comes before any sub-mesh is current", id);
    return model_.subMeshes[current_];
  }

  // A text of at most 127 bytes.
  std::string_view Text(ByteReader& body, uint32_t id) const {
    std::string_view text = ReadLengthText(body);
    if (text.size() > size_t(kModelTextLimit))
      Fail("a text of %zu bytes in chunk %u (at most %d)", text.size(), id, kModelTextLimit);
    return text;
  }

  // A count of records of `bytes` each that the chunk holds.
  int32_t Count(ByteReader& body, uint32_t id, size_t bytes) const {
    int32_t count = body.I32LE();
    if (count >= 0 && body.HasItems(uint64_t(count), bytes)) return count;
    if (count >= 0 && cut_) body.NeedItems(uint64_t(count), bytes);  // the file ends first
    Fail("chunk %u counts %d records of %zu bytes in %zu bytes", id, count, bytes,
         body.remaining());
  }

  Vec3 ReadVec3(ByteReader& body) {
    Vec3 v;
    v.x = body.F32LE();
    v.y = body.F32LE();
    v.z = body.F32LE();
    return v;
  }

  // False for an id the loader does not know.
  bool ReadChunk(uint32_t id, ByteReader& body) {
    switch (id) {
      case kChunkComment:
        ReadLengthText(body);
        return true;
      case kChunkBones:
        return ReadBones(body);
      case kChunkNextSubMesh:
        if (model_.subMeshes == nullptr || current_ + 1 >= model_.subMeshCount)
          Fail("more sub-meshes begin than the %d announced", model_.subMeshCount);
        ++current_;
        model_.subMeshes[current_].ResetBox();
        return true;
      case kChunkSubMeshName: {
        MeshTemplate& mesh = Current(id);
        CopyBounded(mesh.name, sizeof mesh.name, Text(body, id));
        return true;
      }
      case kChunkVertices:
        return ReadVertices(Current(id), body);
      case kChunkInfluenceRanges:
        return ReadRanges(Current(id), body);
      case kChunkTriangles: {
        MeshTemplate& mesh = Current(id);
        int32_t count = Count(body, id, 6);
        mesh.loadTriangles.resize(size_t(count) * 3);
        for (uint16_t& index : mesh.loadTriangles) index = body.U16LE();
        return true;
      }
      case kChunkInfluences:
        return ReadInfluences(Current(id), body);
      case kChunkSubMeshCount: {
        int32_t count = body.I32LE();
        if (count < 0 || count > kMaxSubMeshes)
          Fail("%d sub-meshes (at most %d)", count, kMaxSubMeshes);
        for (int32_t i = model_.subMeshCount - 1; i >= 0; --i) model_.subMeshes[i].Destroy();
        delete[] model_.subMeshes;
        model_.subMeshes = count > 0 ? new MeshTemplate[size_t(count)] : nullptr;
        model_.subMeshCount = count;
        current_ = -1;
        return true;
      }
      case kChunkTexture: {
        MeshTemplate& mesh = Current(id);
        char texture[kModelTextLimit + 1];
        mesh.SetTexture(CopyBounded(texture, sizeof texture, Text(body, id)));
        return true;
      }
      case kChunkAnimation:
        return ReadAnimation(Text(body, id));
      case kChunkPosition:
        model_.position = ReadVec3(body);
        return true;
      case kChunkScale:
        model_.scale = body.F32LE();
        return true;
      case kChunkLinks:
        return ReadLinks(body);
      case kChunkAngles:
        model_.angles = ReadVec3(body);
        return true;
      default:
        return false;
    }
  }

  bool ReadBones(ByteReader& body) {
    // The animation was loaded for the bone count it found; a later count cannot change it.
    if (animationRead_) Fail("the bone count follows the animation");
    int32_t count = Count(body, kChunkBones, 12);
    delete[] model_.BoneTable;
    model_.BoneTable = count > 0 ? new Vec3[size_t(count)] : nullptr;
    for (int32_t i = 0; i < count; ++i) model_.BoneTable[i] = ReadVec3(body);
    model_.boneCount = count;
    bonesRead_ = true;
    return true;
  }

  bool ReadVertices(MeshTemplate& mesh, ByteReader& body) {
    int32_t count = Count(body, kChunkVertices, kVertexRecordBytes);
    if (count > kMaxMeshVertices)
      Fail("sub-mesh %s has %d vertices (at most %d)", mesh.name, count, kMaxMeshVertices);
    mesh.vertexCount = count;
    mesh.restPositions.resize(size_t(count));
    mesh.loadCoordinates.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
      Vec3 p = ReadVec3(body);
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        Fail("sub-mesh %s: vertex %d is not a finite position", mesh.name, i);
      float u = body.F32LE(), v = body.F32LE();
      body.Skip(2);
      mesh.restPositions[size_t(i)] = p;
      mesh.loadCoordinates[size_t(i)] = {ClampCoordinate(u), ClampCoordinate(v)};
      mesh.GrowBox(p.x, p.y, p.z);
    }
    return true;
  }

  bool ReadRanges(MeshTemplate& mesh, ByteReader& body) {
    int32_t count = Count(body, kChunkInfluenceRanges, 8);
    mesh.influenceRanges.resize(size_t(count));
    for (InfluenceRange& range : mesh.influenceRanges) {
      uint32_t first = body.U32LE(), end = body.U32LE();
      if (first > 0xFFFF || end > 0xFFFF)
        Fail("sub-mesh %s has an influence range %u..%u beyond 16 bits", mesh.name, first, end);
      range = {uint16_t(first), uint16_t(end), 1.0f};
    }
    return true;
  }

  bool ReadInfluences(MeshTemplate& mesh, ByteReader& body) {
    int32_t count = Count(body, kChunkInfluences, 8);
    mesh.influences.resize(size_t(count));
    for (BoneInfluence& influence : mesh.influences) {
      influence.bone = body.I32LE();
      influence.weight = body.F32LE() * 0.01f;
    }
    mesh.influenceCount = count;
    return true;
  }

  bool ReadLinks(ByteReader& body) {
    int32_t count = Count(body, kChunkLinks, kLinkMinBytes);
    delete[] model_.links;
    model_.links = nullptr;
    model_.linkCount = 0;
    if (count == 0) return true;
    GameLogPrintf("%s = %d\n", "linkCnt", count);
    model_.links = new ModelLink[size_t(count)]{};
    model_.linkCount = count;
    for (int32_t i = 0; i < count; ++i) {
      ModelLink& link = model_.links[i];
      CopyBounded(link.name, sizeof link.name, Text(body, kChunkLinks));
      link.offset = ReadVec3(body);
      link.further = ReadVec3(body);
      link.bone = body.I32LE();
    }
    return true;
  }

  // The animation is named relative to the model file's folder and loaded for the model's bone
  // count, which must therefore come first.
  bool ReadAnimation(std::string_view file) {
    if (!bonesRead_) Fail("the animation comes before the bone count");
    model_.SetAnimation(nullptr);
    const char* folderEnd = path_ + strlen(path_);
    while (folderEnd > path_ && !IsSeparator(folderEnd[-1])) --folderEnd;
    size_t folder = size_t(folderEnd - path_);
    if (folder + file.size() > size_t(kResourceNameSize - 1))
      Fail("the animation path is longer than %d characters", kResourceNameSize - 1);
    char animationPath[kResourceNameSize];
    memcpy(animationPath, path_, folder);
    memcpy(animationPath + folder, file.data(), file.size());
    animationPath[folder + file.size()] = '\0';
    AnimationTemplate* loaded = nullptr;
    try {
      loaded = AnimationList().AcquireForBones(animationPath, model_.boneCount);
    } catch (const Exception&) {
      loaded = nullptr;  // the list has discarded the half-loaded animation
    }
    if (loaded == nullptr) {
      GameLogPrintf("Animation file not found\n");
      RaiseError("Animation file not found\n");
    }
    model_.SetAnimation(loaded);
    animationRead_ = true;
    return true;
  }

  ModelTemplate& model_;
  const char* path_;
  ByteReader file_;
  bool cut_ = false;  // the current chunk runs past the end of the file
  int32_t current_ = -1;
  bool bonesRead_ = false;
  bool animationRead_ = false;
};

// The rest weight of each vertex: what its influences leave of the unskinned position. A
// sub-mesh without ranges gets an empty range per vertex (unskinned).
void FinishSubMesh(MeshTemplate& mesh) {
  mesh.loaded = 1;
  if (mesh.influenceRanges.empty())
    mesh.influenceRanges.assign(size_t(mesh.vertexCount), InfluenceRange{0, 0, 1.0f});
  for (InfluenceRange& range : mesh.influenceRanges) {
    float sum = 0.0f;
    for (int32_t k = range.first; k < range.end; ++k) sum += mesh.influences[size_t(k)].weight;
    range.restWeight = 1.0f - sum;
  }
}

// The union of the sub-mesh boxes; a model without vertices gets a point at the origin.
void ComputeStaticBox(ModelTemplate& model) {
  float box[kModelBoxFloats] = {kEmptyBoxMin, kEmptyBoxMin, kEmptyBoxMin,
                                kEmptyBoxMax, kEmptyBoxMax, kEmptyBoxMax};
  bool any = false;
  for (int32_t s = 0; s < model.subMeshCount; ++s) {
    const MeshTemplate& mesh = model.subMeshes[s];
    if (mesh.vertexCount <= 0) continue;
    any = true;
    for (int32_t i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], mesh.box[i]);
      box[3 + i] = std::max(box[3 + i], mesh.box[3 + i]);
    }
  }
  for (int32_t i = 0; i < kModelBoxFloats; ++i) model.staticBox[i] = any ? box[i] : 0.0f;
}

}  // namespace

void ModelTemplate::Load(const char* path) {
  // "gfx_3d\hero.msh": the companion "gfx_3d\hero.2s", the name "hero".
  char stem[kResourceNameSize + 4];
  CopyBounded(stem, kResourceNameSize, path != nullptr ? path : "");
  char* cut = stem + strlen(stem);
  for (char* c = cut; c > stem && !IsSeparator(c[-1]); --c)
    if (c[-1] == '.') {
      cut = c - 1;
      break;
    }
  *cut = '\0';
  const char* base = cut;
  while (base > stem && !IsSeparator(base[-1])) --base;
  CopyBounded(name, sizeof name, base);

  GameLogPrintf("Loading model: %s\n", path);
  FreeSubMeshes();
  FreeLinksAndBones();
  boneCount = 0;
  position = angles = {0.0f, 0.0f, 0.0f};
  scale = 1.0f;

  uint8_t* block = nullptr;
  int32_t size = 0;
  if (path == nullptr || !CommonDataFile.Find(path, &block, &size, 1) || block == nullptr)
    RaiseError("Unable to load model: %s", path != nullptr ? path : "");
  try {
    DStream stream;  // the entry's bytes; its read past the end is what a cut file reports
    stream.OpenMemory(block, size, 1);
    ModelFileReader reader(*this, path, stream);
    reader.ReadChunks();
    reader.CheckReferences();
    for (int32_t s = 0; s < subMeshCount; ++s) FinishSubMesh(subMeshes[s]);

    // The companion only clears the face planes, and there are none yet: it changes nothing.
    strcat(stem, ".2s");
    uint8_t* companion = nullptr;
    int32_t companionSize = 0;
    if (CommonDataFile.Find(stem, &companion, &companionSize, 0) && companion != nullptr) {
      if (!BlockIsCached(CommonDataFile, companion)) Sterta::Free(companion);
      ClearVertexLight();
    }
    for (int32_t s = 0; s < subMeshCount; ++s) subMeshes[s].BuildFaceList();
    ComputeStaticBox(*this);
  } catch (...) {
    FreeSubMeshes();  // links and bones stay until Free
    throw;
  }
}
