// The texture manager: sharing by name with use counts, the cleanup sweep, the 512 slots and
// textures that cannot be loaded.
#include "main/bitmapengine/texture_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/texture_slots.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class TextureManagerTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    UseFiles(8);
  }
  void TearDown() override {
    CommonDataFile.Close();
    InTempDirTest::TearDown();
  }
  // "a.3df", "b.3df", ... and "bad.3df", small paletted textures for the software renderer.
  void UseFiles(int count) {
    // All the good names share the same bytes, so tests can tell textures apart only by name and
    // slot. The two truncated copies break at different depths: one while the header is parsed,
    // the other when the stream runs out.
    std::vector<DataFileFixtureEntry> files;
    std::string texture = TdfBytes(TdfPattern("p8", 1, 1));
    for (int i = 0; i < count; ++i) files.push_back({Name(i), texture});
    files.push_back({"bad.3df", texture.substr(0, 30)});  // inside the aspect line
    files.push_back({"cut.3df", texture.substr(0, texture.size() - 600)});  // inside the palette
    // UseFiles runs again in tests that need more names, so the file opened by SetUp is closed
    // before common.dat is rewritten.
    CommonDataFile.Close();
    WriteFixtureFile("common.dat", DataFileImage(files));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
    SetSoftwareRenderer(1);
    SetScreenColourShifts();
  }
  // Gives a distinct name for each index: 0 is "a.3df", 25 is "z.3df", 26 is "t026.3df" and 512 is
  // "t512.3df".
  static std::string Name(int i) {
    if (i < 26) return std::string(1, char('a' + i)) + ".3df";
    char name[16];
    snprintf(name, sizeof name, "t%03d.3df", i);
    return name;
  }
  // A missing node gives -999 because -1 is a count that surplus releases can really produce.
  static int32_t Count(const char* name) {
    const TextureNode* node = TxtMan::Find(name);
    return node != nullptr ? node->useCount : -999;
  }
};

}  // namespace

TEST_F(TextureManagerTest, ANameIsLoadedOnceAndSharedUntilItsCountReachesZero) {
  EXPECT_EQ(TxtMan::AddTexture("a.3df"), 0);
  ASSERT_NE(TextureSlotAt(0), nullptr);
  EXPECT_NE(TextureSlotAt(0)->software.texels, nullptr);  // uploaded at once
  EXPECT_EQ(TxtMan::AddTexture("a.3df"), 0);
  EXPECT_EQ(Count("a.3df"), 2);
  EXPECT_EQ(TexturesInMemory(), 1);
  EXPECT_EQ(FreeTextureSlots(), 511);
  // The other spelling becomes a second texture with its own slot, although the data file finds
  // the same entry for it.
  EXPECT_EQ(TxtMan::AddTexture("A.3DF"), 1);  // names are compared exactly

  // Release takes the slot number and only lowers the count; freeing waits for Cleanup. The count
  // goes from 2 to 1 here, so this sweep must keep the texture.
  TxtMan::Release(0);
  TxtMan::Cleanup();
  EXPECT_EQ(Count("a.3df"), 1);
  ASSERT_NE(TextureSlotAt(0), nullptr);
  TxtMan::Release(0);
  TxtMan::Cleanup();
  EXPECT_EQ(TxtMan::Find("a.3df"), nullptr);
  EXPECT_EQ(TextureSlotAt(0), nullptr);
  EXPECT_NE(TextureSlotAt(1), nullptr);
  // Slot 0 is free again, but "A.3DF" still holds slot 1, hence 511 of 512.
  EXPECT_EQ(FreeTextureSlots(), 511);
}

TEST_F(TextureManagerTest, CleanupFreesExactlyTheCountsOfZeroAndTheirSlotsComeBackLowestFirst) {
  EXPECT_EQ(TxtMan::AddTexture("a.3df"), 0);
  EXPECT_EQ(TxtMan::AddTexture("b.3df"), 1);
  EXPECT_EQ(TxtMan::AddTexture("c.3df"), 2);
  EXPECT_EQ(TxtMan::AddTexture("d.3df"), 3);
  TxtMan::Release(1);
  TxtMan::Release(3);
  TxtMan::Release(2);
  TxtMan::Release(2);   // more releases than adds: below zero, never swept
  TxtMan::Release(77);  // no node holds it
  TxtMan::Release(-1);
  // The counts are now a 1, b 0, c -1 and d 0, so the sweep takes b and d and leaves c in slot 2.
  TxtMan::Cleanup();
  EXPECT_EQ(Count("a.3df"), 1);
  EXPECT_EQ(TxtMan::Find("b.3df"), nullptr);
  EXPECT_EQ(Count("c.3df"), -1);
  EXPECT_EQ(TxtMan::Find("d.3df"), nullptr);
  EXPECT_NE(TextureSlotAt(2), nullptr);
  // With slots 0 and 2 still held, new names fill 1, then 3, and only then 4.
  EXPECT_EQ(TxtMan::AddTexture("e.3df"), 1);
  EXPECT_EQ(TxtMan::AddTexture("f.3df"), 3);
  EXPECT_EQ(TxtMan::AddTexture("g.3df"), 4);
}

TEST_F(TextureManagerTest, The513thNameGetsNoSlotAndNothingIsLogged) {
  // The data file must hold the 513th name too; otherwise the -1 below could come from a missing
  // file and not from full slots.
  UseFiles(513);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(TxtMan::AddTexture(Name(i).c_str()), i);
  EXPECT_EQ(FreeTextureSlots(), 0);
  EXPECT_EQ(TxtMan::AddTexture(Name(512).c_str()), -1);
  EXPECT_EQ(TxtMan::Find(Name(512).c_str()), nullptr);
  EXPECT_EQ(TxtMan::AddTexture(Name(100).c_str()), 100);  // known names still share
  // Running out of slots leaves the error text empty, unlike a texture that fails to load.
  EXPECT_STREQ(KernelErrorText, "");
}

TEST_F(TextureManagerTest, TexturesThatCannotBeLoadedGetNoNodeAndAreTriedAgain) {
  DebugMode = 1;
  struct Case {
    const char* name;
    const char* error;
    // The Polish texts say that the file cannot be accessed and, for cut.3df, that a read went
    // past the end of the stream.
    int32_t code;
  } cases[] = {{"absent.3df", "Brak dostepu do pliku absent.3df\n", 0},
               {"bad.3df", "Assertion failed!\nrenderapi/3df(59) : Wrong file format\n", 1},
               {"cut.3df", "stream \"tex\" : odczyt poza strumieniem\n", 21}};
  for (const Case& c : cases) {
    // The second attempt must report the same error again, which shows that a failed name is not
    // remembered. The text is cleared each time so that an old message cannot pass for a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      ClearErrorText();
      EXPECT_EQ(TxtMan::AddTexture(c.name), -1) << c.name;
      EXPECT_STREQ(KernelErrorText, c.error);
      EXPECT_EQ(KernelErrorCode, c.code) << c.name;
      EXPECT_EQ(TxtMan::Find(c.name), nullptr);
      EXPECT_EQ(TextureSlotAt(0), nullptr);  // nothing half-loaded left in the slot
      EXPECT_EQ(FreeTextureSlots(), 512);
    }
  }
  EXPECT_EQ(TxtMan::AddTexture("a.3df"), 0);
  TxtMan::Cleanup();
  std::string log = ReadWholeFile("game.log");
  // Both attempts log slot 0, so the first failure gave its slot back before the second began.
  EXPECT_NE(log.find("Add texture: 0,absent.3df\nAdd texture: 0,absent.3df\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Add texture: 0,a.3df\nTxtMan - cleanup\n"), std::string::npos) << log;
  DebugMode = 0;
}

TEST_F(TextureManagerTest, ShutdownFreesEveryTextureAndForgetsEveryName) {
  TxtMan::AddTexture("a.3df");
  TxtMan::AddTexture("b.3df");
  // This brings b's count to 2, so Shutdown is shown to free textures whatever their count.
  TxtMan::AddTexture("b.3df");
  TxtMan::Shutdown();
  EXPECT_EQ(TextureSlotAt(0), nullptr);
  EXPECT_EQ(TextureSlotAt(1), nullptr);
  EXPECT_EQ(TxtMan::Find("b.3df"), nullptr);
  EXPECT_EQ(FreeTextureSlots(), 512);
  EXPECT_EQ(TexturesInMemory(), 0);
  // Slot numbering starts over: b had slot 1 before and now gets 0.
  EXPECT_EQ(TxtMan::AddTexture("b.3df"), 0);
}
