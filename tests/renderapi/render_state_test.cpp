/*
 * Tests the render state cache against the two renderers behind it. On the GL path InstallRecorder
 * puts logging lambdas into GLFunctionTable, so a test changes states and compares the text in
 * calls with what should have been sent. On the software path the same setters must leave that log
 * empty and act on Raster or the software blend code instead. RenderStates, GLFunctionTable and
 * the renderer choice are globals, so both fixtures set the renderer and reinstall the recorder
 * before a test.
 */
#include "renderapi/render_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/soft_raster_state.h"

namespace {

// Every GL call the cache makes, as text.
std::vector<std::string> calls;

// Upper-case and without a prefix, so 0x207 appears as 207 in the expected strings.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Gives text such as "glBlendFunc(302,303)". The arguments are widened to uint32_t, so a GLboolean
// is logged as 0 or 1.
void Record(const char* name, std::initializer_list<uint32_t> args) {
  std::string line = std::string(name) + "(";
  bool first = true;
  for (uint32_t a : args) {
    line += (first ? "" : ",") + Hex(a);
    first = false;
  }
  calls.push_back(line + ")");
}

std::vector<std::string> appliedTextures;

void InstallRecorder() {
  RenderStates = RenderStateCache{};
  calls.clear();
  // Must come before the assignments below, because the reset turns the core entries into no-ops
  // and would wipe out the recorders. Calls that are not recorded then do nothing.
  LoadGLFunctions(kGLLoadReset);
  GLFunctionTable.glDepthFunc = [](GLenum f) { Record("glDepthFunc", {f}); };
  GLFunctionTable.glDepthMask = [](GLboolean on) { Record("glDepthMask", {on}); };
  GLFunctionTable.glEnable = [](GLenum cap) { Record("glEnable", {cap}); };
  GLFunctionTable.glDisable = [](GLenum cap) { Record("glDisable", {cap}); };
  GLFunctionTable.glBlendFunc = [](GLenum s, GLenum d) { Record("glBlendFunc", {s, d}); };
  GLFunctionTable.glTexEnvi = [](GLenum t, GLenum p, GLint v) {
    Record("glTexEnvi", {t, p, static_cast<uint32_t>(v)});
  };
  GLFunctionTable.glShadeModel = [](GLenum m) { Record("glShadeModel", {m}); };
  GLFunctionTable.glPolygonMode = [](GLenum f, GLenum m) { Record("glPolygonMode", {f, m}); };
  // Texture parameters leave the cache through this callback and not through the GL table, so it
  // logs into the same list to keep the order.
  SetTextureParamsApplier(
      [](int32_t bound) { calls.push_back("ApplyTextureParams(" + std::to_string(bound) + ")"); });
}

using Calls = std::vector<std::string>;

class StateCacheGL : public testing::Test {
 protected:
  void SetUp() override {
    SetSoftwareRenderer(0);
    InstallRecorder();
  }
  // Empties the log while handing it over, so a check sees only the calls since the last Take.
  Calls Take() { return std::exchange(calls, {}); }
};

TEST_F(StateCacheGL, DepthTestSendsOnlyChanges) {
  // Off is sent as the compare function 207, which passes always. The GL depth test itself stays
  // enabled, and GL writes no depth without it.
  SetDepthTest(0);
  EXPECT_EQ(Take(), Calls{"glDepthFunc(207)"});
  SetDepthTest(0);
  EXPECT_EQ(Take(), Calls{});
  SetDepthTest(1);
  EXPECT_EQ(Take(), Calls{"glDepthFunc(203)"});
  // Only stored for now: the test is already on, so the new function first goes out when it is
  // next switched on, as the 201 below.
  SetDepthFunction(0);
  SetDepthFunction(7);  // ignored
  EXPECT_EQ(GetDepthFunction(), kGlLess);
  EXPECT_EQ(Take(), Calls{});
  SetDepthTest(0);
  SetDepthTest(1);
  EXPECT_EQ(Take(), (Calls{"glDepthFunc(207)", "glDepthFunc(201)"}));
}

TEST_F(StateCacheGL, NinePushesEightPops) {
  for (int n = 0; n < 9; ++n) {
    SetDepthTest(n % 2);
    PushDepthTest();
  }
  // Saved: 0 1 0 1 0 1 0 1; the ninth push (0) is ignored. Current is 0.
  Take();
  // The saved row read from its end. The current 0 against a saved 1 makes even the first pop a
  // change.
  std::vector<int> restored;
  for (int n = 0; n < 8; ++n) {
    PopDepthTest();
    restored.push_back(RenderStates.depthTest);
  }
  EXPECT_EQ(restored, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(Take().size(), 8u);  // every pop changes the value here
  PopDepthTest();                // empty: ignored
  EXPECT_EQ(RenderStates.depthTest, 0);
  EXPECT_EQ(Take(), Calls{});
}

TEST_F(StateCacheGL, DepthWriteStack) {
  // Saves the initial 1. The repeated 0 sends nothing, so the log holds one call for the change
  // and one for the pop.
  PushDepthWrite();
  SetDepthWrite(0);
  SetDepthWrite(0);
  PopDepthWrite();
  EXPECT_EQ(Take(), (Calls{"glDepthMask(0)", "glDepthMask(1)"}));
}

TEST_F(StateCacheGL, BlendModesSendTheirRowEveryTime) {
  const std::string env = "glTexEnvi(2300,2200,2100)";
  // The numbers are the design's: data files and scripts give modes as numbers.
  const struct {
    int32_t mode, number;
    uint8_t blendSquare;
    Calls expected;
  } cases[] = {
      {kBlendOpaque, 0, 0, {env, "glDisable(BE2)"}},
      {kBlendAdditive, 1, 0, {env, "glEnable(BE2)", "glBlendFunc(1,1)"}},
      {kBlendAlpha, 2, 0, {env, "glEnable(BE2)", "glBlendFunc(302,303)"}},
      {kBlendDarken, 3, 0, {env, "glEnable(BE2)", "glBlendFunc(0,301)"}},
      {kBlendScreen, 4, 0, {env, "glEnable(BE2)", "glBlendFunc(1,301)"}},
      {kBlendMultiply, 5, 0, {env, "glEnable(BE2)", "glBlendFunc(306,0)"}},
      {kBlendMultiply, 5, 1, {env, "glEnable(BE2)", "glBlendFunc(300,300)"}},
      {7, 7, 1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.mode, c.number);
    // Set before the mode because the multiply row depends on it: factors 306,0 without the
    // extension and 300,300 with it.
    GLExtensionFlags.blendSquare = c.blendSquare;
    SetBlendMode(c.mode);
    SetBlendMode(c.mode);
    // There is no check for an unchanged mode, so two calls log the row twice. Mode 7 logs nothing
    // but is still stored.
    Calls twice = c.expected;
    twice.insert(twice.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(Take(), twice) << c.mode;
    EXPECT_EQ(GetBlendMode(), c.mode);
  }
}

TEST_F(StateCacheGL, BlendStackRestoresThroughTheSetter) {
  SetBlendMode(kBlendAdditive);
  PushBlendMode();
  SetBlendMode(kBlendOpaque);
  // Drops the setup calls, so what follows comes from the pop alone.
  Take();
  PopBlendMode();
  EXPECT_EQ(Take(), (Calls{"glTexEnvi(2300,2200,2100)", "glEnable(BE2)", "glBlendFunc(1,1)"}));
}

TEST_F(StateCacheGL, TextureModes) {
  // The mode works as two bits: bit 0 switches texturing on, bit 1 picks smooth shading (1D01)
  // over flat (1D00). Mode 2 is therefore smooth and untextured.
  const struct {
    int32_t mode;
    Calls expected;
    int32_t texturingOff;
  } cases[] = {
      {0, {"glShadeModel(1D00)", "glDisable(DE1)"}, 1},
      {1, {"glShadeModel(1D00)", "glEnable(DE1)"}, 0},
      {2, {"glShadeModel(1D01)", "glDisable(DE1)"}, 1},
      {3, {"glShadeModel(1D01)", "glEnable(DE1)"}, 0},
  };
  for (const auto& c : cases) {
    // Any value but -1 will do; it shows that setting a mode makes the cache forget the bound
    // texture.
    RenderStates.boundTexture = 12;
    SetTextureMode(c.mode);
    EXPECT_EQ(Take(), c.expected) << c.mode;
    EXPECT_EQ(RenderStates.texturingOff, c.texturingOff);
    EXPECT_EQ(RenderStates.boundTexture, -1);
  }
  // An unknown mode is remembered but sends nothing.
  SetTextureMode(9);
  EXPECT_EQ(Take(), Calls{});
  EXPECT_EQ(RenderStates.textureMode, 9);
  SetTextureMode(2);
  PushTextureMode();
  SetTextureMode(3);
  Take();
  PopTextureMode();
  EXPECT_EQ(Take(), (Calls{"glShadeModel(1D01)", "glDisable(DE1)"}));
}

TEST_F(StateCacheGL, WireframeAndItsStack) {
  // The second call changes nothing and is not logged. The log then shows lines (1B01), fill
  // (1B02) and lines again from the pop.
  SetWireframe(1);
  SetWireframe(1);
  PushWireframe();
  SetWireframe(0);
  PopWireframe();
  EXPECT_EQ(Take(), (Calls{"glPolygonMode(408,1B01)", "glPolygonMode(408,1B02)",
                           "glPolygonMode(408,1B01)"}));
}

TEST_F(StateCacheGL, ColourSumFollowsBlendModeAndExtension) {
  GLExtensionFlags.secondaryColor = 1;
  SetBlendMode(kBlendAlpha);
  Take();
  // Under alpha blending the request is remembered but goes out as off; the same request under
  // opaque blending goes out as on.
  SetColorSum(1);
  EXPECT_EQ(RenderStates.effectiveColorSum, 0);
  EXPECT_EQ(GetColorSum(), 1);
  EXPECT_EQ(Take(), Calls{"glDisable(8458)"});
  SetBlendMode(kBlendOpaque);
  Take();
  SetColorSum(1);
  EXPECT_EQ(RenderStates.effectiveColorSum, 1);
  EXPECT_EQ(Take(), Calls{"glEnable(8458)"});
  // Without the extension nothing may be sent, even for a change from 1 to 0.
  GLExtensionFlags.secondaryColor = 0;
  SetColorSum(0);
  EXPECT_EQ(Take(), Calls{});
}

TEST_F(StateCacheGL, TextureFilterChoice) {
  RenderStates.boundTexture = 5;
  // A mipmap filter needs both mipmap and mipmapTextures; with one of them at 0 the choice falls
  // back to plain linear or nearest.
  const struct {
    int32_t bilinear, mipmap, mipmapTextures;
    uint32_t minFilter, magFilter;
  } cases[] = {
      {1, 1, 1, kGlLinearMipmapLinear, kGlLinear},
      {1, 0, 0, kGlLinear, kGlLinear},
      {1, 1, 0, kGlLinear, kGlLinear},
      {0, 1, 1, kGlNearestMipmapNearest, kGlNearest},
      {0, 0, 1, kGlNearest, kGlNearest},
  };
  for (const auto& c : cases) {
    RenderStates.bilinear = c.bilinear;
    RenderStates.mipmap = c.mipmap;
    RenderStates.mipmapTextures = c.mipmapTextures;
    ApplyTextureFilter();
    EXPECT_EQ(RenderStates.minFilter, c.minFilter);
    EXPECT_EQ(RenderStates.magFilter, c.magFilter);
    // The callback runs at each apply, even where two rows in turn give the same filters.
    EXPECT_EQ(Take(), Calls{"ApplyTextureParams(5)"});
  }
  SetTextureWrap(0);
  EXPECT_EQ(GetTextureWrap(), 0);
  EXPECT_EQ(Take(), Calls{"ApplyTextureParams(5)"});
}

TEST_F(StateCacheGL, InitialValues) {
  const RenderStateCache fresh;
  EXPECT_EQ(fresh.depthTest, 1);
  EXPECT_EQ(fresh.depthFunction, kGlLequal);
  EXPECT_EQ(fresh.depthWrite, 1);
  EXPECT_EQ(fresh.textureMode, 3);
  EXPECT_EQ(fresh.boundTexture, -1);
  EXPECT_EQ(fresh.textureWrap, 1);
  EXPECT_EQ(fresh.minFilter, kGlLinear);
  // Read from the global and not from fresh; InstallRecorder has just reset it.
  EXPECT_EQ(RenderStates.blendMode, kBlendOpaque);
}

class StateCacheSoftware : public testing::Test {
 protected:
  void SetUp() override {
    SetSoftwareRenderer(1);
    // The recorder is installed here as well, to prove that no GL call is made.
    InstallRecorder();
  }
};

TEST_F(StateCacheSoftware, DepthSwitchesGoToTheRasteriserEveryTime) {
  SetDepthTest(0);
  EXPECT_EQ(Raster.depthTest, 0);
  Raster.depthTest = 1;  // the rasteriser changed behind the cache's back
  // The cache already holds 0, so a check for changes would skip this call and leave Raster at 1.
  SetDepthTest(0);
  EXPECT_EQ(Raster.depthTest, 0);
  SetDepthWrite(0);
  EXPECT_EQ(Raster.depthWrite, 0);
  PushDepthWrite();
  SetDepthWrite(1);
  PopDepthWrite();
  EXPECT_EQ(Raster.depthWrite, 0);
  PushDepthTest();
  SetDepthTest(1);
  PopDepthTest();
  EXPECT_EQ(Raster.depthTest, 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(StateCacheSoftware, BlendModesGiveSoftwareCodes) {
  // Indexed by blend mode. Alpha and darken share code 1, opaque and multiply share code 0.
  const int32_t codes[kBlendModeCount] = {0, 3, 1, 1, 2, 0};
  for (int32_t mode = kBlendOpaque; mode < kBlendModeCount; ++mode) {
    SetBlendMode(mode);
    EXPECT_EQ(GetSoftwareBlendCode(), codes[mode]) << mode;
  }
  SetBlendMode(kBlendScreen);
  // The unknown mode is stored, but the software code stays at the 2 that screen gave.
  SetBlendMode(7);
  EXPECT_EQ(GetBlendMode(), 7);
  EXPECT_EQ(GetSoftwareBlendCode(), 2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(StateCacheSoftware, GLOnlyStateSendsNothing) {
  // Wireframe belongs to GL alone: neither the value nor its stack may change here.
  SetWireframe(1);
  PushWireframe();
  PopWireframe();
  EXPECT_EQ(RenderStates.wireframe, 0);
  EXPECT_EQ(RenderStates.wireframeStack.count, 0);
  // On the GL path mode 2 sets this to 1, so a 0 afterwards shows that the GL part was skipped.
  RenderStates.texturingOff = 0;
  SetTextureMode(2);
  EXPECT_EQ(RenderStates.textureMode, 2);
  EXPECT_EQ(RenderStates.texturingOff, 0);
  SetTextureWrap(0);
  ApplyTextureFilter();
  GLExtensionFlags.secondaryColor = 1;
  SetColorSum(1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(StateCacheSoftware, TintBuildsTheRampInTheScreenPacking) {
  // The masks come first because the ramp entries are packed with them.
  SetRasterChannelMasks(0xF800, 0x07E0, 0x001F);
  SetSoftwareTint(1.0f, 0.5f, 0.0f);
  // Red keeps 5 bits and green 6, so 255 >> 3 and 127 >> 2 both give 31; for entry 7, 127 >> 3 and
  // 63 >> 2 both give 15.
  EXPECT_EQ(Raster.ramp.entries[15], (31u << 11) | (31u << 5));  // 255, 127, 0
  EXPECT_EQ(Raster.ramp.entries[0], 0u);
  EXPECT_EQ(Raster.ramp.entries[7], (15u << 11) | (15u << 5));  // 127, 63, 0
}

TEST(StateCache, DepthLookup) {
  std::vector<uint16_t> table(65536);
  // Entry i is i / 65536 of the way between the two bounds, times 32000 and cut to a whole number:
  // 65535 gives 31999.5 and so 31999.
  BuildDepthLookup(table.data(), 0.0f, 1.0f);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[32768], 16000);
  EXPECT_EQ(table[65535], 31999);
  BuildDepthLookup(table.data(), 1.0f, 4.0f);
  EXPECT_EQ(table[0], 32000);
  EXPECT_EQ(table[65535], 65535);  // 3.99 x 32000 is past 16 bits: held at the far end
}

TEST(StateCache, SecondPassAndDepthBias) {
  SetSecondPassMode(1);
  // 0.25 is exact in binary, so the value read back can be compared with plain equality.
  SetDepthBias(0.25f);
  EXPECT_EQ(GetSecondPassMode(), 1);
  EXPECT_EQ(GetDepthBias(), 0.25f);
}

}  // namespace
