// Animated textures: the list file, the frames' textures and the quad batch.
#include "main/bitmapengine/animated_texture.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/block_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/triangle_batch.h"

constinit int32_t CombatLevelFlag = 0;

namespace {

// Two quads share one FaceGroup, each taking two of its four faces, so half as many groups as
// quads are enough.
constexpr int32_t kFaceGroups = kQuadBatchCapacity / 2;
constexpr int32_t kListLineSize = 128;
// Corners run bottom left, bottom right, top right, top left. V is 1 at the bottom, so a texture's
// first row lands on the upper edge.
constexpr float kSlotU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
constexpr float kSlotV[4] = {1.0f, 1.0f, 0.0f, 0.0f};

// One queued quad: the block holds its corners once drawn, the face pair its texture.
struct QuadExtra {
  Vec3 centre;
  float halfSize;
  uint8_t fixed;  // corners given by the caller (blob shadows), not a billboard
};

struct QuadBatchState {
  VertexBlock blocks[kQuadBatchCapacity];
  FaceGroup faces[kFaceGroups];
  QuadExtra quads[kQuadBatchCapacity];
  // The quad being written, not yet counted. It stops at the last index when the batch fills,
  // while count goes one further to the capacity.
  int32_t currentQuad;
  int32_t count;
  int32_t drawMode;
  uint8_t initialised;
};
constinit QuadBatchState batch = {};

struct ServicesState {
  ScreenProjector projector = nullptr;
};
constinit ServicesState services;

// Storage whose destructor never runs: the exit routine empties the list.
template <class T>
union Unfinalised {
  constexpr Unfinalised() : value() {}
  ~Unfinalised() {}
  T value;
};
// Constant initialisation makes the list ready before the registration below, which runs as a
// dynamic initialiser.
constinit Unfinalised<AnimatedTextureManager> animatedTextureList;

struct AnimatedTextureListEntry {
  AnimatedTextureListEntry() {
    RegisterResourceList(ResourceListOrder::kAnimatedTextures, animatedTextureList.value);
  }
};
const AnimatedTextureListEntry animatedTextureListEntry;

// Plain data, and too large for a temporary on the stack.
void ClearBatch() { memset(&batch, 0, sizeof batch); }

// Clearing the batch also clears its initialised flag, so the next InitQuadBatch builds the faces
// and texture coordinates again.
void ResetAnimatedTextures() {
  animatedTextureList.value.FreeAll();
  ClearBatch();
  CombatLevelFlag = 0;
}
const StateReset animatedTexturesReset(ResetLayer::kResources, ResetAnimatedTextures);

int32_t DefaultDrawMode() { return IsSoftwareRenderer() ? kBlendAdditive : kBlendScreen; }

// The list's folder: up to and including its last separator; none without one.
std::string ListFolder(const char* name) {
  const char* last = nullptr;
  for (const char* c = name; *c != '\0'; ++c)
    if (*c == '\\' || *c == '/') last = c;
  return last != nullptr ? std::string(name, size_t(last - name + 1)) : std::string();
}

// The mode a line sets, or -1 for a texture line.
int32_t LineMode(const char* line) {
  if (strstr(line, "[alpha]") != nullptr) return kBlendAlpha;
  if (strstr(line, "[add]") != nullptr) return kBlendAdditive;
  if (strstr(line, "[ala]") != nullptr) return IsSoftwareRenderer() ? kBlendAdditive : kBlendAlpha;
  return -1;
}

VertexBlock& QuadBlock(int32_t quad) { return batch.blocks[quad]; }
// Quad 5 lies in group 2 and owns its faces 2 and 3: 5 / 2 = 2, and 2 * (5 % 2) + k gives 2 or 3.
BlockFace& QuadFace(int32_t quad, int32_t k) {
  return batch.faces[quad / 2].faces[2 * (quad % 2) + k];
}

void SetQuadColour(int32_t quad, const float colour[4]) {
  for (float* attributes : batch.blocks[quad].attributes)
    for (int32_t i = 0; i < 4; ++i) attributes[kAttrRed + i] = colour[i];
}

// Both triangles must carry the same slot. QueuedQuadAt reads it back from the first one only.
void SetQuadTexture(int32_t quad, int32_t slot) {
  QuadFace(quad, 0).tag = slot;
  QuadFace(quad, 1).tag = slot;
}

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Scaled(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// a / |a| x s, or the fallback when a has no length.
Vec3 Resized(const Vec3& a, float s, const Vec3& fallback) {
  float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  // Written as a negated comparison so that a NaN length also takes the fallback. The fallback is
  // scaled by s alone and so has to be a unit vector. Otherwise (3, 4, 0) with s 10 has length 5
  // and becomes (6, 8, 0).
  if (!(length > 1e-12f)) return Scaled(fallback, s);
  return Scaled(a, s / length);
}

// The axes come back already scaled to the half size, so the quad's sides are 2 * s long. The
// corner order must match kSlotU and kSlotV, or the texture is turned or mirrored.
void BillboardCorners(const Vec3& centre, float s, Vec3 corners[4]) {
  Vec3 right, up;
  BillboardAxes(centre, s, &right, &up);
  corners[0] = Sub(Sub(centre, right), up);
  corners[1] = Sub(Add(centre, right), up);
  corners[2] = Add(Add(centre, right), up);
  corners[3] = Add(Sub(centre, right), up);
}

void WriteCorners(int32_t quad, const Vec3 corners[4]) {
  VertexBlock& block = QuadBlock(quad);
  for (int32_t slot = 0; slot < 4; ++slot) {
    block.x[slot] = corners[slot].x;
    block.y[slot] = corners[slot].y;
    block.z[slot] = corners[slot].z;
  }
}

void EmptyBatch() {
  batch.currentQuad = 0;
  batch.count = 0;
}

}  // namespace

AnimatedTextureManager& AnimatedTextureList() { return animatedTextureList.value; }

AnimatedTexture::AnimatedTexture() : drawMode(DefaultDrawMode()) { InitQuadBatch(); }

void AnimatedTexture::Load(const char* name) {
  if (name == nullptr) name = "";
  // Loading again starts afresh rather than adding to the frames held.
  Release();
  // Release clears only the frames. Without this, a list that has no mode line would keep the mode
  // of the list loaded before it.
  drawMode = DefaultDrawMode();
  DStream stream;
  CommonDataFile.OpenStream(stream, name);
  if (stream.kodw != kStreamOk) RaiseError("Unable to load animated texture: %s", name);
  const std::string folder = ListFolder(name);
  char line[kListLineSize];
  bool warned = false;
  // Each line read consumes bytes of the entry, so the walk ends with it.
  while (stream.ReadLine(line, kListLineSize) != nullptr) {
    size_t length = strlen(line);
    // The newline goes first: a line holding nothing else must count as empty and end the list,
    // and it must not become part of a texture name.
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length == 0) break;
    int32_t mode = LineMode(line);
    if (mode >= 0) {
      // The mode belongs to the whole animated texture, not to the frames after the line, so the
      // last mode line wins.
      drawMode = mode;
      continue;
    }
    if (frameCount == kAnimatedTextureFrames) {
      if (!warned) GameLogPrintf("Animated texture %s: frames past %d dropped\n", name, frameCount);
      warned = true;
      continue;
    }
    frames[frameCount++] = TxtMan::AddTexture((folder + line).c_str());
  }
  stream.Close();
}

void AnimatedTexture::Release() {
  // Gives back one AddTexture each, so a texture listed twice is also released twice.
  for (int32_t i = 0; i < frameCount; ++i) TxtMan::Release(frames[i]);
  frameCount = 0;
}

void AnimatedTexture::DrawFrame(float x, float y, float z, int32_t n, float size, float alpha,
                                float red, float green, float blue) {
  // Negative numbers are refused before the modulus, which would give a negative index for them.
  // Others wrap: with 8 frames, n 19 draws frame 3.
  if (n < 0 || frameCount <= 0) return;
  int32_t frame = n % frameCount;
  InitQuadBatch();
  // A batch never mixes draw modes.
  if (batch.count > 0 && batch.drawMode != drawMode) DrawQuadBatch();
  batch.drawMode = drawMode;
  // Read only after the possible flush above, which sets the current quad back to 0.
  int32_t quad = batch.currentQuad;
  // Only the centre and the unscaled half size are kept. DrawQuadBatch works out the corners, so
  // the camera and actor scale at drawing time decide how the quad faces and how large it is.
  batch.quads[quad] = {{x, y, z}, size, 0};
  const bool alphaMode = drawMode == kBlendAlpha;
  // Outside alpha mode a quad fades by getting darker: red 0.8 at alpha 0.5 is stored as 0.4 with
  // alpha 1.
  const float colour[4] = {alphaMode ? red : red * alpha, alphaMode ? green : green * alpha,
                           alphaMode ? blue : blue * alpha, alphaMode ? alpha : 1.0f};
  SetQuadColour(quad, colour);
  SetQuadTexture(quad, frames[frame]);
  // A full batch is drawn at once, so the next quad finds room.
  if (AdvanceQuadBatch() != 0) DrawQuadBatch();
}

void InitQuadBatch() {
  if (batch.initialised != 0) return;
  ClearBatch();
  for (int32_t quad = 0; quad < kQuadBatchCapacity; ++quad) {
    VertexBlock& block = batch.blocks[quad];
    for (int32_t slot = 0; slot < 4; ++slot) {
      block.attributes[slot][kAttrU] = kSlotU[slot];
      block.attributes[slot][kAttrV] = kSlotV[slot];
      block.attributes[slot][kAttrAlpha] = 1.0f;
    }
    // The two triangles share the diagonal from corner 0 to corner 2.
    const int32_t slots[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int32_t k = 0; k < 2; ++k) {
      BlockFace& face = QuadFace(quad, k);
      face.count = 3;
      face.tag = -1;
      // The faces refer to the block's vertices by handle, so queueing a quad later only has to
      // write positions, colours and tags.
      for (int32_t i = 0; i < 3; ++i) face.vertices[i] = MakeVertexHandle(&block, slots[k][i]);
    }
  }
  batch.drawMode = DefaultDrawMode();
  batch.initialised = 1;
}

void ResetQuadBatch() { EmptyBatch(); }

// With 255 quads counted, the call makes it 256, leaves the current quad at 255 and returns 1. A
// further call counts nothing and returns 1 again.
int32_t AdvanceQuadBatch() {
  if (batch.count >= kQuadBatchCapacity) return 1;
  ++batch.count;
  if (batch.currentQuad < kQuadBatchCapacity - 1) ++batch.currentQuad;
  return batch.count >= kQuadBatchCapacity ? 1 : 0;
}

int32_t QueuedQuadCount() { return batch.count; }
int32_t QuadBatchDrawMode() { return batch.drawMode; }

QueuedQuad QueuedQuadAt(int32_t index) {
  // An index outside the queued quads gives an all-zero record, texture slot 0 included.
  if (index < 0 || index >= batch.count) return {};
  const float* a = batch.blocks[index].attributes[0];
  return {batch.quads[index].centre,
          batch.quads[index].halfSize,
          {a[kAttrRed], a[kAttrGreen], a[kAttrBlue], a[kAttrAlpha]},
          QuadFace(index, 0).tag};
}

// Writes the current quad without counting it, so a second call before AdvanceQuadBatch overwrites
// the first. The batch's draw mode is left alone. The first corner and a half size of 0 stand in
// for the billboard's centre and size.
void QueueFixedQuad(const Vec3 corners[4], const float colour[4], int32_t textureSlot) {
  InitQuadBatch();
  int32_t quad = batch.currentQuad;
  batch.quads[quad] = {corners[0], 0.0f, 1};
  WriteCorners(quad, corners);
  SetQuadColour(quad, colour);
  SetQuadTexture(quad, textureSlot);
}

// With perspective, right is the eye direction turned a quarter in the ground plane, and up is
// perpendicular to both. An eye direction of (0, -1, 0) with s 2 gives right (-2, 0, 0) and up (0,
// 0, 2). An eye straight above has no ground-plane part, so right falls back to the x axis and up
// becomes (0, -s, 0).
void BillboardAxes(const Vec3& centre, float s, Vec3* right, Vec3* up) {
  if (SceneCamera.perspective == 0) {
    *right = Scaled(SceneCamera.right, s);
    *up = Scaled(SceneCamera.up, s);
    return;
  }
  // The eye in the current model space: the quads are placed at the identity, so that is the
  // world space of their centres.
  if (Pipeline.dirty != 0) UpdatePipeline();
  Vec3 toEye = Resized(Sub(Pipeline.modelEye, centre), 1.0f, {0.0f, 0.0f, 1.0f});
  *right = Resized({toEye.y, -toEye.x, 0.0f}, s, {1.0f, 0.0f, 0.0f});
  *up = Resized(Cross(*right, toEye), s, {0.0f, 0.0f, 1.0f});
}

void DrawQuadBatch() {
  if (batch.count <= 0 || batch.initialised == 0) {
    EmptyBatch();
    return;
  }
  if (Batch.vertexBlock == nullptr) {  // no display: nothing can be drawn
    EmptyBatch();
    return;
  }
  PushDepthWrite();
  // The quads still blend with one another where they overlap, since none of them writes a depth
  // that would hide the next.
  SetDepthWrite(0);
  // Held in a local so that the pop below matches the push. With the test left on, nearer models
  // can hide the quads; with it off, they are drawn over what is there.
  const bool keepDepthTest = CombatLevelFlag != 0;
  if (!keepDepthTest) {
    PushDepthTest();
    SetDepthTest(0);
  }
  PushBlendMode();
  SetBlendMode(batch.drawMode);
  // Must come before the corners are computed: BillboardAxes takes the eye in the current model
  // space, which has to be the space of the quads' centres.
  PlaceModelScaled({0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
  for (int32_t quad = 0; quad < batch.count; ++quad) {
    const QuadExtra& extra = batch.quads[quad];
    // Fixed quads got their corners in QueueFixedQuad.
    if (extra.fixed != 0) continue;
    Vec3 corners[4];
    BillboardCorners(extra.centre, extra.halfSize * SceneCamera.actorScale, corners);
    WriteCorners(quad, corners);
  }
  DrawIndexedTrianglesClipped(2 * batch.count, batch.faces, nullptr);
  // Flushed before the states are popped, so that no triangle still waiting is drawn with the
  // caller's blend and depth settings.
  FlushTexturedTriangles();
  if (!keepDepthTest) PopDepthTest();
  PopBlendMode();
  PopDepthWrite();
  EmptyBatch();
}

// Computes no billboard corners, so the batch should hold only quads from QueueFixedQuad here.
// Blend and depth state are the caller's to set and restore.
void DrawFixedQuads() {
  if (batch.count > 0 && batch.initialised != 0) {
    DrawIndexedTrianglesClipped(2 * batch.count, batch.faces, nullptr);
    FlushTexturedTriangles();
  }
  EmptyBatch();
}

void SetScreenProjector(ScreenProjector projector) { services.projector = projector; }

void BillboardScreenRect(float size, float x, float y, float z, int32_t rect[4]) {
  // Starts inverted, minimum above maximum, so the first corner replaces all four values. Without
  // a projector the caller gets this inverted rectangle back.
  rect[0] = rect[1] = 100000;
  rect[2] = rect[3] = -1000000;
  if (services.projector == nullptr) return;
  Vec3 corners[4];
  BillboardCorners({x, y, z}, size * SceneCamera.actorScale, corners);
  for (const Vec3& corner : corners) {
    float sx = 0.0f, sy = 0.0f;
    services.projector(&sx, &sy, corner);
    // Takes background coordinates to the visible part: 500 with a scroll of 200 becomes 300.
    sx -= float(TheBitmapEngine.scrollX);
    sy -= float(TheBitmapEngine.scrollY);
    // Held inside the 32-bit range before truncation.
    int32_t ix = int32_t(std::fmax(std::fmin(sx, 2.0e9f), -2.0e9f));
    int32_t iy = int32_t(std::fmax(std::fmin(sy, 2.0e9f), -2.0e9f));
    if (ix < rect[0]) rect[0] = ix;
    if (iy < rect[1]) rect[1] = iy;
    if (ix > rect[2]) rect[2] = ix;
    if (iy > rect[3]) rect[3] = iy;
  }
}
