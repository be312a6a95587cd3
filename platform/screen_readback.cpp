/*
 * Copies the top-left width x height pixels of a window into a caller's buffer. Both public
 * functions check their arguments, then either let ReadSurface have SDL convert straight into that
 * buffer, or have ReadGL fetch RGBA bytes that they narrow themselves. The buffer must have room
 * for width * height pixels with no padding between rows. Reading a GL window makes its context
 * current and leaves it so.
 */
#include "platform/screen_readback.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <vector>

#include "platform/window_internal.h"

namespace {

using GetIntegerv = void(APIENTRY*)(GLenum, GLint*);
using ReadBuffer = void(APIENTRY*)(GLenum);
using PixelStorei = void(APIENTRY*)(GLenum, GLint);
using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);

// Keeps the top 5, 6 and 5 bits and ignores alpha: 255, 128, 64 become 31, 32 and 8, packed as
// 0xFC08.
uint16_t Pack565(const uint8_t* rgba) {
  return uint16_t(((rgba[0] >> 3) << 11) | ((rgba[1] >> 2) << 5) | (rgba[2] >> 3));
}

bool ReadSurface(SDL_Window* sdl, void* out, uint32_t format, int32_t bytesPerPixel, int32_t width,
                 int32_t height) {
  SDL_Surface* surface = SDL_GetWindowSurface(sdl);
  if (surface == nullptr || surface->w < width || surface->h < height) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // The surface's own pitch steps through the source, so a surface larger than asked for yields
  // just its top-left part.
  int result = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels,
                                 surface->pitch, format, out, width * bytesPerPixel);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return result == 0;
}

// A double-buffered context shows its front buffer; a single-buffered one (the offscreen
// driver's pbuffer) shows the one it draws into. The pixels come back as RGBA bytes, rows
// top-down.
bool ReadGL(Window* window, std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(window->sdl, &drawableWidth, &drawableHeight);
  if (drawableWidth < width || drawableHeight < height) return false;
  if (SDL_GL_MakeCurrent(window->sdl, window->gl) != 0) return false;
  auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  auto readBuffer = reinterpret_cast<ReadBuffer>(SDL_GL_GetProcAddress("glReadBuffer"));
  auto pixelStorei = reinterpret_cast<PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
  auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  if (getIntegerv == nullptr || readBuffer == nullptr || pixelStorei == nullptr ||
      readPixels == nullptr)
    return false;
  // The read buffer and pack alignment are recorded here and put back after the read, so the
  // renderer finds them as it left them.
  GLint doubleBuffered = 0, previousBuffer = 0, previousAlignment = 4;
  getIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
  getIntegerv(GL_READ_BUFFER, &previousBuffer);
  getIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
  if (doubleBuffered != 0) readBuffer(GL_FRONT);
  // Four bytes a pixel always fill rows to a multiple of 4, so this alignment adds no padding and
  // bottomUp has the exact size.
  pixelStorei(GL_PACK_ALIGNMENT, 4);
  std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
  // GL counts rows from the bottom. For 200 rows of a drawable 600 high, reading starts at y = 400
  // to get the top ones.
  readPixels(0, drawableHeight - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  readBuffer(GLenum(previousBuffer));
  pixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
  // GL's rows run bottom-up.
  rgba.resize(bottomUp.size());
  // Output row 0 comes from the last row read: with height 3, rows 0, 1, 2 are taken from 2, 1, 0.
  const size_t row = size_t(width) * 4;
  for (int32_t y = 0; y < height; ++y)
    memcpy(&rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
  return true;
}

}  // namespace

bool ReadShownPixels(Window* window, uint16_t* rgb565, int32_t width, int32_t height) {
  if (window == nullptr || window->sdl == nullptr || rgb565 == nullptr || width <= 0 || height <= 0)
    return false;
  if (window->gl == nullptr)
    return ReadSurface(window->sdl, rgb565, SDL_PIXELFORMAT_RGB565, 2, width, height);
  std::vector<uint8_t> rgba;
  if (!ReadGL(window, rgba, width, height)) return false;
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) rgb565[i] = Pack565(&rgba[i * 4]);
  return true;
}

bool ReadShownRgb(Window* window, uint8_t* rgb, int32_t width, int32_t height) {
  if (window == nullptr || window->sdl == nullptr || rgb == nullptr || width <= 0 || height <= 0)
    return false;
  if (window->gl == nullptr)
    return ReadSurface(window->sdl, rgb, SDL_PIXELFORMAT_RGB24, 3, width, height);
  std::vector<uint8_t> rgba;
  if (!ReadGL(window, rgba, width, height)) return false;
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) memcpy(&rgb[i * 3], &rgba[i * 4], 3);
  return true;
}
