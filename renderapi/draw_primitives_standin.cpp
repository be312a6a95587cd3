// Stand-in until the drawing primitives are built: the batch buffer is allocated and nothing is
// drawn. Deleted by the real code.
#include "core/rdzen/sterta.h"
#include "renderapi/draw_primitives.h"

namespace {
constexpr size_t kBatchVertexBytes = 0x1E000;
constexpr size_t kBatchAlignment = 32;
constinit void* batchVertexBuffer = nullptr;
constinit int32_t shadowSize = 0;
}  // namespace

void AllocBatchVertexBuffer() {
  FreeBatchVertexBuffer();
  batchVertexBuffer = Sterta::AllocAligned(kBatchVertexBytes, kBatchAlignment);
}
void FreeBatchVertexBuffer() {
  if (batchVertexBuffer != nullptr) Sterta::FreeAligned(batchVertexBuffer);
  batchVertexBuffer = nullptr;
}
int32_t TrianglesDrawn() { return 0; }
void ResetTrianglesDrawn() {}

// Only the size is kept, so a re-created display asks for the same texture again.
int32_t CreateShadowTexture(int32_t size) {
  shadowSize = size;
  return 0;
}
void FreeShadowTexture() {}
void FreeShadowTextureGL() {}
int32_t ShadowTextureExists() { return 0; }
int32_t ShadowTextureSize() { return shadowSize; }
