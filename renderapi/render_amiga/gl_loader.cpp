/*
 * Fills the GL function table by name and works out which optional features the driver offers. A
 * load first runs the core list over the table; in mandatory mode it then reads the version and
 * extension strings through the pointers just loaded, tries the optional families the driver
 * lists, and publishes the results in both flag sets. Reset and gap filling make no GL calls and
 * clear the paletted-texture and secondary-color flags. A mandatory load needs a current GL
 * context, since detection makes real GL calls.
 */
#include "renderapi/render_amiga/gl_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/rdzen/log.h"
#include "platform/minigl_procs.h"

GLFunctionPointers GLFunctionTable;
GLExtensionSet GLExtensionsFound;
GLExtensionSet GLExtensionFlags;
int32_t GLVersionMajor = 0;
int32_t GLVersionMinor = 0;

namespace {

#define QUARNEL_GL_COUNT(ret, name, params) +1
// Each list entry expands to +1, so adding a function without raising the header's counts stops
// the build.
static_assert(0 QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_GL_COUNT) == kGLCoreFunctionCount);
static_assert(0 QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_GL_COUNT)
                  QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_GL_COUNT)
                      QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_GL_COUNT) == kGLFunctionCount);
#undef QUARNEL_GL_COUNT

#define QUARNEL_GL_LOAD(ret, name, params) LoadGLFunction(GLFunctionTable.name, #name, mode);

void LoadCoreFunctions(int32_t mode) { QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_GL_LOAD) }
void LoadSecondaryColorFunctions(int32_t mode) {
  QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_GL_LOAD)
}
void LoadPaletteFunctions(int32_t mode) { QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_GL_LOAD) }

#undef QUARNEL_GL_LOAD

const char* GLText(GLenum name) {
  const GLubyte* text = GLFunctionTable.glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

bool Vetoed(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && (std::strcmp(value, "0") == 0 || std::strcmp(value, "false") == 0);
}

bool IsBlank(char c) { return c == ' '; }

bool HasWord(const char* text, const char* word) {
  size_t length = std::strlen(word);
  if (length == 0) return false;
  for (const char* at = std::strstr(text, word); at != nullptr;
       at = std::strstr(at + length, word)) {
    // The start test comes first so that at[-1] is not read before the string; a hit inside a
    // longer name is passed over.
    bool startsWord = at == text || IsBlank(at[-1]);
    bool endsWord = at[length] == '\0' || IsBlank(at[length]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Blending by the source colour is core GL from 1.4 on; Mesa reports 4.x without the NV name.
uint8_t BlendSquareAvailable(const char* extensions) {
  if (HasGLExtension(extensions, "GL_NV_blend_square")) return 1;
  // HasGLExtension answers 0 both for a missing name and for a vetoed one, so the veto is asked
  // again here; without that, version 4.6 would switch the feature back on.
  if (Vetoed("GL_NV_blend_square")) return 0;
  return GLVersionMajor > 1 || (GLVersionMajor == 1 && GLVersionMinor > 3);
}

// A colour table of 256 entries must fit the proxy texture, or the palette path is useless.
uint8_t ProbePalettedTexture() {
  std::printf("have pal try\n");
  try {
    LoadPaletteFunctions(kGLLoadMandatory);
  } catch (const Exception&) {
    return 0;
  }
  std::printf("have pal\n");
  // Zero is what remains if the query writes nothing, so that counts as a failed probe. The proxy
  // call tests the size without storing a table.
  GLint width = 0;
  GLFunctionTable.glColorTableEXT(kGlProxyTexture2D, kGlRgba, 256, kGlBgra, kGlUnsignedByte,
                                  nullptr);
  GLFunctionTable.glGetColorTableParameterivEXT(kGlProxyTexture2D, kGlColorTableWidth, &width);
  return width == 256;
}

uint8_t LoadSecondaryColor() {
  try {
    LoadSecondaryColorFunctions(kGLLoadMandatory);
  } catch (const Exception&) {
    return 0;
  }
  return 1;
}

void DetectExtensions() {
  GLVersionMajor = GLVersionMinor = 0;
  // A string such as "4.6.0" gives 4 and 6; with no leading number both stay 0. The version must
  // be settled before the blend-square test reads it.
  if (std::sscanf(GLText(kGlVersion), "%d.%d", &GLVersionMajor, &GLVersionMinor) != 2)
    GLVersionMinor = 0;
  const char* extensions = GLText(kGlExtensions);
  GLExtensionSet found;
  found.blendSquare = BlendSquareAvailable(extensions);
  found.palettedTexture =
      static_cast<uint8_t>(HasGLExtension(extensions, "GL_EXT_paletted_texture"));
  found.secondaryColor = static_cast<uint8_t>(HasGLExtension(extensions, "GL_EXT_secondary_color"));
  if (found.palettedTexture) found.palettedTexture = ProbePalettedTexture();
  if (found.secondaryColor) found.secondaryColor = LoadSecondaryColor();
  GLExtensionsFound = found;
  GLExtensionFlags = found;
}

}  // namespace

void* LookupGLFunction(const char* name) {
  void* function = MiniGLProcAddress(name);
  if (function == nullptr) RaiseError("%s", name);
  return function;
}

void LoadGLFunctions(int32_t mode) {
  LoadCoreFunctions(mode);
  if (mode == kGLLoadMandatory) {
    DetectExtensions();
    return;
  }
  if (mode != kGLLoadReset && mode != kGLLoadFillGaps) return;
  for (GLExtensionSet* flags : {&GLExtensionsFound, &GLExtensionFlags}) {
    flags->palettedTexture = 0;
    flags->secondaryColor = 0;
  }
}

int32_t HasGLExtension(const char* extensions, const char* name) {
  if (extensions == nullptr || name == nullptr || !HasWord(extensions, name)) return 0;
  return Vetoed(name) ? 0 : 1;
}

int32_t CheckGLErrors(const char* sourcePath, int32_t line) {
  // GL keeps one flag per error kind; the bound only guards against a broken driver.
  constexpr int kMaxDrained = 64;
  int32_t pending = 0;
  // Before any load the pointer is null and the answer is 0; the no-op returns 0 at once, with the
  // same answer.
  for (int n = 0; n < kMaxDrained && GLFunctionTable.glGetError != nullptr &&
                  GLFunctionTable.glGetError() != 0;
       ++n)
    pending = 1;
  return pending;
}
