// The software texture table "1.spt": words, sorting, the 300-entry limit and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/software_texture_table.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks the software texture table through its loader and lookup. Each test packs a text into a
// fresh common.dat, loads the table from it, then reads SoftwareTextures directly or asks for a
// name through Find. The table and CommonDataFile are globals shared by the tests, so the data
// file is closed around each use.
constexpr char kPath[] = "gfx_3d\\textures\\1.spt";

class SoftwareTextureTableTest : public InTempDirTest {
 protected:
  // The data file is closed first, so common.dat is no longer held open when the base fixture
  // tears down.
  void TearDown() override {
    CommonDataFile.Close();
    InTempDirTest::TearDown();
  }
  // Loads the text as "1.spt" of a fresh common data file.
  void Load(const std::string& text) {
    // A test may call Load twice, so the previous common.dat is closed before it is overwritten.
    CommonDataFile.Close();
    WriteFixtureFile("common.dat", DataFileImage({{kPath, text}}));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
    LoadSoftwareTextureTable(kPath);
  }
  static const char* Find(const char* name) {
    return LookupSoftwareTexture(SoftwareTextures, name);
  }
};

}  // namespace

TEST_F(SoftwareTextureTableTest, LinesOfTwoWordsAreHeldUpperCaseAndSorted) {
  Load("tree.3df m_leaf\r\n\r\n   \t \nfence.3df K_x\nrock.3df\nwall.3df s_wall extra\n\n");
  ASSERT_EQ(SoftwareTextures.count, 3);  // blank lines and a lone word are no entries
  EXPECT_STREQ(SoftwareTextures.sorted[0]->name, "FENCE.3DF");
  EXPECT_STREQ(SoftwareTextures.sorted[1]->name, "TREE.3DF");
  EXPECT_STREQ(SoftwareTextures.sorted[2]->name, "WALL.3DF");
  // Lookup ignores case but needs the whole name: "tree" does not find "TREE.3DF".
  struct Case {
    const char* name;
    const char* value;  // null: absent
  } cases[] = {{"Tree.3df", "M_LEAF"}, {"FENCE.3DF", "K_X"}, {"wall.3df", "S_WALL"},
               {"rock.3df", nullptr},  {"tree", nullptr},    {"", nullptr}};
  for (const Case& c : cases) {
    const char* value = Find(c.name);
    if (c.value == nullptr)
      EXPECT_EQ(value, nullptr) << c.name;
    else
      EXPECT_STREQ(value, c.value) << c.name;
  }
}

TEST_F(SoftwareTextureTableTest, KeepsTheFirst300EntriesInFileOrder) {
  std::string text;
  char line[40];
  // Names are written in descending order, so the 300 lines kept are t349 down to t050. This tells
  // the limit, which goes by file order, from the sorting, which then puts T050 first.
  for (int i = 349; i >= 0; --i) {
    snprintf(line, sizeof line, "t%03d.3df v%03d\n", i, i);
    text += line;
  }
  Load(text);
  EXPECT_EQ(SoftwareTextures.count, 300);
  EXPECT_EQ(Find("t049.3df"), nullptr);
  EXPECT_STREQ(Find("t050.3df"), "V050");
  EXPECT_STREQ(Find("t349.3df"), "V349");
  EXPECT_STREQ(SoftwareTextures.sorted[0]->name, "T050.3DF");
}

TEST_F(SoftwareTextureTableTest, LongWordsAreCutNeverSpilledIntoTheValue) {
  std::string longName(80, 'n');
  std::string longValue = "M_" + std::string(34, 'v');  // the line stays within 119
  Load(longName + " " + longValue + "\nshort " + std::string(200, ' ') + "K_LOST\n");
  ASSERT_EQ(SoftwareTextures.count, 1);  // the second line's value lies past 119 characters
  // A word keeps 31 characters; the 80-character name is still found because the lookup matches on
  // the cut form.
  EXPECT_EQ(std::string(SoftwareTextures.entries[0].name), std::string(31, 'N'));
  EXPECT_EQ(std::string(SoftwareTextures.entries[0].value), "M_" + std::string(29, 'V'));
  EXPECT_STREQ(Find(longName.c_str()), ("M_" + std::string(29, 'V')).c_str());
  EXPECT_EQ(Find("short"), nullptr);
}

TEST_F(SoftwareTextureTableTest, DamagedOrMissingFilesGiveNoStrayEntries) {
  std::string noise;
  uint32_t state = 7;
  for (int i = 0; i < 20000; ++i) {
    // The fixed seed and wrapping unsigned arithmetic give the same noise bytes on every run.
    state = state * 1664525u + 1013904223u;
    noise += char(state >> 24);
  }
  Load(noise);
  EXPECT_LE(SoftwareTextures.count, 300);
  for (int32_t i = 0; i < SoftwareTextures.count; ++i) {
    EXPECT_LT(strlen(SoftwareTextures.entries[i].name), 32u);
    EXPECT_LT(strlen(SoftwareTextures.entries[i].value), 32u);
  }
  // One valid entry is loaded first, so the zero count below shows that a missing file empties the
  // table.
  Load("a.3df M_A\n");
  ASSERT_EQ(SoftwareTextures.count, 1);
  LoadSoftwareTextureTable("gfx_3d\\textures\\absent.spt");
  EXPECT_EQ(SoftwareTextures.count, 0);
  EXPECT_EQ(Find("a.3df"), nullptr);
}
