// Animated textures: the list file, frame choice and colours, and the quad batch's bookkeeping.
#include "main/bitmapengine/animated_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Ends each line with CRLF, the last one too, so an empty string becomes a bare CRLF (the empty
// line that ends a list), while an empty vector gives an entry of no bytes at all.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Runs each test with the software renderer as the starting state; a test of the GL path switches
// over before it creates its textures.
class AnimatedTextureTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    SetSoftwareRenderer(1);
    SetScreenColourShifts();
  }
  void TearDown() override {
    // The open data file was written into the test's own directory, so it is closed before the
    // base class tears that down.
    CommonDataFile.Close();
    InTempDirTest::TearDown();
  }
  // Textures "fx\a.3df" ... "fx\c.3df" and "top.3df" beside the lists.
  void UseData(std::vector<DataFileFixtureEntry> lists) {
    // One picture serves all four names: the tests tell textures apart by slot and use count, not
    // by their pixels.
    std::string texture = TdfBytes(TdfPattern("p8", 1, 1));
    for (const char* name : {"fx\\a.3df", "fx\\b.3df", "fx\\c.3df", "top.3df"})
      lists.push_back({name, texture});
    WriteFixtureFile("common.dat", DataFileImage(lists));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
  }
  // -99 stands for a name the manager does not know, so an unknown texture cannot pass for one
  // whose use count has fallen to 0.
  static int32_t Count(const char* name) {
    const TextureNode* node = TxtMan::Find(name);
    return node != nullptr ? node->useCount : -99;
  }
  // -99 also differs from the -1 that a frame stores for a missing texture, so an expected texture
  // that never loaded fails the comparison.
  static int32_t Slot(const char* name) {
    const TextureNode* node = TxtMan::Find(name);
    return node != nullptr ? node->slot : -99;
  }
};

}  // namespace

TEST_F(AnimatedTextureTest, ListFilesGiveFramesInTheirFolderAndTheLastModeLine) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<const char*> frames;  // texture names, null for a frame that did not load
    int32_t mode;
  };
  // "x [alpha] y" shows that a mode mark is found anywhere in its line and that such a line adds
  // no frame: that case has four lines and expects two frames.
  const Case cases[] = {
      {"additive",
       {"[add]", "a.3df", "b.3df", "c.3df"},
       {"fx\\a.3df", "fx\\b.3df", "fx\\c.3df"},
       kBlendAdditive},
      {"alpha after names wins",
       {"a.3df", "[add]", "b.3df", "x [alpha] y"},
       {"fx\\a.3df", "fx\\b.3df"},
       kBlendAlpha},
      {"[ala] in software is additive", {"[ala]", "c.3df"}, {"fx\\c.3df"}, kBlendAdditive},
      {"an empty line ends the list",
       {"a.3df", "", "b.3df", "[alpha]"},
       {"fx\\a.3df"},
       kBlendAdditive},
      {"a missing texture is a frame of slot -1",
       {"a.3df", "gone.3df", "b.3df"},
       {"fx\\a.3df", nullptr, "fx\\b.3df"},
       kBlendAdditive},
      {"no lines", {}, {}, kBlendAdditive},
  };
  for (const Case& c : cases) {
    // The reset starts each case with an empty texture manager, so the renderer and the colour
    // shifts have to be set again, and the data file is closed before UseData writes common.dat
    // anew.
    ResetAllSubsystemState();
    SetSoftwareRenderer(1);
    SetScreenColourShifts();
    CommonDataFile.Close();
    UseData({{"fx\\fire.lst", Lines(c.lines)}});
    AnimatedTexture texture;
    texture.Load("fx\\fire.lst");
    // The count is asserted first because the loop below indexes the frames by it.
    ASSERT_EQ(texture.frameCount, int32_t(c.frames.size())) << c.what;
    for (size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(texture.frames[i], c.frames[i] ? Slot(c.frames[i]) : -1) << c.what << " " << i;
    EXPECT_EQ(texture.drawMode, c.mode) << c.what;
    texture.Release();
  }
}

TEST_F(AnimatedTextureTest, ANameWithoutAFolderAndTooManyLinesAreHandled) {
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("top.3df");
  many.push_back("[alpha]");  // still read after the dropped frames
  UseData({{"top.lst", Lines({"top.3df"})}, {"many.lst", Lines(many)}});
  AnimatedTexture top;
  top.Load("top.lst");
  ASSERT_EQ(top.frameCount, 1);
  EXPECT_EQ(top.frames[0], Slot("top.3df"));
  AnimatedTexture big;
  big.Load("many.lst");
  EXPECT_EQ(big.frameCount, kAnimatedTextureFrames);
  EXPECT_EQ(big.drawMode, kBlendAlpha);
  // One use belongs to the small list and one to each frame the big list kept; the names dropped
  // beyond the limit must take none, or Release could not bring the count back to 0.
  EXPECT_EQ(Count("top.3df"), 1 + kAnimatedTextureFrames);
  big.Release();
  top.Release();
  EXPECT_EQ(Count("top.3df"), 0);
  EXPECT_EQ(big.frameCount, 0);
}

TEST_F(AnimatedTextureTest, TheGLPathDefaultsToScreenAndReadsAlaAsAlpha) {
  UseData({{"ala.lst", Lines({"[ala]"})}, {"none.lst", Lines({})}});
  // The renderer is switched before the two textures are constructed, because the constructor
  // already picks the default mode: none.drawMode is checked before any Load.
  SetSoftwareRenderer(0);
  AnimatedTexture ala, none;
  EXPECT_EQ(none.drawMode, kBlendScreen);
  ala.Load("ala.lst");
  none.Load("none.lst");
  EXPECT_EQ(ala.drawMode, kBlendAlpha);
  EXPECT_EQ(none.drawMode, kBlendScreen);
  EXPECT_EQ(none.frameCount, 0);
}

TEST_F(AnimatedTextureTest, AMissingListRaisesAndTheListSharesByName) {
  UseData({{"fx\\fire.lst", Lines({"a.3df"})}});
  AnimatedTexture texture;
  EXPECT_THROW(texture.Load("fx\\smoke.lst"), Exception);
  AnimatedTexture* fire = AnimatedTextureList().Acquire("fx\\fire.lst");
  // The lookup ignores case, so the second Acquire returns the same object with one more use and
  // does not load the frames again; that is why a.3df is still counted once.
  EXPECT_EQ(AnimatedTextureList().Acquire("FX\\Fire.lst"), fire);
  EXPECT_EQ(Count("fx\\a.3df"), 1);
  AnimatedTextureList().Release(fire);
  // Each Acquire needs its own Release; the second one drops the last use and lets go of the frame
  // textures.
  AnimatedTextureList().Release(fire);
  EXPECT_EQ(Count("fx\\a.3df"), 0);
  EXPECT_THROW(AnimatedTextureList().Acquire("missing.lst"), Exception);
  // A failed Acquire must not leave a half-made entry in the list.
  EXPECT_EQ(AnimatedTextureList().Count(), 0);
}

// Without a display a flush only empties the batch, so the count shows when the batch flushed.
TEST(QuadBatch, FrameChoiceColoursAndFlushesOnlyOnAModeChange) {
  SetSoftwareRenderer(1);
  AnimatedTexture texture;
  // The fields are filled by hand, so no texture has to be loaded; the slots are merely numbers to
  // recognise in the queue.
  texture.frameCount = 3;
  texture.frames[0] = 10, texture.frames[1] = 11, texture.frames[2] = 12;
  texture.drawMode = kBlendAdditive;
  // The frame number wraps at the frame count: 7 % 3 = 1, which is slot 11.
  texture.DrawFrame(1, 2, 3, 7, 4.0f, 0.5f, 1, 1, 1);
  // A negative frame number queues nothing, so the count below stays at 1.
  texture.DrawFrame(0, 0, 0, -1, 4.0f, 0.5f, 1, 1, 1);
  ASSERT_EQ(QueuedQuadCount(), 1);
  QueuedQuad quad = QueuedQuadAt(0);
  EXPECT_EQ(quad.textureSlot, 11);
  EXPECT_FLOAT_EQ(quad.centre.z, 3.0f);
  EXPECT_FLOAT_EQ(quad.halfSize, 4.0f);
  // In additive mode the strength is multiplied into the colour (0.5 x 1) and the fourth component
  // stays 1; alpha mode below keeps the colour and puts the strength in the fourth component.
  EXPECT_FLOAT_EQ(quad.colour[0], 0.5f);
  EXPECT_FLOAT_EQ(quad.colour[3], 1.0f);
  texture.DrawFrame(0, 0, 0, 2, 1.0f, 0.5f, 1, 1, 1);
  EXPECT_EQ(QueuedQuadCount(), 2);  // same mode: one batch

  texture.drawMode = kBlendAlpha;
  texture.DrawFrame(0, 0, 0, 0, 1.0f, 0.5f, 1, 0.25f, 1);
  // The mode change drew the two queued quads first, so only the new one is in the batch.
  ASSERT_EQ(QueuedQuadCount(), 1);
  EXPECT_EQ(QuadBatchDrawMode(), 2);
  quad = QueuedQuadAt(0);
  EXPECT_FLOAT_EQ(quad.colour[1], 0.25f);
  EXPECT_FLOAT_EQ(quad.colour[3], 0.5f);
  EXPECT_EQ(quad.textureSlot, 10);

  AnimatedTexture empty;
  // With no frames there is nothing to wrap the frame number into, so the call must return without
  // queueing.
  empty.DrawFrame(0, 0, 0, 0, 1.0f, 1.0f, 1, 1, 1);
  EXPECT_EQ(QueuedQuadCount(), 1);

  // One quad is already queued, and the loop adds capacity - 2 more: 1 + 254 = 255 of 256.
  for (int32_t i = 1; i < kQuadBatchCapacity - 1; ++i) texture.DrawFrame(0, 0, 0, i, 1, 1, 1, 1, 1);
  EXPECT_EQ(QueuedQuadCount(), kQuadBatchCapacity - 1);
  texture.DrawFrame(0, 0, 0, 0, 1, 1, 1, 1, 1);  // the 256th quad draws the batch
  EXPECT_EQ(QueuedQuadCount(), 0);
}

TEST(QuadBatch, DrawingNothingChangesNoRenderState) {
  InitQuadBatch();
  const RenderStateCache before = RenderStates;
  DrawQuadBatch();
  // Comparing the whole cache by bytes catches a change to any state, not just to those a quad
  // batch would be expected to set.
  EXPECT_EQ(memcmp(&before, &RenderStates, sizeof before), 0);
  EXPECT_EQ(QueuedQuadCount(), 0);
}

TEST(QuadBatch, AdvanceCountsToTheCapacity) {
  InitQuadBatch();
  // With a capacity of 256, calls 1 to 255 return 0 and call 256 returns 1; a further call on the
  // full batch returns 1 again without counting past the end.
  for (int32_t i = 1; i < kQuadBatchCapacity; ++i) ASSERT_EQ(AdvanceQuadBatch(), 0) << i;
  EXPECT_EQ(AdvanceQuadBatch(), 1);
  EXPECT_EQ(AdvanceQuadBatch(), 1);
  EXPECT_EQ(QueuedQuadCount(), kQuadBatchCapacity);
  ResetQuadBatch();
  EXPECT_EQ(QueuedQuadCount(), 0);
}

// The fixed projection uses the camera's axes; the perspective camera faces the eye, and an
// eye straight above the quad still gives finite axes.
TEST(QuadBatch, BillboardAxesFaceTheCamera) {
  SceneCamera.perspective = 0;
  SceneCamera.right = {0.0f, 1.0f, 0.0f};
  SceneCamera.up = {0.0f, 0.0f, 1.0f};
  Vec3 right, up;
  BillboardAxes({5, 5, 5}, 2.0f, &right, &up);
  EXPECT_FLOAT_EQ(right.y, 2.0f);
  EXPECT_FLOAT_EQ(up.z, 2.0f);

  InitPipeline(16);
  SetFrustum({0, 0, 800}, -320, 320, -240, 240, 300, -300);
  SceneCamera.perspective = 1;
  for (const Vec3& centre : {Vec3{0, 0, -500}, Vec3{30, -40, -200}, Vec3{0, 0, 900}}) {
    // The identity transform makes model space equal world space, so modelEye can be compared
    // directly with the centre.
    SetModelTransform(IdentityMat3, ZeroVec3, 0);
    BillboardAxes(centre, 3.0f, &right, &up);
    Vec3 d = {Pipeline.modelEye.x - centre.x, Pipeline.modelEye.y - centre.y,
              Pipeline.modelEye.z - centre.z};
    float rl = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
    float ul = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    EXPECT_NEAR(rl, 3.0f, 1e-4f);
    EXPECT_NEAR(ul, 3.0f, 1e-4f);
    // The dot product grows with the distance to the eye, so its tolerance is wider than the one
    // for the lengths.
    EXPECT_NEAR(right.x * d.x + right.y * d.y + right.z * d.z, 0.0f, 1e-2f);
    EXPECT_NEAR(up.x * d.x + up.y * d.y + up.z * d.z, 0.0f, 1e-2f);
  }
  ShutdownPipeline();
}
