/*
 * Tests the loader that fills GLFunctionTable by looking up driver functions by name. Resolve
 * plays the driver: it logs each name, refuses the ones in missing and hands out callable fakes
 * where the loader needs an answer. A test sets the globals, runs Load or LoadGLFunctions, then
 * reads the table, the extension flags and the log. These globals are shared by all the tests, so
 * SetUp puts the table, the flags and most of the fake driver's values back first.
 */
#include "renderapi/render_amiga/gl_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "platform/minigl_procs.h"

namespace {

// The injected MiniGL: every name resolves to a dummy unless it is missing; the few functions the
// loader calls itself are fakes driven by these values.
std::vector<std::string> requested;
std::set<std::string> missing;
std::string versionText = "1.3";
std::string extensionText;
// Not reset by SetUp, like getErrorCalls: a test that counts errors sets both itself.
int pendingErrors = 0;
int getErrorCalls = 0;
GLint colourTableWidth = 256;

// Serves as a recognisable address: a table entry equal to &Dummy was loaded, as opposed to null
// or a no-op.
void Dummy() {}

// Any name other than kGlVersion gets the extension text. The pointer aims into the global string,
// so it holds only until that string is assigned again.
const GLubyte* FakeGetString(GLenum name) {
  const std::string& text = name == kGlVersion ? versionText : extensionText;
  return reinterpret_cast<const GLubyte*>(text.c_str());
}

const GLubyte* NullGetString(GLenum) { return nullptr; }

// With pendingErrors at 3 the calls give 0x500 three times and then 0; the comma expression counts
// down and yields the code.
GLenum FakeGetError() {
  ++getErrorCalls;
  return pendingErrors > 0 ? (--pendingErrors, 0x0500u) : 0u;
}

void FakeColorTable(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*) {}
void FakeColorTableParameter(GLenum, GLenum, GLint* value) { *value = colourTableWidth; }

// The name is logged before the check against missing, so requested also holds the refused names.
void* Resolve(const char* name) {
  requested.emplace_back(name);
  if (missing.count(name)) return nullptr;
  if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&FakeGetString);
  if (std::strcmp(name, "glGetError") == 0) return reinterpret_cast<void*>(&FakeGetError);
  if (std::strcmp(name, "glColorTableEXT") == 0) return reinterpret_cast<void*>(&FakeColorTable);
  if (std::strcmp(name, "glGetColorTableParameterivEXT") == 0)
    return reinterpret_cast<void*>(&FakeColorTableParameter);
  return reinterpret_cast<void*>(&Dummy);
}

class GLLoader : public testing::Test {
 protected:
  void SetUp() override {
    requested.clear();
    missing.clear();
    colourTableWidth = 256;
    // Null entries let a test tell "never loaded" from "no-op" and from &Dummy.
    GLFunctionTable = GLFunctionPointers{};
    GLExtensionFlags = GLExtensionsFound = GLExtensionSet{};
    SetMiniGLProcResolver(&Resolve);
  }
  void TearDown() override { SetMiniGLProcResolver(nullptr); }
  // The strings go in first because the loader reads them through FakeGetString while it runs.
  void Load(const std::string& version, const std::string& extensions) {
    versionText = version;
    extensionText = extensions;
    LoadGLFunctions(kGLLoadMandatory);
  }
};

// GLNoOp is instantiated per pointer type, so the type of the table entry picks the no-op to
// compare with.
template <typename Fn>
bool IsNoOp(Fn pointer) {
  return pointer == GLNoOp<Fn>;
}

TEST_F(GLLoader, MandatoryLoadAsksForTheCoreFunctionsInOrder) {
  Load("4.5 (Compatibility Profile) Mesa 22.3.6", "GL_ARB_multitexture");
  // The extension text names neither secondary colour nor paletted texture, so the log holds the
  // core names alone.
  ASSERT_EQ(requested.size(), 83u);
  EXPECT_EQ(requested.front(), "glAlphaFunc");
  EXPECT_EQ(requested[31], "glDrawRangeElements");
  EXPECT_EQ(requested.back(), "glViewport");
  EXPECT_EQ(reinterpret_cast<void*>(GLFunctionTable.glBegin), reinterpret_cast<void*>(&Dummy));
  // Only the leading "4.5" counts; the "22.3.6" later in the text must not be taken for the
  // version.
  EXPECT_EQ(GLVersionMajor, 4);
  EXPECT_EQ(GLVersionMinor, 5);
  EXPECT_EQ(GLFunctionTable.glSecondaryColor3fEXT, nullptr);
}

TEST_F(GLLoader, MissingCoreFunctionIsFatalWithItsName) {
  missing = {"glTexEnvi"};
  // Emptied so that the name found below can only come from this load.
  ClearErrorText();
  EXPECT_THROW(Load("1.3", ""), Exception);
  EXPECT_NE(std::strstr(KernelErrorText, "glTexEnvi"), nullptr);
}

TEST_F(GLLoader, ExtensionsMatchWholeWordsOnly) {
  // The first word merely begins with GL_EXT_paletted_texture, so that flag has to stay 0.
  Load("1.2", "GL_EXT_paletted_texture_x GL_EXT_secondary_color GL_ARB_x");
  EXPECT_EQ(GLExtensionFlags.palettedTexture, 0);
  EXPECT_EQ(GLExtensionFlags.secondaryColor, 1);
  EXPECT_NE(GLFunctionTable.glSecondaryColorPointerEXT, nullptr);
  EXPECT_EQ(requested.back(), "glSecondaryColorPointerEXT");

  // A plain substring search would accept "xGL_A" and "GL_AB". "GL_AB GL_A" also needs the search
  // to go on after a near miss.
  const struct {
    const char* text;
    int32_t found;
  } cases[] = {{"GL_A", 1},  {"x GL_A", 1}, {"GL_A y", 1},         {"GL_AB GL_A", 1},  {"xGL_A", 0},
               {"GL_AB", 0}, {"", 0},       {"GL_A_ GL_AGL_A", 0}, {"GL_AB x GL_A", 1}};
  for (const auto& c : cases) EXPECT_EQ(HasGLExtension(c.text, "GL_A"), c.found) << c.text;
  EXPECT_EQ(HasGLExtension(nullptr, "GL_A"), 0);
}

TEST_F(GLLoader, EnvironmentVetoesAnExtension) {
  setenv("GL_EXT_secondary_color", "false", 1);
  Load("1.2", "GL_EXT_secondary_color");
  EXPECT_EQ(GLExtensionFlags.secondaryColor, 0);
  setenv("GL_EXT_secondary_color", "0", 1);
  EXPECT_EQ(HasGLExtension("GL_EXT_secondary_color", "GL_EXT_secondary_color"), 0);
  setenv("GL_EXT_secondary_color", "1", 1);
  EXPECT_EQ(HasGLExtension("GL_EXT_secondary_color", "GL_EXT_secondary_color"), 1);
  // The environment outlasts the test, so the variable is removed.
  unsetenv("GL_EXT_secondary_color");
}

TEST_F(GLLoader, BlendSquareByNameOrVersion) {
  // Both version numbers count: 2.1 passes although its minor number is below the 4 of 1.4, and
  // 1.3 needs the extension name.
  const struct {
    const char* version;
    const char* extensions;
    uint8_t blendSquare;
  } cases[] = {
      {"1.3", "", 0},
      {"1.4", "", 1},
      {"1.3", "GL_NV_blend_square", 1},
      {"2.1 Mesa", "", 1},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", "GL_EXT_secondary_color", 1},
      {"garbage", "", 0},
  };
  for (const auto& c : cases) {
    Load(c.version, c.extensions);
    EXPECT_EQ(GLExtensionFlags.blendSquare, c.blendSquare) << c.version;
  }
  // The veto beats the version too: 4.5 alone would give 1.
  setenv("GL_NV_blend_square", "false", 1);
  Load("4.5", "GL_NV_blend_square");
  EXPECT_EQ(GLExtensionFlags.blendSquare, 0);
  // Left at "false", the variable would switch blendSquare off in later tests of the same process.
  unsetenv("GL_NV_blend_square");
}

TEST_F(GLLoader, PalettedTextureIsProbed) {
  testing::internal::CaptureStdout();
  Load("1.2", "GL_EXT_paletted_texture");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "have pal try\nhave pal\n");
  EXPECT_EQ(GLExtensionFlags.palettedTexture, 1);

  // The probe expects a table of 256 entries; a driver that reports 128 loses both the flag and
  // the found mark.
  colourTableWidth = 128;
  Load("1.2", "GL_EXT_paletted_texture");
  EXPECT_EQ(GLExtensionFlags.palettedTexture, 0);
  EXPECT_EQ(GLExtensionsFound.palettedTexture, 0);
}

TEST_F(GLLoader, MissingExtensionFunctionSwitchesTheExtensionOff) {
  // Unlike a missing core function, this throws nothing. The paletted probe prints its first line
  // but not its second.
  missing = {"glGetColorTableParameterivEXT", "glSecondaryColor3ubEXT"};
  testing::internal::CaptureStdout();
  Load("1.2", "GL_EXT_paletted_texture GL_EXT_secondary_color");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "have pal try\n");
  EXPECT_EQ(GLExtensionFlags.palettedTexture, 0);
  EXPECT_EQ(GLExtensionFlags.secondaryColor, 0);
  EXPECT_NE(std::strstr(KernelErrorText, "glSecondaryColor3ubEXT"), nullptr);
}

TEST_F(GLLoader, NullStringsFromTheDriverAreEmpty) {
  SetMiniGLProcResolver([](const char* name) -> void* {
    if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&NullGetString);
    return reinterpret_cast<void*>(&Dummy);
  });
  LoadGLFunctions(kGLLoadMandatory);
  EXPECT_EQ(GLVersionMajor, 0);
  EXPECT_EQ(GLExtensionFlags.secondaryColor, 0);
}

TEST_F(GLLoader, ResetsFillGapsAndClearExtensionFlags) {
  // Before any load every pointer is null; filling the gaps gives no-ops.
  LoadGLFunctions(kGLLoadFillGaps);
  EXPECT_TRUE(IsNoOp(GLFunctionTable.glBegin));
  EXPECT_TRUE(IsNoOp(GLFunctionTable.glGetError));
  EXPECT_EQ(GLFunctionTable.glSecondaryColor3fEXT, nullptr);

  Load("1.4", "GL_EXT_secondary_color GL_EXT_paletted_texture");
  // Kept to show that the reset below clears the extension flags but leaves these pointers as
  // loaded.
  auto secondary = GLFunctionTable.glSecondaryColor3fEXT;
  auto table = GLFunctionTable.glColorTableEXT;
  LoadGLFunctions(kGLLoadFillGaps);
  EXPECT_EQ(reinterpret_cast<void*>(GLFunctionTable.glBegin), reinterpret_cast<void*>(&Dummy));
  EXPECT_EQ(GLExtensionFlags.secondaryColor, 0);

  Load("1.4", "GL_EXT_secondary_color GL_EXT_paletted_texture");
  LoadGLFunctions(kGLLoadReset);
  EXPECT_TRUE(IsNoOp(GLFunctionTable.glBegin));
  EXPECT_TRUE(IsNoOp(GLFunctionTable.glViewport));
  EXPECT_TRUE(IsNoOp(GLFunctionTable.glGetString));
  EXPECT_EQ(GLFunctionTable.glSecondaryColor3fEXT, secondary);
  EXPECT_EQ(GLFunctionTable.glColorTableEXT, table);
  EXPECT_EQ(GLExtensionFlags.secondaryColor, 0);
  EXPECT_EQ(GLExtensionFlags.palettedTexture, 0);
  EXPECT_EQ(GLExtensionsFound.secondaryColor, 0);
  EXPECT_EQ(GLExtensionFlags.blendSquare, 1);  // kept
}

TEST_F(GLLoader, NoOpsAreHarmless) {
  LoadGLFunctions(kGLLoadReset);
  // The 0 from this no-op is also what lets CheckGLErrors stop at once below.
  EXPECT_EQ(GLFunctionTable.glGetError(), 0u);
  EXPECT_EQ(GLFunctionTable.glGetString(kGlVersion), nullptr);
  GLFunctionTable.glBegin(4);
  EXPECT_EQ(CheckGLErrors("renderapi/render_amiga", __LINE__), 0);
}

TEST_F(GLLoader, CheckGLErrorsDrainsTheQueue) {
  Load("1.4", "");
  // Three errors and the closing 0 make four calls. The result is 1, a flag and not a count.
  pendingErrors = 3;
  getErrorCalls = 0;
  EXPECT_EQ(CheckGLErrors("renderapi/render_amiga", __LINE__), 1);
  EXPECT_EQ(getErrorCalls, 4);
  EXPECT_EQ(CheckGLErrors("renderapi/render_amiga", __LINE__), 0);
}

}  // namespace
