/*
 * Checks how scene lights are read from text, loaded by location name and changed from the
 * console, and how dynamic lights come from a registered source. The text is positional: a count
 * line, the light lines, then ambient, directional, shadow light position and shadow intensity,
 * and a line that does not fit its place still uses that place up. ReadLights passes lines
 * straight to ReadSceneLights through a memory stream, while the LoadLights tests go through a
 * file. Results land in the globals SceneLights, ModelLighting and ShadowIntensity, which keep old
 * values between reads, so what ran before matters.
 */
#include "renderapi/scene_lights.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/utility/console/console.h"
#include "renderapi/projected_shadows.h"
#include "tests/main/console_output.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

std::string LightsText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The text is a named local declared before the stream, so the buffer handed to OpenMemory
// outlives the stream that reads it.
void ReadLights(const std::vector<std::string>& lines) {
  std::string text = LightsText(lines);
  DStream stream;
  stream.OpenMemory(text.data(), int32_t(text.size()), 1);
  ReadSceneLights(stream);
}

struct Colour {
  float r, g, b;
};
Colour Ambient() {
  return {ModelLighting.ambient[0], ModelLighting.ambient[1], ModelLighting.ambient[2]};
}
Colour Directional() {
  const float* c = ModelLighting.directionalColour;
  return {c[0], c[1], c[2]};
}

// Non-fatal checks, so a wrong channel still lets the others and the later table cases report; the
// label tells which case failed.
void ExpectColour(const Colour& actual, const Colour& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
}

// Listed in the order the reader expects them after the lights. The tests pick them by index, so
// reordering the array changes which line each test feeds.
const std::string kGlobals[] = {"ambient=0.1,0.2,0.3", "directionalColor=0.4,0.5,0.6",
                                "shadowLight=10,20,30", "shadowIntensity=0.25"};

}  // namespace

TEST(SceneLightsFile, ReadsEveryLineKindInItsPlace) {
  ReadLights({"omniNo=2", "pos: 1,2,3, color: 0.5,0.25,1, range: 40",
              "pos: -4.5,0,7e1, color: 1,1,1, range: 2.5", kGlobals[0], kGlobals[1], kGlobals[2],
              kGlobals[3]});
  ASSERT_EQ(SceneLights.count, 2);
  const OmniLight& first = SceneLights.lights[0];
  EXPECT_FLOAT_EQ(first.worldPosition.y, 2.0f);
  EXPECT_FLOAT_EQ(first.colour[1], 0.25f);
  EXPECT_FLOAT_EQ(first.radius, 40.0f);
  EXPECT_FLOAT_EQ(first.specular, 0.0f);  // the reader leaves it alone
  EXPECT_FLOAT_EQ(SceneLights.lights[1].worldPosition.x, -4.5f);
  EXPECT_FLOAT_EQ(SceneLights.lights[1].worldPosition.z, 70.0f);
  ExpectColour(Ambient(), {0.1f, 0.2f, 0.3f}, "ambient");
  ExpectColour(Directional(), {0.4f, 0.5f, 0.6f}, "directional");
  EXPECT_FLOAT_EQ(SceneLights.shadowLightPosition.z, 30.0f);
  EXPECT_FLOAT_EQ(ShadowIntensity, 0.25f);
}

// Files that stop early, start wrong or hold more than the table: the values of lines not read
// as their place expects stay as they were, and the count never leaves the table.
TEST(SceneLightsFile, ShortWrongAndOversizedFilesKeepWhatTheyDoNotSet) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int32_t count;
    Colour ambient;
    float intensity;
  };
  const Colour start = {0.3f, 0.3f, 0.3f};
  // In the first case shadowIntensity follows ambient directly and so stands in the directional
  // colour's place, which is why the intensity stays 1. The count comes from the first line alone:
  // "omniNo=1" with no light line still gives 1. Ambient is all or nothing, so two values of 0.9
  // leave all three channels at 0.3.
  const Case cases[] = {
      {"no lights, then the globals",
       {"omniNo=0", kGlobals[0], kGlobals[3]},
       0,
       {0.1f, 0.2f, 0.3f},
       1.0f},
      {"only the count", {"omniNo=1"}, 1, start, 1.0f},
      {"empty file", {}, 0, start, 1.0f},
      {"a light line in the ambient's place",
       {"omniNo=0", "pos: 1,2,3, color: 1,1,1, range: 4"},
       0,
       start,
       1.0f},
      // The first line does not read, so the light line stands where ambient is expected.
      {"bad first line",
       {"lights=1", "pos: 1,1,1, color: 1,1,1, range: 1", kGlobals[0]},
       0,
       start,
       1.0f},
      {"keys out of order", {"omniNo=0", kGlobals[1], kGlobals[0]}, 0, start, 1.0f},
      {"two ambient values only", {"omniNo=0", "ambient=0.9,0.9"}, 0, start, 1.0f},
      {"negative count", {"omniNo=-3", kGlobals[0]}, 0, {0.1f, 0.2f, 0.3f}, 1.0f},
  };
  for (const Case& c : cases) {
    // The reader leaves unread values alone, so without a reset the ambient set by one case would
    // show up in the next.
    ResetAllSubsystemState();
    ReadLights(c.lines);
    EXPECT_EQ(SceneLights.count, c.count) << c.what;
    ExpectColour(Ambient(), c.ambient, c.what);
    EXPECT_FLOAT_EQ(ShadowIntensity, c.intensity) << c.what;
  }
}

TEST(SceneLightsFile, CountIsHeldToTheTable) {
  // The file claims 5000 lights but holds exactly as many light lines as the table. The ambient
  // line after them is found only if the reader also stops at the capacity; reading on towards
  // 5000 would take it for a light.
  std::vector<std::string> lines = {"omniNo=5000"};
  for (int32_t i = 0; i < kSceneLightCapacity; ++i)
    lines.push_back("pos: " + std::to_string(i) + ",0,0, color: 1,1,1, range: 1");
  lines.push_back(kGlobals[0]);
  ReadLights(lines);
  EXPECT_EQ(SceneLights.count, kSceneLightCapacity);
  EXPECT_FLOAT_EQ(SceneLights.lights[kSceneLightCapacity - 1].worldPosition.x, 1023.0f);
  ExpectColour(Ambient(), {0.1f, 0.2f, 0.3f}, "the line after the last light");
}

// A record is reused from the previous location: a line read only in part keeps the rest.
TEST(SceneLightsFile, PartlyReadLightKeepsThePreviousOccupant) {
  ReadLights({"omniNo=1", "pos: 1,2,3, color: 0.5,0.5,0.5, range: 9"});
  // The position is stored before "colour:" fails to match "color:". Reading of the line ends
  // there, so the well-formed range of 1 is not taken either and the radius stays 9.
  ReadLights({"omniNo=1", "pos: 7,8,9, colour: 0,0,0, range: 1"});
  const OmniLight& light = SceneLights.lights[0];
  EXPECT_FLOAT_EQ(light.worldPosition.x, 7.0f);
  EXPECT_FLOAT_EQ(light.colour[0], 0.5f);
  EXPECT_FLOAT_EQ(light.radius, 9.0f);
}

// A line longer than 127 characters is cut there; the next line is still the next one read.
TEST(SceneLightsFile, LongLineIsCutAndTheNextLineStaysInPlace) {
  // The values fill the first 40 of 241 characters, so the cut loses only padding. The remaining
  // 114 characters must be skipped, or they would be taken as the next line and push ambient out
  // of its place.
  ReadLights({"omniNo=1", "pos: 1,2,3, color: 0.5,0.5,0.5, range: 9" + std::string(200, ' ') + "x",
              kGlobals[0]});
  EXPECT_FLOAT_EQ(SceneLights.lights[0].radius, 9.0f);
  ExpectColour(Ambient(), {0.1f, 0.2f, 0.3f}, "after the long line");
}

class LoadLightsTest : public InTempDirTest {
 protected:
  // The data file is a global that outlasts the fixture, so it is closed here, before the base
  // class tears down the directory its file was written in.
  void TearDown() override {
    LevelDataFile.Close();
    InTempDirTest::TearDown();
  }
};

TEST_F(LoadLightsTest, ReadsTheLevelsEntryAndAMissingOneLeavesTheGlobals) {
  std::string cave = LightsText({"omniNo=1", "pos: 1,2,3, color: 1,0,0, range: 5", kGlobals[0]});
  WriteFixtureFile("other.dat", DataFileImage({{"cave.lts", cave}}));
  ASSERT_EQ(LevelDataFile.Open("other.dat", "", 0), 1);
  LoadLights("Cave");  // entry names fold to lower case
  EXPECT_EQ(SceneLights.count, 1);
  ExpectColour(Ambient(), {0.1f, 0.2f, 0.3f}, "cave");
  LoadLights("forest");
  EXPECT_EQ(SceneLights.count, 0);
  ExpectColour(Ambient(), {0.1f, 0.2f, 0.3f}, "no file keeps the ambient");
  LevelDataFile.Close();
  LoadLights("cave");  // no level data file at all
  EXPECT_EQ(SceneLights.count, 0);
}

TEST_F(LoadLightsTest, DevelopmentModeReadsTheLooseFile) {
  std::filesystem::create_directories("dat/cave/other");
  WriteFixtureFile("dat/cave/other/cave.lts", LightsText({"omniNo=0", kGlobals[0]}));
  // No level data file is opened in this test, so the ambient can come only from the loose file
  // under dat.
  trybBD = 1;
  LoadLights("cave");
  ExpectColour(Ambient(), {0.1f, 0.2f, 0.3f}, "loose file");
  LoadLights("forest");
  EXPECT_EQ(SceneLights.count, 0);
}

TEST(SceneLightsCommands, SetClampsAndPrintTruncates) {
  ClearConsoleOutput();
  // Components are bytes, clamped to 0..255 and stored divided by 255: 300 becomes 1, -5 becomes 0
  // and 128 becomes 128/255.
  TheConsole->Execute("setAmbient 300,-5,128");
  ExpectColour(Ambient(), {1.0f, 0.0f, 128.0f / 255.0f}, "set");
  TheConsole->Execute("setAmbient");
  TheConsole->Execute("setDirectional 1,2");  // not three numbers: prints
  TheConsole->Execute("setDirectional 0,0,255");
  TheConsole->Execute("setDirectional");
  TheConsole->Execute("shadow_intensity");
  TheConsole->Execute("shadow_intensity 0.5");
  TheConsole->Execute("shadow_intensity");
  EXPECT_FLOAT_EQ(ShadowIntensity, 0.5f);
  // The sets print nothing.
  EXPECT_EQ(ConsoleOutput(),
            "ambient=255,0,128\ndirectional=127,127,127\ndirectional=0,0,255\n"
            "shadow_intensity=1.000000\nshadow_intensity=0.500000\n");
}

// The print of a colour the file set beyond any byte stays a defined number.
TEST(SceneLightsCommands, HugeFileColoursPrintSaturated) {
  // Colours from a file are not clamped as setAmbient clamps them. Converting an out-of-range
  // float or a NaN to an integer is undefined in C++, so the print has to saturate at the 32-bit
  // limits and turn NaN into 0.
  ReadLights({"omniNo=0", "ambient=1e30,-1e30,nan"});
  ClearConsoleOutput();
  TheConsole->Execute("setAmbient");
  EXPECT_NE(ConsoleOutput().find("ambient=2147483647,-2147483648,0\n"), std::string::npos)
      << ConsoleOutput();
}

TEST(DynamicLightSourceTest, WithoutASourceThereAreNoneAndASourceIsReadInOrder) {
  EXPECT_EQ(DynamicLightCount(), 0);
  EXPECT_EQ(DynamicLight(0), nullptr);
  static OmniLight lights[2];
  // The getter reverses the index, so light 0 is lights[1], which shows that the answer comes from
  // the callback. Index 2 equals the count and must give null without reaching the getter, which
  // would form the address of lights[-1]. The array is static so that the lambda can use it
  // without a capture.
  SetDynamicLightSource({[] { return 2; }, [](int32_t i) { return &lights[1 - i]; }});
  EXPECT_EQ(DynamicLightCount(), 2);
  EXPECT_EQ(DynamicLight(0), &lights[1]);
  EXPECT_EQ(DynamicLight(2), nullptr);
  // The source is global, so it is removed before later tests can see these lights.
  SetDynamicLightSource({nullptr, nullptr});
}
