/*
 * Fills the GL function table with stubs that append their name and arguments to one shared log,
 * RecordedGL, instead of drawing. InstallGLRecorder has to run first: it empties the log, switches
 * the software renderer off and fills the slots. The code under test then adds to the log,
 * RecordedNames and RecordedCalls copy entries out of it in call order, and RemoveGLRecorder
 * reloads the table without clearing the log.
 */
#include "tests/renderapi/gl_call_recorder.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/minigl_procs.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/renderer_switch.h"

std::vector<RecordedGLCall> RecordedGL;

namespace {

// These ids index kRecordedNames, so both must expand the same macro lists in the same order.
enum RecordedFunction {
#define QUARNEL_RECORDED_ID(ret, name, params) kRecorded_##name,
  QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_RECORDED_ID)
      QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_RECORDED_ID)
          QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_RECORDED_ID)
#undef QUARNEL_RECORDED_ID
};

const char* const kRecordedNames[] = {
#define QUARNEL_RECORDED_NAME(ret, name, params) #name,
    QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_RECORDED_NAME)
        QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_RECORDED_NAME)
            QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_RECORDED_NAME)
#undef QUARNEL_RECORDED_NAME
};

uint32_t nextTextureName = 1;

template <typename T>
void AddArgument(RecordedGLCall& call, T value) {
  if constexpr (std::is_pointer_v<T>) {
    // The 0 holds the pointer's place, so args[i] stays the i-th parameter even when a pointer
    // comes before it.
    call.args.push_back(0);
    call.pointers.push_back(value);
  } else {
    call.args.push_back(double(value));
  }
}

template <typename Function>
struct Recording;
// Deduces the signature from the slot's own pointer type, so a stub always fits its slot. The id
// is a template parameter because a plain function pointer cannot carry the name at run time.
template <typename Result, typename... Args>
struct Recording<Result (*)(Args...)> {
  template <int kId>
  static Result Call(Args... args) {
    RecordedGLCall call{kRecordedNames[kId], {}, {}};
    (AddArgument(call, args), ...);
    RecordedGL.push_back(call);
    // Zero or null for a function with a result, and also valid when Result is void.
    return Result();
  }
};

void DrawArrays(GLenum mode, GLint first, GLsizei count) {
  RecordedGL.push_back({"glDrawArrays", {double(mode), double(first), double(count)}, {}});
}
void LineWidth(GLfloat width) { RecordedGL.push_back({"glLineWidth", {double(width)}, {}}); }

void* ResolveRecorded(const char* name) {
  if (strcmp(name, "glDrawArrays") == 0) return reinterpret_cast<void*>(&DrawArrays);
  if (strcmp(name, "glLineWidth") == 0) return reinterpret_cast<void*>(&LineWidth);
  return nullptr;
}

}  // namespace

void InstallGLRecorder(bool secondaryColour) {
  RecordedGL.clear();
  nextTextureName = 1;
  SetSoftwareRenderer(0);
  GLFunctionPointers& f = GLFunctionTable;
#define QUARNEL_INSTALL_RECORDER(ret, name, params) \
  f.name = &Recording<decltype(f.name)>::template Call<kRecorded_##name>;
  QUARNEL_GL_CORE_FUNCTIONS(QUARNEL_INSTALL_RECORDER)
  QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_INSTALL_RECORDER)
  QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_INSTALL_RECORDER)
#undef QUARNEL_INSTALL_RECORDER
  f.glGenTextures = [](GLsizei n, GLuint* names) {
    // The generic stub would leave the caller's array unwritten. After a fresh install, n = 2
    // writes 1 and 2; the log keeps only the array's address.
    for (GLsizei i = 0; i < n; ++i) names[i] = nextTextureName++;
    RecordedGL.push_back({"glGenTextures", {double(n)}, {names}});
  };
  GLExtensionFlags = {};
  GLExtensionFlags.secondaryColor = secondaryColour ? 1 : 0;
  SetMiniGLProcResolver(ResolveRecorded);
}

void RemoveGLRecorder() {
  LoadGLFunctions(0);
#define QUARNEL_CLEAR_EXTENSION(ret, name, params) GLFunctionTable.name = nullptr;
  QUARNEL_GL_SECONDARY_COLOR_FUNCTIONS(QUARNEL_CLEAR_EXTENSION)
  QUARNEL_GL_PALETTE_FUNCTIONS(QUARNEL_CLEAR_EXTENSION)
#undef QUARNEL_CLEAR_EXTENSION
  GLExtensionFlags = {};
  SetMiniGLProcResolver(nullptr);
}

std::vector<std::string> RecordedNames(const std::vector<std::string>& filter) {
  std::vector<std::string> names;
  for (const RecordedGLCall& call : RecordedGL)
    if (filter.empty() || std::find(filter.begin(), filter.end(), call.name) != filter.end())
      names.push_back(call.name);
  return names;
}

std::vector<RecordedGLCall> RecordedCalls(const std::string& name) {
  std::vector<RecordedGLCall> calls;
  for (const RecordedGLCall& call : RecordedGL)
    if (call.name == name) calls.push_back(call);
  return calls;
}
