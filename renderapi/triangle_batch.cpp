// The triangle batch and its flushes: one glDrawElements over the interleaved vertices on GL,
// DrawRasterTriangle per triangle on the software path.
#include "renderapi/triangle_batch.h"

#include <algorithm>
#include <cstring>

#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "renderapi/background_depth.h"
#include "renderapi/draw_gl_enums.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/soft_raster_state.h"
#include "renderapi/texture_slots.h"
#include "renderapi/vertex_colour.h"

// Collects vertices, triangle indices and textured polygon records in one shared Batch and draws
// them through OpenGL or the software rasteriser. A draw starts by emptying the vertex array and
// loading the screen mapping; emitters then fill the array, indices or records are appended, and a
// flush sends them to the active back end. The flushes test indices against the current vertex
// count, so emptying the array also invalidates whatever lists were built on it. Flushing clears
// neither the vertices nor the index list: the second software pass draws the same list again, and
// a new list needs the index count zeroed first.
constinit TriangleBatch Batch;

namespace {

constexpr size_t kBatchAlignment = 32;
constexpr int32_t kGLVertexStride = int32_t(sizeof(BatchVertex));
constexpr size_t kColourOffset = offsetof(GLBatchVertex, diffuse);
constexpr size_t kTexCoordOffset = offsetof(GLBatchVertex, s);
// The array pointers are built from raw byte offsets, with the position taken to lie at offset 0,
// so a changed vertex layout has to stop the build here.
static_assert(kColourOffset == 16 && kTexCoordOffset == 24, "the GL arrays' offsets");

// Index lists built by a flush (valid triangles only, record fans); scratch, not state.
uint16_t scratchIndices[kBatchIndexCapacity];

void ResetTriangleBatch() {
  // The block is freed before the assignment, which sets vertexBlock to null and would otherwise
  // lose the only pointer to it.
  FreeBatchVertexBuffer();
  Batch = TriangleBatch{};
}
const StateReset triangleBatchReset(ResetLayer::kRender, ResetTriangleBatch);

// The index is unsigned, so the upper bound is the only test needed; with no emitted vertices
// every index fails.
bool IsEmitted(uint16_t index) { return index < Batch.transform.vertexCount; }

bool TriangleEmitted(const uint16_t* t) {
  return IsEmitted(t[0]) && IsEmitted(t[1]) && IsEmitted(t[2]);
}

// Scales a texture coordinate to the texture's size and wraps it by the mask, so the word cannot
// leave the mask's bits. NaN is the one value unequal to itself and becomes 0 before the
// conversion to an integer.
int32_t TexelWord(float s, int32_t mask) {
  float texel = float(mask) * s;
  return (texel == texel ? RasterCoordinate(texel) : 0) & mask;
}

// The rasteriser's blend and alpha for a software flush, from the batch colour and alpha.
void SetRasterBatchBlend() {
  // Starts from plain blending with a white colour so that nothing carries over from an earlier
  // flush; the screen-door case below changes only the alpha and relies on this.
  SetRasterBlend(kRasterBlendNormal, 0xFFFFFFFF);
  int32_t code = GetSoftwareBlendCode();
  if (code == kRasterBlendNormal) {
    SetRasterAlpha(1.0f);
  } else if (code == kRasterBlendScreenDoor) {
    SetRasterAlpha(Batch.alpha);
  } else if (code == kRasterBlendScreen || code == kRasterBlendAdditive) {
    SetRasterAlpha(Batch.alpha);
    SetRasterBlend(code, Batch.colour);
  }
}

// Texel words from s and t with the masks of the texture bound in the rasteriser, then the
// triangle. A vertex shared by several triangles is rewritten each time.
void DrawSoftwareTriangle(uint16_t a, uint16_t b, uint16_t c) {
  BatchVertex* vertices = Batch.transform.vertices;
  for (uint16_t i : {a, b, c}) {
    SoftwareBatchVertex& v = vertices[i].sw;
    v.raster.u = TexelWord(v.s, Raster.widthMask);
    v.raster.v = TexelWord(v.t, Raster.heightMask);
  }
  DrawRasterTriangle(vertices[a].sw.raster, vertices[b].sw.raster, vertices[c].sw.raster);
}

void DrawIndexedArrays(const uint16_t* list, int32_t count, bool textureCoords) {
  if (count < 3) return;
  const GLFunctionPointers& gl = GLFunctionTable;
  // The arrays are read straight from client memory, so the vertex block must stay allocated and
  // unchanged until glDrawElements has been issued.
  const uint8_t* base = reinterpret_cast<const uint8_t*>(Batch.transform.vertices);
  gl.glEnableClientState(draw_gl::kVertexArray);
  if (textureCoords) gl.glEnableClientState(draw_gl::kTextureCoordArray);
  gl.glEnableClientState(draw_gl::kColorArray);
  gl.glColorPointer(4, kGlUnsignedByte, kGLVertexStride, base + kColourOffset);
  if (textureCoords)
    gl.glTexCoordPointer(2, draw_gl::kFloat, kGLVertexStride, base + kTexCoordOffset);
  gl.glVertexPointer(3, draw_gl::kFloat, kGLVertexStride, base);
  gl.glDrawElements(draw_gl::kTriangles, count, draw_gl::kUnsignedShort, list);
  gl.glDisableClientState(draw_gl::kVertexArray);
  if (textureCoords) gl.glDisableClientState(draw_gl::kTextureCoordArray);
  gl.glDisableClientState(draw_gl::kColorArray);
}

void DrawImmediate(const uint16_t* list, int32_t count) {
  if (count < 3) return;
  const GLFunctionPointers& gl = GLFunctionTable;
  gl.glBegin(draw_gl::kTriangles);
  for (int32_t i = 0; i < count; ++i) {
    const GLBatchVertex& v = Batch.transform.vertices[list[i]].gl;
    ColourBytes c = UnpackGLColour(v.diffuse);
    // Colour and texture coordinates come before the position because glVertex3f completes the
    // vertex with the values current at that moment.
    gl.glColor4ub(c.red, c.green, c.blue, c.alpha);
    gl.glTexCoord2f(v.s, v.t);
    gl.glVertex3f(v.x, v.y, v.z);
  }
  gl.glEnd();
}

// The complete triangles of the index list whose vertices were all emitted: the list itself
// when every one was, else a copy without the others. The incomplete tail never reaches GL,
// which would read the vertex it names.
const uint16_t* ValidTriangles(int32_t count, int32_t* validCount) {
  // Rounds down to full triangles: a count of 8 gives 6, and the last two indices are dropped.
  int32_t whole = count / 3 * 3;
  int32_t t = 0;
  while (t < whole && TriangleEmitted(&Batch.indices[t])) t += 3;
  if (t == whole) {
    *validCount = whole;
    return Batch.indices;
  }
  // Copies the valid run found so far, then appends the later valid triangles. With nine indices
  // and a bad second triangle, t stops at 3, three indices are copied, the triangle at 3 is
  // skipped, the one at 6 lands at 3, and the count is 6. The result lives in the shared scratch
  // list, so it must be drawn before another flush fills that list.
  memcpy(scratchIndices, Batch.indices, size_t(t) * sizeof(uint16_t));
  int32_t n = t;
  for (; t < whole; t += 3) {
    if (!TriangleEmitted(&Batch.indices[t])) continue;
    memcpy(&scratchIndices[n], &Batch.indices[t], 3 * sizeof(uint16_t));
    n += 3;
  }
  *validCount = n;
  return scratchIndices;
}

void FlushTrianglesGL(int32_t count) {
  int32_t valid = 0;
  const uint16_t* list = ValidTriangles(count, &valid);
  // Starts below the -1 to 1 range of normalised device depth, so the first vertex drawn replaces
  // it.
  float deepest = -999.0f;
  for (int32_t i = 0; i < valid; ++i)
    deepest = std::max(deepest, Batch.transform.vertices[list[i]].gl.z);
  RaiseBackgroundDepthLimit(deepest);
  DrawIndexedArrays(list, valid, true);
}

// Draws with whichever texture is already bound, so callers bind it first. Bad triangles are
// skipped on the spot, with no need for a compacted copy.
void FlushTrianglesSW(int32_t count) {
  if (!BindRasterToScreen()) return;
  SetRasterBatchBlend();
  for (int32_t t = 0; t + 3 <= count; t += 3) {
    const uint16_t* tri = &Batch.indices[t];
    if (TriangleEmitted(tri)) DrawSoftwareTriangle(tri[0], tri[1], tri[2]);
  }
}

void SecondPassSW() {
  PushBlendMode();
  SetBlendMode(kBlendAlpha);
  PushDepthWrite();
  SetDepthWrite(0);
  BindTexture(Batch.secondPassTexture);
  // This flag has no push and pop pair, so a local keeps its value across the pass.
  int32_t texturingOff = RenderStates.texturingOff;
  RenderStates.texturingOff = 1;
  Batch.alpha = 0.6f;
  // Draws the same triangles again, since the first flush left the index list and its count in
  // place; they are counted in trianglesDrawn a second time.
  FlushTriangles();
  RenderStates.texturingOff = texturingOff;
  PopDepthWrite();
  PopBlendMode();
}

// Two 32-bit header fields take four words, and an odd count gets one padding word: counts 3 and 4
// both give 8. Record starts therefore stay on even word positions.
int32_t RecordWords(int32_t count) { return 4 + count + (count & 1); }

// Walks the records of the buffer, never past its end: a record whose count does not fit
// ends the walk.
struct RecordCursor {
  const PolygonRecordBuffer& buffer;
  int32_t left;
  int32_t position = 0;

  bool Next(int32_t* slot, const uint16_t** indices, int32_t* count) {
    if (left <= 0 || position + 4 > kPolygonRecordWords) return false;
    const uint16_t* record = &buffer.words[position];
    memcpy(slot, record, sizeof *slot);
    memcpy(count, record + 2, sizeof *count);
    // The count is compared with the room left rather than added to the position, so a huge value
    // cannot overflow. Position and buffer size are even, so an odd count that passes also has
    // room for its padding word.
    if (*count < 0 || *count > kPolygonRecordWords - position - 4) return false;
    *indices = record + 4;
    position += RecordWords(*count);
    --left;
    return true;
  }
};

int32_t UsableSlot(int32_t slot) { return slot >= 0 && slot < kTextureSlotCount ? slot : -1; }

void FlushTexturedTrianglesGL() {
  const GLFunctionPointers& gl = GLFunctionTable;
  RecordCursor cursor{Batch.records, Batch.records.recordCount};
  int32_t slot = 0, count = 0;
  const uint16_t* indices = nullptr;
  // The first record is read before any GL state changes, so an unreadable buffer leaves the state
  // as it was.
  if (!cursor.Next(&slot, &indices, &count)) return;
  gl.glDisable(kGlDepthTest);
  int32_t current = UsableSlot(slot);
  BindTexture(current);
  bool texturingOff = RenderStates.texturingOff == 1;
  if (texturingOff) gl.glDisable(kGlTexture2D);
  int32_t collected = 0;
  do {
    // Consecutive records with the same texture are gathered into one draw. Slots are compared
    // after UsableSlot, so different out-of-range slots count as the same one.
    if (UsableSlot(slot) != current) {
      DrawImmediate(scratchIndices, collected);
      collected = 0;
      current = UsableSlot(slot);
      BindTexture(current);
    }
    // Splits the polygon into a fan around its first vertex: four vertices give 0,1,2 and 0,2,3,
    // while fewer than three give nothing.
    for (int32_t j = 2; j < count; ++j) {
      const uint16_t fan[3] = {indices[0], indices[j - 1], indices[j]};
      if (!TriangleEmitted(fan)) continue;
      // One record may hold up to 8188 indices, whose fan far exceeds the 2048 triangles of the
      // scratch list, so the list is drawn and restarted within a record too.
      if (collected + 3 > kBatchIndexCapacity) {
        DrawImmediate(scratchIndices, collected);
        collected = 0;
      }
      memcpy(&scratchIndices[collected], fan, sizeof fan);
      collected += 3;
    }
  } while (cursor.Next(&slot, &indices, &count));
  DrawIndexedArrays(scratchIndices, collected, !texturingOff);
  if (texturingOff) gl.glEnable(kGlTexture2D);
  gl.glEnable(kGlDepthTest);
}

void FlushTexturedTrianglesSW() {
  if (!BindRasterToScreen()) return;
  SetRasterBatchBlend();
  RecordCursor cursor{Batch.records, Batch.records.recordCount};
  int32_t slot = 0, count = 0;
  const uint16_t* indices = nullptr;
  while (cursor.Next(&slot, &indices, &count)) {
    BindTexture(UsableSlot(slot));
    for (int32_t j = 2; j < count; ++j) {
      const uint16_t fan[3] = {indices[0], indices[j - 1], indices[j]};
      if (TriangleEmitted(fan)) DrawSoftwareTriangle(fan[0], fan[1], fan[2]);
    }
  }
}

void BeginBatchVertices() {
  LoadScreenMapping();
  Batch.transform.vertexCount = 0;
}

}  // namespace

void AllocBatchVertexBuffer() {
  FreeBatchVertexBuffer();
  Batch.vertexBlock = Sterta::AllocAligned(kBatchVertexBytes, kBatchAlignment);
  Batch.transform.vertices = static_cast<BatchVertex*>(Batch.vertexBlock);
  Batch.transform.capacity = kBatchVertexCapacity;
}

void FreeBatchVertexBuffer() {
  // Clearing the pointer and the counts below makes a repeated call harmless to the heap, makes
  // BeginTriangleBatch return null, and leaves later flushes without valid triangles.
  if (Batch.vertexBlock != nullptr) Sterta::FreeAligned(Batch.vertexBlock);
  Batch.vertexBlock = nullptr;
  Batch.transform.vertices = nullptr;
  Batch.transform.capacity = 0;
  Batch.transform.vertexCount = 0;
}

// The scales are half of 640 x 480 shrunk by k: 320 x 0.996 = 318.72 and 240 x 0.996 = 239.04. The
// y scale is negative because screen rows run downwards. The shadow values use the same k, so a
// 256-texel shadow in perspective gives 128, 128, 127.488 and -127.488.
void LoadScreenMapping() {
  EmitterTransform& e = Batch.transform;
  e.xOffset = 320.0f;
  e.yOffset = 240.0f;
  float k = 0.998f;
  if (Batch.perspective != 0) {
    e.xScale = 318.72f;
    e.yScale = -239.04f;
    k = 0.996f;
  } else {
    e.xScale = 319.36f;
    e.yScale = -239.52f;
  }
  float s = float(ShadowTextureSize()) / 2.0f;
  Batch.shadowProjection[0] = s;
  Batch.shadowProjection[1] = s;
  Batch.shadowProjection[2] = s * k;
  Batch.shadowProjection[3] = -s * k;
}

FaceVertexEmitter BeginTriangleBatch() {
  Batch.records.recordCount = 0;
  BeginBatchVertices();
  if (Batch.transform.vertices == nullptr) return nullptr;
  return ChooseFaceVertexEmitter(IsSoftwareRenderer(), Batch.perspective);
}

// Only stores the perspective flag; the screen mapping follows it when the batch's vertices are
// next begun, so this call has to come first.
BlockVertexEmitter LoadBlockTransform(const Mat3& matrix, const Vec3& translation,
                                      uint8_t perspective) {
  memcpy(Batch.transform.m, matrix.m, sizeof Batch.transform.m);
  Batch.transform.t[0] = translation.x;
  Batch.transform.t[1] = translation.y;
  Batch.transform.t[2] = translation.z;
  Batch.perspective = perspective;
  return ChooseBlockVertexEmitter(IsSoftwareRenderer(), perspective);
}

PolygonRecordBuffer* PolygonRecordSink(int32_t n) {
  // A negative count also keeps FlushTexturedTriangles from drawing a half-filled buffer. On
  // closing, n must match the records appended, because the cursor trusts it and would walk on
  // into old words.
  Batch.records.recordCount = n;
  if (n < 0) {
    Batch.records.usedWords = 0;
    BeginBatchVertices();
  }
  return &Batch.records;
}

bool AddPolygonRecord(int32_t textureSlot, const uint16_t* indices, int32_t count) {
  PolygonRecordBuffer& r = Batch.records;
  // The bound on count comes first so that RecordWords cannot overflow. An empty buffer takes at
  // most 8188 indices, 4 + 8188 being all 8192 words.
  if (count < 0 || count > kPolygonRecordWords ||
      RecordWords(count) > kPolygonRecordWords - r.usedWords)
    return false;
  uint16_t* record = &r.words[r.usedWords];
  memcpy(record, &textureSlot, sizeof textureSlot);
  memcpy(record + 2, &count, sizeof count);
  if (count > 0) memcpy(record + 4, indices, size_t(count) * sizeof(uint16_t));
  if (count & 1) record[4 + count] = 0;
  r.usedWords += RecordWords(count);
  return true;
}

bool AddBatchTriangle(uint16_t a, uint16_t b, uint16_t c) {
  if (!IsEmitted(a) || !IsEmitted(b) || !IsEmitted(c)) return false;
  // Flushing keeps the emitted vertices, so the three indices checked above still hold for the
  // restarted list. A negative count draws nothing and is simply reset.
  if (Batch.indexCount < 0 || Batch.indexCount > kBatchIndexCapacity - 3) {
    FlushTriangles();
    Batch.indexCount = 0;
  }
  uint16_t* to = &Batch.indices[Batch.indexCount];
  to[0] = a;
  to[1] = b;
  to[2] = c;
  Batch.indexCount += 3;
  return true;
}

void FlushTriangles() {
  int32_t count = std::clamp(Batch.indexCount, 0, kBatchIndexCapacity);
  if (count <= 2) return;
  // Counted before the index check, so triangles the flush then skips are included.
  Batch.trianglesDrawn += count / 3;
  if (IsSoftwareRenderer())
    FlushTrianglesSW(count);
  else
    FlushTrianglesGL(count);
}

void FlushTrianglesTwoPass() {
  int32_t mode = GetSecondPassMode();
  if (mode != 0 && mode != 1) return;
  FlushTriangles();
  if (mode == 1 && IsSoftwareRenderer()) SecondPassSW();
}

void FlushTexturedTriangles() {
  if (Batch.records.recordCount <= 0) return;
  // Adds one per record, however many fan triangles it yields.
  Batch.trianglesDrawn += Batch.records.recordCount;
  if (IsSoftwareRenderer())
    FlushTexturedTrianglesSW();
  else
    FlushTexturedTrianglesGL();
}

void SetSecondPassTexture(int32_t textureSlot) { Batch.secondPassTexture = textureSlot; }

void SetTextureCoordTransform(const float scale[4], const float offset[4]) {
  // The sizes come from the batch's own arrays, because array parameters are pointers and sizeof
  // on them would give a pointer's size.
  memcpy(Batch.textureCoords.scale, scale, sizeof Batch.textureCoords.scale);
  memcpy(Batch.textureCoords.offset, offset, sizeof Batch.textureCoords.offset);
}

bool BindRasterToScreen() {
  auto* colour = static_cast<uint16_t*>(CurrentSurface.pixels);
  // Drawing colour into the depth buffer (while it is the locked surface) is never meant.
  if (DepthBuffer == nullptr || colour == nullptr || colour == DepthBuffer) return false;
  // The rasteriser receives one pitch for both buffers, so their rows must be equally long. Pixels
  // are 16-bit, so a width of 640 needs a pitch of at least 1280 bytes; the depth buffer may be
  // taller than the surface but not shorter.
  if (DepthBufferPitch != CurrentSurface.pitch || DepthBufferHeight < CurrentSurface.height ||
      CurrentSurface.width * 2 > CurrentSurface.pitch)
    return false;
  BindRasterTarget(DepthBuffer, colour, CurrentSurface.pitch, CurrentSurface.width,
                   CurrentSurface.height);
  return true;
}

int32_t TrianglesDrawn() { return Batch.trianglesDrawn; }
void ResetTrianglesDrawn() { Batch.trianglesDrawn = 0; }

int32_t OutputDebugLines(int32_t x) { return x; }
int32_t TriangleDrawHookStub(int32_t x) { return x; }
int32_t RenderStubZero() { return 0; }
