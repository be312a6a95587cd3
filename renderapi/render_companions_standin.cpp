// Stand-ins for the render system's companions that are not built yet. Every definition is
// weak, so the real one replaces it as soon as it is linked in.
#include "core/rdzen/sterta.h"
#include "renderapi/render_companions.h"

#define STANDIN __attribute__((weak))

namespace {
constexpr size_t kBatchVertexBytes = 0x1E000;
constexpr size_t kBatchAlignment = 32;
constinit void* batchVertexBuffer = nullptr;
constinit int32_t shadowSize = 0;
}  // namespace

STANDIN void ClearTextureSlots() {}
STANDIN void ReleaseTextureUploads() {}
STANDIN void FreeAllTextures() {}
STANDIN void FreeTextureUploadBuffers() {}

STANDIN void AllocBatchVertexBuffer() {
  FreeBatchVertexBuffer();
  batchVertexBuffer = Sterta::AllocAligned(kBatchVertexBytes, kBatchAlignment);
}
STANDIN void FreeBatchVertexBuffer() {
  if (batchVertexBuffer != nullptr) Sterta::FreeAligned(batchVertexBuffer);
  batchVertexBuffer = nullptr;
}
// Only the size is kept, so a re-created display asks for the same texture again.
STANDIN int32_t CreateShadowTexture(int32_t size) {
  shadowSize = size;
  return 0;
}
STANDIN void FreeShadowTexture() {}
STANDIN void FreeShadowTextureGL() {}
STANDIN int32_t ShadowTextureExists() { return 0; }
STANDIN int32_t ShadowTextureSize() { return shadowSize; }

STANDIN void InitCompositor() {}
STANDIN void ReleaseCompositor() {}
STANDIN void GrabScreen(Kanwa*) {}
