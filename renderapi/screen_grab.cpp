// GrabScreen: the GL picture of the current frame as 640x480 RGB565, for screenshots. It reads
// the buffer being drawn, since the game grabs after drawing a frame and before presenting it.
#include <vector>

#include "renderapi/compositor.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

namespace compositor {

namespace {

uint16_t Pack565(const uint8_t* rgba) {
  return uint16_t(((rgba[0] >> 3) << 11) | ((rgba[1] >> 2) << 5) | (rgba[2] >> 3));
}

}  // namespace

// A display of another size is scaled to 640x480 by nearest pixels (whenever it is not exactly
// 640x480, the display's own meaning of "scaled").
void ReadFramePicture(uint16_t* destination) {
  GLint viewport[4] = {0, 0, 0, 0};
  GLFunctionTable.glGetIntegerv(kGlViewport, viewport);
  const int32_t width = viewport[2], height = viewport[3];
  if (width <= 0 || height <= 0) return;
  GLint drawBuffer = GLint(kGlBack), readBuffer = GLint(kGlBack);
  GLint packAlignment = 4, packRowLength = 0;
  GLFunctionTable.glGetIntegerv(kGlDrawBuffer, &drawBuffer);
  GLFunctionTable.glGetIntegerv(kGlReadBuffer, &readBuffer);
  GLFunctionTable.glGetIntegerv(kGlPackAlignment, &packAlignment);
  GLFunctionTable.glGetIntegerv(kGlPackRowLength, &packRowLength);
  GLFunctionTable.glReadBuffer(GLenum(drawBuffer));
  GLFunctionTable.glPixelStorei(kGlPackAlignment, 4);
  GLFunctionTable.glPixelStorei(kGlPackRowLength, 0);
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  GLFunctionTable.glReadPixels(viewport[0], viewport[1], width, height, kGlRgba, kGlUnsignedByte,
                               rgba.data());
  GLFunctionTable.glReadBuffer(GLenum(readBuffer));
  GLFunctionTable.glPixelStorei(kGlPackAlignment, packAlignment);
  GLFunctionTable.glPixelStorei(kGlPackRowLength, packRowLength);
  // GL's rows run bottom-up.
  for (int32_t row = 0; row < kScreenHeight; ++row) {
    const int64_t sourceRow = height - 1 - int64_t(row) * height / kScreenHeight;
    const uint8_t* from = &rgba[size_t(sourceRow) * size_t(width) * 4];
    uint16_t* to = destination + size_t(row) * kScreenWidth;
    for (int32_t column = 0; column < kScreenWidth; ++column)
      to[column] = Pack565(from + size_t(int64_t(column) * width / kScreenWidth) * 4);
  }
}

}  // namespace compositor

void GrabScreen(uint16_t* destination) {
  if (!IsSoftwareRenderer() && destination != nullptr) compositor::ReadFramePicture(destination);
}
