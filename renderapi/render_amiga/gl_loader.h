// The GL function table: every GL call of the engine goes through one of its 90 pointers, filled
// by name from MiniGL while a GL display is open and set to harmless no-ops otherwise.
#pragma once

#include <cstdint>

#include "renderapi/render_amiga/gl_types.h"

// Core functions in their load order: X(return type, name, parameter list).
#define QUARNEL_GL_CORE_FUNCTIONS(X)                                                   \
  X(void, glAlphaFunc, (GLenum, GLclampf))                                             \
  X(void, glBegin, (GLenum))                                                           \
  X(void, glBindTexture, (GLenum, GLuint))                                             \
  X(void, glBlendFunc, (GLenum, GLenum))                                               \
  X(void, glClear, (GLbitfield))                                                       \
  X(void, glClearColor, (GLclampf, GLclampf, GLclampf, GLclampf))                      \
  X(void, glColor3f, (GLfloat, GLfloat, GLfloat))                                      \
  X(void, glColor3fv, (const GLfloat*))                                                \
  X(void, glColor3ub, (GLubyte, GLubyte, GLubyte))                                     \
  X(void, glColor3ubv, (const GLubyte*))                                               \
  X(void, glColor4f, (GLfloat, GLfloat, GLfloat, GLfloat))                             \
  X(void, glColor4fv, (const GLfloat*))                                                \
  X(void, glColor4ub, (GLubyte, GLubyte, GLubyte, GLubyte))                            \
  X(void, glColor4ubv, (const GLubyte*))                                               \
  X(void, glColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                   \
  X(void, glColorPointer, (GLint, GLenum, GLsizei, const void*))                       \
  X(void, glCullFace, (GLenum))                                                        \
  X(void, glDepthFunc, (GLenum))                                                       \
  X(void, glDeleteTextures, (GLsizei, const GLuint*))                                  \
  X(void, glDepthMask, (GLboolean))                                                    \
  X(void, glDisable, (GLenum))                                                         \
  X(void, glDisableClientState, (GLenum))                                              \
  X(void, glDrawBuffer, (GLenum))                                                      \
  X(void, glDepthRange, (GLclampd, GLclampd))                                          \
  X(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*))                      \
  X(void, glDrawPixels, (GLsizei, GLsizei, GLenum, GLenum, const void*))               \
  X(void, glEnable, (GLenum))                                                          \
  X(void, glEnableClientState, (GLenum))                                               \
  X(void, glEnd, ())                                                                   \
  X(void, glFrontFace, (GLenum))                                                       \
  X(void, glFrustum, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))     \
  X(void, glDrawRangeElements, (GLenum, GLuint, GLuint, GLsizei, GLenum, const void*)) \
  X(void, glGenTextures, (GLsizei, GLuint*))                                           \
  X(GLenum, glGetError, ())                                                            \
  X(void, glGetFloatv, (GLenum, GLfloat*))                                             \
  X(void, glGetIntegerv, (GLenum, GLint*))                                             \
  X(void, glHint, (GLenum, GLenum))                                                    \
  X(void, glLoadIdentity, ())                                                          \
  X(void, glLoadMatrixf, (const GLfloat*))                                             \
  X(void, glMatrixMode, (GLenum))                                                      \
  X(void, glMultMatrixf, (const GLfloat*))                                             \
  X(const GLubyte*, glGetString, (GLenum))                                             \
  X(void, glOrtho, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))       \
  X(void, glNormalPointer, (GLenum, GLsizei, const void*))                             \
  X(void, glPixelZoom, (GLfloat, GLfloat))                                             \
  X(void, glPolygonMode, (GLenum, GLenum))                                             \
  X(void, glPopAttrib, ())                                                             \
  X(void, glPopClientAttrib, ())                                                       \
  X(void, glPopMatrix, ())                                                             \
  X(void, glPushAttrib, (GLbitfield))                                                  \
  X(void, glPushClientAttrib, (GLbitfield))                                            \
  X(void, glPushMatrix, ())                                                            \
  X(void, glRasterPos2f, (GLfloat, GLfloat))                                           \
  X(void, glPixelStorei, (GLenum, GLint))                                              \
  X(void, glReadBuffer, (GLenum))                                                      \
  X(void, glRasterPos2i, (GLint, GLint))                                               \
  X(void, glRotatef, (GLfloat, GLfloat, GLfloat, GLfloat))                             \
  X(void, glScalef, (GLfloat, GLfloat, GLfloat))                                       \
  X(void, glShadeModel, (GLenum))                                                      \
  X(void, glTexCoord2f, (GLfloat, GLfloat))                                            \
  X(void, glTexCoord2fv, (const GLfloat*))                                             \
  X(void, glTexCoord3f, (GLfloat, GLfloat, GLfloat))                                   \
  X(void, glTexCoord3fv, (const GLfloat*))                                             \
  X(void, glTexCoord4f, (GLfloat, GLfloat, GLfloat, GLfloat))                          \
  X(void, glTexCoord4fv, (const GLfloat*))                                             \
  X(void, glTexCoordPointer, (GLint, GLenum, GLsizei, const void*))                    \
  X(void, glTexEnvf, (GLenum, GLenum, GLfloat))                                        \
  X(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))       \
  X(void, glTexEnvi, (GLenum, GLenum, GLint))                                          \
  X(void, glTexImage2D,                                                                \
    (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))      \
  X(void, glTexParameterf, (GLenum, GLenum, GLfloat))                                  \
  X(void, glTexParameteri, (GLenum, GLenum, GLint))                                    \
  X(void, glTexSubImage2D,                                                             \
    (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))      \
  X(void, glTranslatef, (GLfloat, GLfloat, GLfloat))                                   \
  X(void, glVertex2f, (GLfloat, GLfloat))                                              \
  X(void, glVertex2fv, (const GLfloat*))                                               \
  X(void, glVertex3f, (GLfloat, GLfloat, GLfloat))                                     \
  X(void, glVertex3fv, (const GLfloat*))                                               \
  X(void, glVertex4f, (GLfloat, GLfloat, GLfloat, GLfloat))                            \
  X(void, glVertex4fv, (const GLfloat*))                                               \
  X(void, glVertexPointer, (GLint, GLenum, GLsizei, const void*))                      \
  X(void, glTexEnvfv, (GLenum, GLenum, const GLfloat*))                                \
  X(void, glViewport, (GLint, GLint, GLsizei, GLsizei))

// Loaded only when the driver offers GL_EXT_secondary_color.
#define QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(X)                \
  X(void, glSecondaryColor3fEXT, (GLfloat, GLfloat, GLfloat))  \
  X(void, glSecondaryColor3fvEXT, (const GLfloat*))            \
  X(void, glSecondaryColor3ubEXT, (GLubyte, GLubyte, GLubyte)) \
  X(void, glSecondaryColor3ubvEXT, (const GLubyte*))           \
  X(void, glSecondaryColorPointerEXT, (GLint, GLenum, GLsizei, const void*))

// Loaded only when the driver offers GL_EXT_paletted_texture.
#define QUARNEL_GL_PALETTE_FUNCTIONS(X)                                            \
  X(void, glColorTableEXT, (GLenum, GLenum, GLsizei, GLenum, GLenum, const void*)) \
  X(void, glGetColorTableParameterivEXT, (GLenum, GLenum, GLint*))

// The table's layout comes from the same three lists that the loader walks, so a function added to
// a list gains both its member and its load step. A call such as
// GLFunctionTable.glEnable(kGlBlend) goes through the pointer with its arguments checked by the
// compiler.
struct GLFunctionPointers {
// For glBindTexture this gives void(*glBindTexture)(GLenum, GLuint) = nullptr. The null start
// value matters: the fill-gaps load replaces only null pointers, so it can tell an unfilled entry
// from a loaded one.
#define QUARNEL_GL_MEMBER(ret, name, params) ret(*name) params = nullptr;
  QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_GL_MEMBER)
  QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_GL_MEMBER)
  QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_GL_MEMBER)
#undef QUARNEL_GL_MEMBER
};

// Null at program start.
extern GLFunctionPointers GLFunctionTable;

// A static_assert in the loader compares this with the length of the core list, so both have to
// change together.
constexpr int kGLCoreFunctionCount = 83;
// The core functions plus 5 secondary-color and 2 palette entries: 83 + 5 + 2 = 90. A new entry in
// an optional list raises this count alone, while a core entry raises both.
constexpr int kGLFunctionCount = 90;

// The no-op of each signature: does nothing and returns zero (glGetError "no error", glGetString
// null), so code that runs GL calls on the software path or drains errors stays harmless.
template <typename Function>
struct GLNoOpOf;
// Matching on the pointer type splits it into result and arguments, so one template serves every
// signature in the lists. Functions with the same signature share one no-op: glEnable and
// glDisable, both void (GLenum), get the same one.
template <typename Result, typename... Args>
struct GLNoOpOf<Result (*)(Args...)> {
  // Result() is 0 for a number, null for a pointer and also valid for void, so no signature needs
  // its own body. Output parameters are left untouched: after a no-op glGetIntegerv the caller's
  // variable holds what it held before, so it should be initialised first.
  static Result Call(Args...) { return Result(); }
};
template <typename Result, typename... Args>
struct GLNoOpOf<Result (*)(Args...) noexcept> : GLNoOpOf<Result (*)(Args...)> {};
// The address has exactly the type of the table member it is stored in, so no cast is needed and a
// mismatch fails to compile.
template <typename Function>
inline constexpr Function GLNoOp = &GLNoOpOf<Function>::Call;

// Each flag is 0 or 1, and zero is the state before a mandatory load has run its checks. Test the
// flag, not the pointer, before using an extension function: reset and fill-gaps clear the flag
// but leave the pointer as it was.
struct GLExtensionSet {
  // Involves no function pointers, and the reset and fill-gaps loads leave it as it was. While it
  // is 0, multiply blending avoids GL_SRC_COLOR as the source factor.
  uint8_t blendSquare = 0;
  // Being listed by the driver is not enough: both palette functions must load and the proxy query
  // must report a width of exactly 256.
  uint8_t palettedTexture = 0;
  // Needs all five functions of the family; one missing function leaves it at 0 without failing
  // the whole load. SetColorSum touches GL only while this is set.
  uint8_t secondaryColor = 0;
};

// The raw results of the extension tests, and the flags the rest of the renderer reads.
extern GLExtensionSet GLExtensionsFound;
// The loader writes and clears both sets alike, so a difference between them comes from code
// outside the loader.
extern GLExtensionSet GLExtensionFlags;
// Read from GL_VERSION at a mandatory load, and 0 when the string is null or does not start with a
// number. A later reset keeps the last value, so this does not show whether a display is open.
extern int32_t GLVersionMajor;
extern int32_t GLVersionMinor;

// The mode applies directly to the core functions only; the optional families are loaded from the
// extension checks, always as mandatory. A number outside these three leaves the table and the
// flags alone.
enum GLLoadMode : int32_t {
  kGLLoadReset = 0,      // every core pointer to its no-op
  kGLLoadMandatory = 1,  // every core pointer from MiniGL, then the extension checks
  kGLLoadFillGaps = -1,  // null core pointers to their no-ops
};

// Raises the function's name as a fatal error when a mandatory load finds it missing.
void LoadGLFunctions(int32_t mode);

// A name counts as a whole blank-separated word; an environment variable of the same name set
// to "0" or "false" vetoes it.
int32_t HasGLExtension(const char* extensions, const char* name);

// Drains the GL error queue; 1 when anything was pending. Nothing is reported.
int32_t CheckGLErrors(const char* sourcePath, int32_t line);

// One entry of the table (the member of the family that fits its signature).
void* LookupGLFunction(const char* name);
// The table member is passed by reference and Function is deduced from it, so the no-op and the
// cast both take on that member's signature.
template <typename Function>
void LoadGLFunction(Function& pointer, const char* name, int32_t mode) {
  if (mode == kGLLoadReset) {
    // Replaces real pointers as well as null ones, so after a full reset no core call reaches the
    // driver.
    pointer = GLNoOp<Function>;
  } else if (mode == kGLLoadMandatory) {
    // The assignment happens only after the lookup succeeds. If the lookup raises an error, this
    // pointer and those later in the list keep their old values while earlier ones are already
    // replaced; a reset brings the core part back to a known state.
    pointer = reinterpret_cast<Function>(LookupGLFunction(name));
  } else if (mode == kGLLoadFillGaps && pointer == nullptr) {
    pointer = GLNoOp<Function>;
  }
}
