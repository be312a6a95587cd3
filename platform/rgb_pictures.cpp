// 24-bit pictures shown in a window: converted into a software window's surface, or drawn on a
// GL window as a texture. The GL path saves every state it changes and puts it back, so the
// renderer's own record of the GL state stays true; its entry points are looked up by name
// only when a GL window shows a picture, so the software path never loads GL.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "platform/bitmap_internal.h"
#include "platform/graphics.h"
#include "platform/presentation_stats.h"
#include "platform/window_internal.h"

namespace {

// Entry points for one drawing job. The members have no initial value, so none may be called until
// LoadPictureGL has returned true for this object.
struct PictureGL {
  void(APIENTRY* genTextures)(GLsizei, GLuint*);
  void(APIENTRY* deleteTextures)(GLsizei, const GLuint*);
  void(APIENTRY* bindTexture)(GLenum, GLuint);
  void(APIENTRY* texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                             const void*);
  void(APIENTRY* texParameteri)(GLenum, GLenum, GLint);
  void(APIENTRY* texEnvi)(GLenum, GLenum, GLint);
  void(APIENTRY* pixelStorei)(GLenum, GLint);
  void(APIENTRY* pushAttrib)(GLbitfield);
  void(APIENTRY* popAttrib)();
  void(APIENTRY* pushClientAttrib)(GLbitfield);
  void(APIENTRY* popClientAttrib)();
  void(APIENTRY* matrixMode)(GLenum);
  void(APIENTRY* pushMatrix)();
  void(APIENTRY* popMatrix)();
  void(APIENTRY* loadIdentity)();
  void(APIENTRY* ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
  void(APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei);
  void(APIENTRY* disable)(GLenum);
  void(APIENTRY* enable)(GLenum);
  void(APIENTRY* clearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
  void(APIENTRY* clear)(GLbitfield);
  void(APIENTRY* begin)(GLenum);
  void(APIENTRY* end)();
  void(APIENTRY* texCoord2f)(GLfloat, GLfloat);
  void(APIENTRY* vertex2f)(GLfloat, GLfloat);
  void(APIENTRY* color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
};

// F is deduced from the member passed in, so the cast follows the type declared in PictureGL and a
// new entry point needs no cast of its own.
template <typename F>
bool Load(F& function, const char* name) {
  function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return function != nullptr;
}

// The chain stops at the first name that is not found and leaves the later members unset, so a
// false result means the whole table must be left alone. Callers first see to it that the right
// context is current.
bool LoadPictureGL(PictureGL& gl) {
  return Load(gl.genTextures, "glGenTextures") && Load(gl.deleteTextures, "glDeleteTextures") &&
         Load(gl.bindTexture, "glBindTexture") && Load(gl.texImage2D, "glTexImage2D") &&
         Load(gl.texParameteri, "glTexParameteri") && Load(gl.texEnvi, "glTexEnvi") &&
         Load(gl.pixelStorei, "glPixelStorei") && Load(gl.pushAttrib, "glPushAttrib") &&
         Load(gl.popAttrib, "glPopAttrib") && Load(gl.pushClientAttrib, "glPushClientAttrib") &&
         Load(gl.popClientAttrib, "glPopClientAttrib") && Load(gl.matrixMode, "glMatrixMode") &&
         Load(gl.pushMatrix, "glPushMatrix") && Load(gl.popMatrix, "glPopMatrix") &&
         Load(gl.loadIdentity, "glLoadIdentity") && Load(gl.ortho, "glOrtho") &&
         Load(gl.viewport, "glViewport") && Load(gl.disable, "glDisable") &&
         Load(gl.enable, "glEnable") && Load(gl.clearColor, "glClearColor") &&
         Load(gl.clear, "glClear") && Load(gl.begin, "glBegin") && Load(gl.end, "glEnd") &&
         Load(gl.texCoord2f, "glTexCoord2f") && Load(gl.vertex2f, "glVertex2f") &&
         Load(gl.color4f, "glColor4f");
}

// The attributes are pushed before the first matrixMode call, so the matrix mode in use beforehand
// is among what is saved. Matrices are not part of the attribute groups and need their own pushes.
// The loop ends with GL_MODELVIEW selected and all three matrices at identity.
void PushStates(const PictureGL& gl) {
  gl.pushAttrib(GL_ALL_ATTRIB_BITS);
  gl.pushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  for (GLenum stack : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    gl.matrixMode(stack);
    gl.pushMatrix();
    gl.loadIdentity();
  }
}

// Undoes PushStates and must be paired with it, or the GL stacks fill up. The attributes go last
// because popping them restores the matrix mode that this loop changes, together with the texture
// binding, viewport and enables changed in between.
void PopStates(const PictureGL& gl) {
  for (GLenum stack : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    gl.matrixMode(stack);
    gl.popMatrix();
  }
  gl.popClientAttrib();
  gl.popAttrib();
}

// The picture's texture, made on first use in this context and filled with its pixels.
void UploadPicture(const PictureGL& gl, BitMap& picture, SDL_GLContext context) {
  // A texture name means something only in the context that made it, so a picture last shown in
  // another context gets a new name here. Zero stands for no texture yet.
  if (picture.glTexture == 0 || picture.glTextureContext != context) {
    GLuint name = 0;
    gl.genTextures(1, &name);
    picture.glTexture = name;
    picture.glTextureContext = context;
  }
  // The pixels are sent on every call, also when the name is reused, so the texture follows
  // changes made to picture.rgb since it was last shown.
  gl.bindTexture(GL_TEXTURE_2D, picture.glTexture);
  // GL's default minifying filter expects mipmaps. Only level 0 is supplied, so without this line
  // the texture would be incomplete and the picture would not be drawn.
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are packed with 3 bytes a pixel and no padding. A picture 5 pixels wide has 15-byte rows,
  // which GL's default alignment of 4 would read as 16, slanting the picture and running past the
  // data.
  gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGB8, picture.width, picture.height, 0, GL_RGB,
                GL_UNSIGNED_BYTE, picture.rgb.data());
}

// Replaces the window's whole frame: black, then the picture part as one textured quad. The source
// rectangle must already lie inside the picture, as ShowRgbBitMap arranges. The window's context
// stays current afterwards.
void ShowInGLWindow(BitMap& picture, int32_t sourceX, int32_t sourceY, Window* window, int32_t x,
                    int32_t y, int32_t width, int32_t height, double scale) {
  PictureGL gl;
  if (SDL_GL_MakeCurrent(window->sdl, window->gl) != 0 || !LoadPictureGL(gl)) return;
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(window->sdl, &drawableWidth, &drawableHeight);
  PushStates(gl);
  gl.viewport(0, 0, drawableWidth, drawableHeight);
  gl.matrixMode(GL_PROJECTION);
  // With top at 0 and bottom at the drawable height, one unit is one drawable pixel and y grows
  // downwards, so x and y can be used as they are.
  gl.ortho(0, drawableWidth, drawableHeight, 0, -1, 1);
  // Any of these left on by the renderer could hide, tint or cut the picture. The scissor test
  // also limits glClear, so it has to be off before the clear below.
  for (GLenum state : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING, GL_FOG,
                       GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DITHER})
    gl.disable(state);
  gl.clearColor(0, 0, 0, 1);
  gl.clear(GL_COLOR_BUFFER_BIT);
  UploadPicture(gl, picture, window->gl);
  gl.enable(GL_TEXTURE_2D);
  // GL_REPLACE takes the texel's colour unchanged, whatever texture environment the renderer had
  // set.
  gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  gl.color4f(1, 1, 1, 1);
  // Texture coordinates are fractions of the picture: sourceX 80 and width 160 in a picture 320
  // wide give u0 = 0.25 and u1 = 0.75. The first row uploaded lies at v = 0, so v0 belongs to the
  // top edge.
  const float u0 = float(sourceX) / float(picture.width),
              v0 = float(sourceY) / float(picture.height);
  const float u1 = float(sourceX + width) / float(picture.width);
  const float v1 = float(sourceY + height) / float(picture.height);
  const float left = float(x), top = float(y);
  // Only the size is scaled, not the position: x 10, width 160 and scale 2 put the right edge at
  // 330.
  const float right = float(x + width * scale), bottom = float(y + height * scale);
  gl.begin(GL_QUADS);
  gl.texCoord2f(u0, v0);
  gl.vertex2f(left, top);
  gl.texCoord2f(u1, v0);
  gl.vertex2f(right, top);
  gl.texCoord2f(u1, v1);
  gl.vertex2f(right, bottom);
  gl.texCoord2f(u0, v1);
  gl.vertex2f(left, bottom);
  gl.end();
  PopStates(gl);
  ++MutablePresentationStats().glSwaps;
  SDL_GL_SwapWindow(window->sdl);
}

// Nearest pixel, into the surface, clipped to it.
void ShowScaledInSurface(const BitMap& picture, Window* window, int32_t x, int32_t y,
                         double scale) {
  SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
  if (surface == nullptr) return;
  // This surface only wraps the picture's own pixels. The blit reads from it, which is why casting
  // away const is acceptable, and freeing it later leaves the pixels in place.
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()),
                                                         picture.width, picture.height, 24,
                                                         picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (from == nullptr) return;
  // Sizes are rounded to the nearest pixel, halves upwards: 321 pixels at scale 0.5 become 161.
  SDL_Rect to = {x, y, int(std::lround(picture.width * scale)),
                 int(std::lround(picture.height * scale))};
  SDL_BlitScaled(from, nullptr, surface, &to);
  SDL_FreeSurface(from);
  SDL_UpdateWindowSurface(window->sdl);
}

}  // namespace

// Picks the path by window and scale: a GL window takes the texture path at any scale, a software
// window copies pixels directly at exactly 1.0 and otherwise stretches them. Without a window to
// draw in, or with a picture that is not RGB, nothing happens.
void ShowRgbBitMap(const BitMap& source, int32_t sourceX, int32_t sourceY, Window* window,
                   int32_t x, int32_t y, int32_t width, int32_t height, double scale) {
  if (window == nullptr || window->sdl == nullptr || !source.IsRgb()) return;
  // The part asked for, inside the picture.
  const int32_t left = std::clamp(sourceX, 0, source.width);
  const int32_t top = std::clamp(sourceY, 0, source.height);
  // The size is cut to what remains right of left and below top: from column 300 of a picture 320
  // wide, a width of 100 becomes 20.
  width = std::clamp(width, 0, source.width - left);
  height = std::clamp(height, 0, source.height - top);
  if (window->gl != nullptr) {
    // The GL path records the texture name and its context in the bitmap, so the object behind
    // source must not itself be defined const.
    ShowInGLWindow(const_cast<BitMap&>(source), left, top, window, x, y, width, height, scale);
  } else if (scale == 1.0) {
    // The first byte wanted, at 3 bytes a pixel: row 2, column 5 of a picture 320 wide is (640 +
    // 5) * 3 = 1935. The full row length is passed as pitch, so a narrower part still steps by
    // whole picture rows.
    ShowFormattedPixels(window, &source.rgb[(size_t(top) * size_t(source.width) + left) * 3],
                        SDL_PIXELFORMAT_RGB24, 3, source.width * 3, x, y, width, height);
  } else {
    ShowScaledInSurface(source, window, x, y, scale);
  }
}

// Blackens the whole window and shows it at once. Only the GL branch adds to glSwaps; the software
// branch changes no count.
void ClearWindowArea(Window* window) {
  if (window == nullptr || window->sdl == nullptr) return;
  if (window->gl == nullptr) {
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window->sdl);
    return;
  }
  PictureGL gl;
  if (SDL_GL_MakeCurrent(window->sdl, window->gl) != 0 || !LoadPictureGL(gl)) return;
  // No matrix or client state is touched here, so saving the server attributes is enough and
  // PushStates is not needed.
  gl.pushAttrib(GL_ALL_ATTRIB_BITS);
  gl.disable(GL_SCISSOR_TEST);
  gl.clearColor(0, 0, 0, 1);
  gl.clear(GL_COLOR_BUFFER_BIT);
  gl.popAttrib();
  ++MutablePresentationStats().glSwaps;
  SDL_GL_SwapWindow(window->sdl);
}

// Must run while the texture's context is current for the name to be deleted: in another context
// the same number could belong to a different texture. The fields are cleared either way, so a
// second call does nothing and a later showing makes a new texture.
void FreeBitMapTexture(BitMap& bitMap) {
  if (bitMap.glTexture == 0) return;
  PictureGL gl;
  // A context already gone took its textures with it.
  if (SDL_GL_GetCurrentContext() == bitMap.glTextureContext && LoadPictureGL(gl)) {
    const GLuint name = bitMap.glTexture;
    gl.deleteTextures(1, &name);
  }
  bitMap.glTexture = 0;
  bitMap.glTextureContext = nullptr;
}
