// A cutscene and a scriptlet played in the running game. The first byte picks the location
// (bit 7: "02__arena", else "01_port") and the frame of the player's skip (the low six bits, modulo
// the frames before the skip); then comes the cutscene text, then (lines starting with byte
// 0x01 and a name) the scriptlet "intro.scr" and its points "intro.pts", which replace the
// sample's in the common data file. A new game enters the location (the sample's level script
// begins "intro" on entry, the target begins it where nothing did), the cutscene is loaded and
// played over the frames, the scriptlet is skipped part way and the frames go on until it has
// ended.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_game.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/game_data.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/cutscene/cutscene_timeline.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlet.h"
#include "main/script/scriptlets/scriptlets.h"

namespace {

constexpr int32_t kFramesBeforeSkip = 40;
constexpr int32_t kFramesAfterSkip = 20;

std::string ScriptletFolder(const std::string&) { return "scriptlets"; }

void PlayFrame() {
  TheCutsceneTimeline.Step();
  PlayGameFrames(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  FuzzBytes in(data, size);
  const uint8_t choice = in.Byte();
  const std::string location = (choice & 0x80) != 0 ? "02__arena" : "01_port";
  const int32_t skipAt = (choice & 0x3f) % kFramesBeforeSkip;
  std::vector<FuzzFile> files = SplitFuzzFiles(in.Rest(), "scene.cut");
  const std::string cutscene = files[0].text;
  files.erase(files.begin());
  RunGameInput([&] {
    ReplaceCommonData(files, ScriptletFolder);
    StartNewGame();
    ChangeLevel(location.c_str(), 0, 0);
    if (ScriptletRunning() == 0) BeginScriptlet("intro");
    LoadCutsceneText(cutscene.data(), int32_t(cutscene.size()));
    TheCutsceneTimeline.ComputeLength();
    TheCutsceneTimeline.playing = 1;
    for (int32_t frame = 0; frame < kFramesBeforeSkip && !GameInputBudgetSpent(); ++frame) {
      if (frame == skipAt) SkipScriptlet();
      PlayFrame();
    }
    SkipScriptlet();
    for (int32_t frame = 0; frame < kFramesAfterSkip && ScriptletRunning() != 0; ++frame)
      PlayFrame();
  });
  return 0;
}
