// The triangle batch: the vertex array the emitters fill, the index list the face-list mesh
// drawers fill, the polygon records of the block-mesh drawer, and their flushes on both back
// ends. Everything that reaches GL is already in normalised device coordinates.
//
// Limits are checked: the emitters stop at the vertex array's end (kNoBatchVertex), a full index
// list is flushed and restarted, a record that does not fit is refused, and the flushes draw only
// triangles whose indices name emitted vertices.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "renderapi/vertex_emitters.h"

constexpr int32_t kBatchVertexBytes = 0x1E000;
constexpr int32_t kBatchVertexCapacity = 3071;
constexpr int32_t kBatchIndexCapacity = 6144;
constexpr int32_t kPolygonRecordBufferBytes = 16384;
constexpr int32_t kPolygonRecordWords = kPolygonRecordBufferBytes / 2;

// Records one after another: texture slot (32-bit), vertex count n (32-bit), n 16-bit batch
// indices padded to an even number. The count is -1 while a drawer fills the buffer.
struct PolygonRecordBuffer {
  uint16_t words[kPolygonRecordWords];
  int32_t recordCount;
  int32_t usedWords;  // where AddPolygonRecord writes next
};

struct TriangleBatch {
  void* vertexBlock = nullptr;  // heap block of the vertex array, 32-byte aligned
  EmitterTransform transform = {
      {1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, 0, nullptr, 0, 319.36f, 320.0f, -239.52f, 240.0f};
  uint8_t perspective = 0;  // set by LoadBlockTransform
  uint16_t indices[kBatchIndexCapacity] = {};
  int32_t indexCount = 0;
  // What the software flushes hand the rasteriser: set by the software emitters.
  uint32_t colour = 0xFFFFFFFF;
  float alpha = 1.0f;
  int32_t trianglesDrawn = 0;  // the statistics overlay prints and zeroes it
  // s, s, s x k, -s x k with s half the shadow size: canonical x, y into the shadow mask.
  float shadowProjection[4] = {};
  TextureCoordTransform textureCoords = {{1, 1, 1, 1}, {0, 0, 0, 0}};
  int32_t secondPassTexture = -1;  // set by the actor overlay hooks
  PolygonRecordBuffer records = {};
};

extern TriangleBatch Batch;

// The vertex array lives from CreateRenderSystem to ShutdownVideo.
void AllocBatchVertexBuffer();
void FreeBatchVertexBuffer();

// Empties the vertex array and the record count and sets the screen mapping for the current
// perspective flag; returns the face-list emitter of the back end, or null without a vertex
// array.
FaceVertexEmitter BeginTriangleBatch();
// Loads the model-to-canonical transform and the perspective flag; returns the block emitter.
BlockVertexEmitter LoadBlockTransform(const Mat3& matrix, const Vec3& translation,
                                      uint8_t perspective);
// n < 0 opens the record buffer (and begins the batch's vertices as BeginTriangleBatch does);
// n >= 0 closes it with n records. Returns the buffer either way.
PolygonRecordBuffer* PolygonRecordSink(int32_t n);
// Appends one record behind the last; false when it does not fit (nothing is written).
bool AddPolygonRecord(int32_t textureSlot, const uint16_t* indices, int32_t count);

// Appends a triangle to the index list; false when an index names no emitted vertex. A full
// list is flushed first (FlushTriangles) and the triangle starts the next one.
bool AddBatchTriangle(uint16_t a, uint16_t b, uint16_t c);

void FlushTriangles();
// By the second-pass mode: 0 one pass, 1 one pass and on the software path a second pass with
// the second-pass texture at alpha 0.6; other modes draw nothing.
void FlushTrianglesTwoPass();
void FlushTexturedTriangles();

void SetSecondPassTexture(int32_t textureSlot);
void SetTextureCoordTransform(const float scale[4], const float offset[4]);

// Binds the rasteriser to the depth buffer and the current surface; false (nothing bound) when
// either is missing or their rows differ.
bool BindRasterToScreen();
// The screen scales and offsets of the perspective flag, and the shadow projection values.
void LoadScreenMapping();

int32_t TrianglesDrawn();
void ResetTrianglesDrawn();

// Kept for the pipeline's debug-line output, which draws nothing here.
int32_t OutputDebugLines(int32_t x);
int32_t TriangleDrawHookStub(int32_t x);
int32_t RenderStubZero();
