// Animation paths: the ".ap" file and its list, the editor operations and the path scripts.
#include "main/gameobj/actor/ani_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/native_functions.h"
#include "main/script/scripter_registry.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/walk_map_writer.h"

namespace {

// The list is a function-level static because the script callback is a plain function and cannot
// reach the fixture. It lives as long as the program, so SetUp has to clear it or one test would
// see the calls of another.
std::vector<std::string>& Hooks() {
  static std::vector<std::string> calls;
  return calls;
}

// hook("what", point, direction) records "what point direction".
ScriptValue Hook(const ScriptValue* args) {
  // Only the first argument is checked, and anything but a non-null string is recorded as "?". The
  // other two are read as integers unchecked, so every script that calls hook must pass all three.
  std::string text = args[0].type == SV_STRING && args[0].s != nullptr ? args[0].s : "?";
  text += " " + std::to_string(args[1].i) + " " + std::to_string(args[2].i);
  Hooks().push_back(text);
  return ScriptValue::None();
}

// Each function reports its own call through hook. No AfterNode is defined, and the script test
// relies on that for a call that has to return false.
const char* kLadderScript =
    "function start() { hook(\"start\", 0, 0); };\n"
    "function stop() { hook(\"stop\", 0, 0); };\n"
    "function BeforeNode(int point, int direction) { hook(\"before\", point, direction); };\n"
    "function NodeResponse(int point, int direction) { hook(\"response\", point, direction); };\n";

// The numbers after the name are sx, sy, dx and dy, and each point is x, y, value and height, so
// the ladder's point 1 has value 1.25 and height 30. Negative numbers and a capital in "Plank"
// cover signs and the letter case of names.
const std::vector<ApFixturePath> kTwoPaths = {
    {"ladder", 3, 4, 3, 9, {{100, 50, 0.5f, 0}, {100, 40, 1.25f, 30}, {100, 30, 0.0f, 60}}},
    {"Plank", -2, 7, 12, 7, {{10, 80, 0.0f, 5}, {90, 80, -3.5f, -5}}},
};

// Runs the action and returns the kernel's error text if it throws an Exception, or an empty
// string if it does not. The text is cleared first so that a message from an earlier failure
// cannot be returned. Other exception types pass through to the test.
std::string RaisedText(const std::function<void()>& action) {
  ClearErrorText();
  try {
    action();
  } catch (const Exception&) {
    return KernelErrorText;
  }
  return "";
}

// Binary mode keeps "\r\n" as it is on disk, so saved files can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ListNames() {
  std::string names;
  for (AniPath* path = AniPathListHead(); path != nullptr; path = path->next)
    names += (names.empty() ? "" : " ") + std::string(path->name);
  return names;
}

class AniPaths : public InTempDirTest {
 protected:
  // The hook is registered before any test loads a path script that calls it.
  void SetUp() override {
    InTempDirTest::SetUp();
    Hooks().clear();
    RegisterScriptFunction("hook", Hook);
    SetLevelScriptPaths("lvl");
  }
  // The path list, the level data file and trybBD are global, so they are put back here; a test
  // that turned development mode on would otherwise change where the next one loads from.
  void TearDown() override {
    FreeAniPaths();
    LevelDataFile.Close();
    trybBD = 0;
    InTempDirTest::TearDown();
  }
  // The level's packed data file with these entries.
  static void MountLevelData(const std::vector<DataFileFixtureEntry>& entries) {
    // An ASSERT returns only from the function it stands in, so a failed open ends this helper
    // while the calling test goes on.
    WriteFixtureFile("level.dat", DataFileImage(entries));
    LevelDataFile.Close();
    ASSERT_EQ(LevelDataFile.Open("level.dat", "level", 0), 1);
  }
  // The archive holds only the path file, with no ".pth" entry, so paths loaded this way have no
  // script.
  static void LoadText(const std::string& text) {
    MountLevelData({{"lvl.ap", text}});
    LoadAniPaths("lvl.ap");
  }
};

TEST_F(AniPaths, AFileLoadsNewestFirstAndSavesInListOrder) {
  MountLevelData({{"lvl.ap", ApText(kTwoPaths, "\r\n")}});
  LoadAniPaths("lvl.ap");
  // Each path read goes to the head of the list: the file has ladder and then Plank, so the list
  // runs Plank, ladder.
  EXPECT_EQ(ListNames(), "Plank ladder");
  AniPath* ladder = FindAniPath("ladder");
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(AniPathListHead()->next, ladder);
  EXPECT_EQ(ladder->previous, AniPathListHead());
  EXPECT_EQ(ladder->count, 3);
  EXPECT_EQ(ladder->points[1].x, 100);
  EXPECT_EQ(ladder->points[1].y, 40);
  EXPECT_FLOAT_EQ(ladder->values[1], 1.25f);
  EXPECT_EQ(ladder->heights[2], 60);
  EXPECT_EQ(ladder->sx, 3);
  EXPECT_EQ(ladder->dy, 9);
  EXPECT_EQ(ladder->enabled, 1);
  EXPECT_EQ(ladder->busy, 0);
  EXPECT_EQ(ladder->script, nullptr);  // the level has no "ladder.pth"
  EXPECT_EQ(FindAniPath("Plank")->sx, -2);
  EXPECT_FLOAT_EQ(FindAniPath("Plank")->values[1], -3.5f);
  // Names match with their letter case.
  EXPECT_EQ(FindAniPath("plank"), nullptr);
  EXPECT_EQ(FindAniPath("LADDER"), nullptr);
  EXPECT_EQ(FindAniPath(nullptr), nullptr);

  SaveAniPaths();
  // Saving walks the list from its head, so Plank now comes first in the file, and the "\r\n" line
  // ends are written back.
  EXPECT_EQ(FileText("lvl.ap"), ApText({kTwoPaths[1], kTwoPaths[0]}, "\r\n"));
  // Loading what was saved turns the list round again.
  LoadText(FileText("lvl.ap"));
  EXPECT_EQ(ListNames(), "ladder Plank");
  EXPECT_EQ(FindAniPath("ladder")->heights[1], 30);
}

TEST_F(AniPaths, LinesAreMatchedLooselyAndBounded) {
  std::string longName(50, 'n');
  // The line is 466 characters long, with its four numbers at the front. They must be read, the
  // junk after them ignored, and the next path still found at its proper line.
  std::string longPoint = "   7,8,2.5,9" + std::string(450, ' ') + "junk";
  std::string text =
      "  pathCnt=2  \n"
      "pathName: " +
      longName +
      "\n"
      "link: sx 1, sy 2, dx 3, dy 4\n"
      "pointCnt=1\n" +
      longPoint +
      "\n"
      "\n"
      "\tpathName:   short   \n"
      "  link: sx 5, sy 6, dx 7, dy 8  \n"
      "pointCnt=0\n";  // the closing line of the last path is missing
  LoadText(text);
  // The name of 50 characters is cut to 31, and the spaces around "short" are dropped.
  EXPECT_EQ(ListNames(), "short " + std::string(31, 'n'));
  AniPath* first = FindAniPath(std::string(31, 'n').c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(first->points[0].x, 7);
  EXPECT_EQ(first->heights[0], 9);
  EXPECT_EQ(FindAniPath("short")->dx, 7);
  EXPECT_EQ(FindAniPath("short")->count, 0);

  // No file: no paths and no error; a count of 0: none either.
  LoadText("pathCnt=0\n");
  // The two paths of the load before are gone as well, so a load empties the list even when it
  // brings nothing new.
  EXPECT_EQ(AniPathListHead(), nullptr);
  MountLevelData({});
  EXPECT_EQ(RaisedText([] { LoadAniPaths("lvl.ap"); }), "");
  EXPECT_EQ(AniPathListHead(), nullptr);
}

TEST_F(AniPaths, AMalformedLineIsAPathFileLoadError) {
  const std::string good = ApText({kTwoPaths[0]});
  // Swaps the first occurrence of a piece of the good text. The piece must be there exactly as
  // ApText prints it, with six decimals, because replace throws out_of_range when find returns
  // npos.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each case breaks one rule of the format. The last two announce more than the text holds: five
  // points where three follow, and the largest int32_t as the path count, so the reader has to
  // stop at what is really there instead of relying on the count.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"an empty file", ""},
      {"no path count", replaced("pathCnt=1", "paths=1")},
      {"no name", replaced("pathName: ladder", "name ladder")},
      {"an empty name", replaced("pathName: ladder", "pathName:   ")},
      {"half a link", replaced("link: sx 3, sy 4, dx 3, dy 9", "link: sx 3, sy 4")},
      {"no point count", replaced("pointCnt=3", "points 3")},
      {"17 points", replaced("pointCnt=3", "pointCnt=17")},
      {"a negative point count", replaced("pointCnt=3", "pointCnt=-1")},
      {"a point without its height", replaced("100,40,1.250000,30", "100,40,1.25")},
      {"a word for a number", replaced("100,40,1.250000,30", "100,forty,1.25,30")},
      {"fewer points than counted", replaced("pointCnt=3", "pointCnt=5")},
      {"more paths than the file holds", replaced("pathCnt=1", "pathCnt=2147483647")},
  };
  for (const Case& c : cases) {
    std::string raised = RaisedText([&] { LoadText(c.text); });
    EXPECT_NE(raised.find("Path file load error"), std::string::npos) << c.what << ": " << raised;
  }
  // The paths read before the fault go with the next load.
  LoadText(good);
  EXPECT_EQ(ListNames(), "ladder");
}

TEST_F(AniPaths, EveryCutAndChangedByteOfAFileLoadsOrFailsCleanly) {
  const std::string good = ApText(kTwoPaths);
  int loaded = 0, refused = 0;
  // Reads straight from memory, without the data file, and frees the list first so that the checks
  // below see only paths of this attempt. A text may load or be refused, but a loaded path must
  // keep its count and name within their arrays, and a refusal must carry the path file message.
  auto attempt = [&](const std::string& text) {
    FreeAniPaths();
    DStream stream;
    stream.OpenMemory(text.data(), int32_t(text.size()), 0);
    std::string raised = RaisedText([&] { ReadAniPaths(stream, "lvl.ap"); });
    if (raised.empty()) {
      ++loaded;
      for (AniPath* path = AniPathListHead(); path != nullptr; path = path->next) {
        EXPECT_GE(path->count, 0);
        EXPECT_LE(path->count, kAniPathPoints);
        EXPECT_LT(strlen(path->name), size_t(kAniPathNameSize));
      }
    } else {
      ++refused;
      EXPECT_NE(raised.find("Path file load error"), std::string::npos) << raised;
    }
  };
  for (size_t keep = 0; keep < good.size(); ++keep) attempt(good.substr(0, keep));
  // Puts six different characters at each position in turn. Some replace a byte with itself, such
  // as '9' over the ladder's dy of 9, and then the text is still good.
  for (size_t at = 0; at < good.size(); ++at)
    for (char c : {'\0', '\n', 'x', '9', '-', ' '}) {
      std::string changed = good;
      changed[at] = c;
      attempt(changed);
    }
  // Both counts need a floor, or the test would pass even if all attempts went the same way and
  // half of the checks never ran.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

TEST_F(AniPaths, PointsAreInsertedAtMidpointsAndOnlyInnerOnesDeleted) {
  // The first four arguments are the two end points, (0,0) and (10,5); the last four are the
  // link's sx, sy, dx and dy.
  AniPath* path = CreateAniPath(0, 0, 10, 5, 1, 2, 3, 4);
  EXPECT_EQ(AniPathListHead(), path);
  EXPECT_STREQ(path->name, "unnamed");
  EXPECT_EQ(path->count, 2);
  EXPECT_EQ(path->sx, 1);
  EXPECT_EQ(path->dy, 4);
  // Only between two points.
  EXPECT_FALSE(path->InsertPoint(1));
  EXPECT_FALSE(path->InsertPoint(-1));
  ASSERT_TRUE(path->InsertPoint(0));
  ASSERT_EQ(path->count, 3);
  // The midpoint is taken in whole numbers: (0 + 10) / 2 = 5 and (0 + 5) / 2 = 2, rounded down.
  EXPECT_EQ(path->points[1].x, 5);
  EXPECT_EQ(path->points[1].y, 2);
  EXPECT_EQ(path->points[2].x, 10);
  // Marks the last point so that the next insert shows values and heights moving along with their
  // points. The new point 2 gets height 0, and the marks are found at index 3.
  path->values[2] = 4.0f;
  path->heights[2] = 12;
  ASSERT_TRUE(path->InsertPoint(1));  // between (5,2) and (10,5)
  EXPECT_EQ(path->points[2].x, 7);
  EXPECT_EQ(path->points[2].y, 3);
  EXPECT_EQ(path->heights[2], 0);
  EXPECT_EQ(path->heights[3], 12);
  EXPECT_FLOAT_EQ(path->values[3], 4.0f);
  // Up to 15 points: an insert needs count <= 14.
  while (path->count < 14) ASSERT_TRUE(path->InsertPoint(0));
  EXPECT_TRUE(path->InsertPoint(0));
  EXPECT_EQ(path->count, 15);
  EXPECT_FALSE(path->InsertPoint(0));

  // Neither the first nor the last point goes, nor anything of a two-point path.
  EXPECT_FALSE(path->DeletePoint(0));
  EXPECT_FALSE(path->DeletePoint(14));
  EXPECT_FALSE(path->DeletePoint(15));
  // Copied before the delete, which shifts the later points down in place, so index 2 must then
  // hold what was at 3.
  AniPathPoint third = path->points[3];
  ASSERT_TRUE(path->DeletePoint(2));
  EXPECT_EQ(path->count, 14);
  EXPECT_EQ(path->points[2].x, third.x);
  // The last point, with x 10, has moved down to index 13, and the slot it left reads 0.
  EXPECT_EQ(path->points[14].x, 0);
  AniPath* pair = CreateAniPath(0, 0, 10, 5, 0, 0, 0, 0);
  EXPECT_FALSE(pair->DeletePoint(1));
  // With 2 as its first argument the function only answers whether the point is an inner one, and
  // selects nothing: path->selected is still 0 afterwards. With 0 it selects the path and
  // remembers the point.
  EXPECT_EQ(SelectAniPathPoint(2, pair, 0), 0);
  EXPECT_EQ(SelectAniPathPoint(2, pair, 1), 0);
  EXPECT_EQ(SelectAniPathPoint(2, path, 1), 1);
  EXPECT_EQ(SelectAniPathPoint(2, path, 12), 1);
  EXPECT_EQ(SelectAniPathPoint(2, path, 13), 0);  // the last of 14
  EXPECT_EQ(path->selected, 0);
  EXPECT_EQ(SelectAniPathPoint(0, path, 6), 1);
  EXPECT_EQ(path->selected, 1);
  EXPECT_EQ(path->selectedPoint, 6);
  // Only one path is selected at a time, so choosing the pair takes the mark off the other.
  SelectAniPath(pair);
  EXPECT_EQ(path->selected, 0);
  EXPECT_EQ(pair->selected, 1);
  RemoveAniPath(pair);
  EXPECT_EQ(ListNames(), "unnamed");
  // The pair was created last and so was the head; the path that takes its place must lose its
  // link back to it.
  EXPECT_EQ(AniPathListHead()->previous, nullptr);
  RemoveAniPath(pair);  // no longer listed: nothing happens
  RemoveAniPath(nullptr);
}

TEST_F(AniPaths, FlagsAndBusyByName) {
  LoadText(ApText(kTwoPaths));
  EXPECT_EQ(GetAniPathFlag("ladder"), 1);
  DisableAniPath("ladder");
  EXPECT_EQ(GetAniPathFlag("ladder"), 0);
  EXPECT_EQ(GetAniPathFlag("Plank"), 1);
  EnableAniPath("ladder");
  EXPECT_EQ(GetAniPathFlag("ladder"), 1);
  // An unknown name gives -1, apart from 0 for disabled and 1 for enabled; switching an unknown or
  // null name does nothing.
  EXPECT_EQ(GetAniPathFlag("rope"), -1);
  DisableAniPath("rope");
  EnableAniPath(nullptr);
  SetAniPathsBusy(1);
  EXPECT_EQ(FindAniPath("ladder")->busy, 1);
  EXPECT_EQ(FindAniPath("Plank")->busy, 1);
  SetAniPathsBusy(0);
  EXPECT_EQ(FindAniPath("Plank")->busy, 0);
}

TEST_F(AniPaths, APathScriptRunsAtStartStopAndAroundPoints) {
  // A path finds its script by its own name plus ".pth", so the ladder gets one and Plank, which
  // has no such entry, stays without.
  MountLevelData({{"lvl.ap", ApText(kTwoPaths)}, {"ladder.pth", kLadderScript}});
  LoadAniPaths("lvl.ap");
  AniPath* ladder = FindAniPath("ladder");
  ASSERT_NE(ladder, nullptr);
  ASSERT_NE(ladder->script, nullptr);
  EXPECT_STREQ(NameText(ladder->script->nameId), "ladder_path_script");
  EXPECT_EQ(FindAniPath("Plank")->script, nullptr);

  ladder->Stop();  // not running: no call
  // With 0 the path does not start and the script's start function is not called.
  ladder->Start(0);
  EXPECT_EQ(ladder->running, 0);
  ladder->Start(1);
  EXPECT_EQ(ladder->running, 1);
  EXPECT_TRUE(ladder->CallNodeFunction("BeforeNode", 2, -1));
  EXPECT_TRUE(ladder->CallNodeFunction("NodeResponse", 0, 1));
  EXPECT_FALSE(ladder->CallNodeFunction("AfterNode", 0, 1));
  EXPECT_FALSE(FindAniPath("Plank")->CallNodeFunction("BeforeNode", 0, 1));
  ladder->Stop();
  EXPECT_EQ(ladder->running, 0);
  ladder->Stop();
  // The exact list also proves what was not called: nothing from Start(0), from the Stop calls
  // made while not running, or from the missing AfterNode.
  EXPECT_EQ(Hooks(),
            (std::vector<std::string>{"start 0 0", "before 2 -1", "response 0 1", "stop 0 0"}));
}

TEST_F(AniPaths, APathScriptIsDeletedByInstanceNeverByName) {
  MountLevelData({{"lvl.ap", ApText(kTwoPaths)}, {"ladder.pth", kLadderScript}});
  // A second script under the same registered name, made first, so that deleting by name could hit
  // the wrong one.
  Scripter* namesake = RegisterScripter("ladder_path_script", "ladder.pth");
  ASSERT_NE(namesake, nullptr);
  LoadAniPaths("lvl.ap");
  Scripter* first = FindAniPath("ladder")->script;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, namesake);
  const int32_t count = ScripterCount();
  // Loading the script again replaces the path's own instance only.
  LoadPathScript(FindAniPath("ladder"));
  // The count stays the same because the path's old instance goes as the new one comes.
  EXPECT_EQ(ScripterCount(), count);
  EXPECT_NE(FindAniPath("ladder")->script, nullptr);
  FreeAniPaths();
  EXPECT_EQ(ScripterCount(), count - 1);
  EXPECT_EQ(FindScripterByName("ladder_path_script"), namesake);
  // The test registered this one itself, and freeing the paths leaves it alone, so it is deleted
  // here.
  DeleteScripterInstance(namesake);
}

TEST_F(AniPaths, DevelopmentModeReadsLooseFiles) {
  std::filesystem::create_directories("dat/lvl/other");
  std::filesystem::create_directories("dat/lvl/scripts");
  WriteFixtureFile("dat/lvl/other/lvl.ap", ApText({kTwoPaths[0]}));
  WriteFixtureFile("dat/lvl/scripts/ladder.pth", kLadderScript);
  trybBD = 1;
  // The request uses backslashes and a capital in "Other", while the folders on disk are lower
  // case. No data file is mounted, so the path can only have come from the loose file.
  LoadAniPaths("dat\\lvl\\Other\\lvl.ap");
  ASSERT_NE(FindAniPath("ladder"), nullptr);
  ASSERT_NE(FindAniPath("ladder")->script, nullptr);
  FindAniPath("ladder")->Start(1);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"start 0 0"}));
}

TEST_F(AniPaths, APathIsDrawnInOneChannelWhenSelectedAndAnotherWhenNot) {
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
  std::vector<uint16_t> pixels(40 * 20, 0);
  Kanwa canvas;
  canvas.Reset();
  // The pitch is in bytes: 40 pixels of 2 bytes make 80.
  canvas.Attach(pixels.data(), 40, 20, 80, ScreenPixelFormat);
  AniPath* path = CreateAniPath(12, 8, 30, 8, 0, 0, 0, 0);
  path->InsertPoint(0);
  // The inserted point starts at (21,8), in line with both ends. Moving it down to 14 leaves the
  // straight line between the ends empty, so a closing line would show.
  path->points[1].y = 14;  // (12,8) (21,14) (30,8), not closed
  TheBitmapEngine.scrollX = 2;
  TheBitmapEngine.scrollY = 3;
  path->Draw(canvas);
  const uint16_t green = uint16_t(ScreenPixelFormat.green.mask);
  const uint16_t red = uint16_t(ScreenPixelFormat.red.mask);
  // The scroll (2,3) is subtracted, so (12,8) lands at column 10, row 5, which is index 5 * 40 +
  // 10.
  EXPECT_EQ(pixels[5 * 40 + 10], green);   // (12,8) less the scroll
  EXPECT_EQ(pixels[11 * 40 + 19], green);  // (21,14)
  EXPECT_EQ(pixels[5 * 40 + 28], green);   // (30,8)
  EXPECT_EQ(pixels[5 * 40 + 19], 0);       // nothing joins the ends
  // The canvas is not cleared in between, so the second drawing has to overwrite the green pixels
  // with red.
  SelectAniPath(path);
  path->Draw(canvas);
  EXPECT_EQ(pixels[5 * 40 + 10], red);
  EXPECT_NE(red, green);
  // The debug key's switch; without a screen there is nothing to draw on.
  EXPECT_FALSE(AniPathDisplayShown());
  ToggleAniPathDisplay();
  EXPECT_TRUE(AniPathDisplayShown());
  DrawAniPaths();
  // The switch is global, so it is turned back off for the tests that follow.
  ToggleAniPathDisplay();
  EXPECT_FALSE(AniPathDisplayShown());
}

}  // namespace
