// Scriptlets and cutscene files. The first byte picks the format: even, a scriptlet "intro.scr"
// with its points (a line starting with byte 0x01 and "intro.pts" starts the points file), put
// into the common data file and played for 200 steps in an empty world, skipped part way when
// the second byte says so; odd, a cutscene text loaded, applied at a few frames, saved and read
// back, which must give the same devices.
#include "main/script/scriptlets/scriptlet.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/support/fuzz_data.h"
#include "fuzz/support/fuzz_support.h"
#include "main/script/cutscene/cutscene_timeline.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlets.h"

namespace {

std::string Folder(const std::string&) { return "scriptlets"; }

void PlayScriptlet(FuzzBytes& in) {
  uint8_t skipAt = in.Byte();
  OpenFuzzCommonData(SplitFuzzFiles(in.Rest(), "intro.scr"), Folder);
  BeginScriptlet("intro");
  for (int32_t step = 0; step < 200 && ScriptletRunning() != 0; ++step) {
    if (step == skipAt) SkipScriptlet();
    UpdateScriptlets();
  }
  ResetScriptlets();
}

void LoadCutscene(FuzzBytes& in) {
  std::string_view text = in.Rest();
  LoadCutsceneText(text.data(), int32_t(text.size()));
  CutsceneTimeline& timeline = TheCutsceneTimeline;
  timeline.ComputeLength();
  for (int32_t frame : {-1, 0, 5, 100}) timeline.SetFrame(frame);
  int32_t devices = timeline.deviceCount;
  std::string path = WriteFuzzFile("saved.cut", "");
  SaveCutsceneFile(path.c_str());
  LoadCutsceneFile(path.c_str());
  if (timeline.deviceCount != devices) abort();
  RemoveFuzzFile("saved.cut");
  ShutdownCutsceneTimeline();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  RunFuzzInput([&] {
    FuzzBytes in(data, size);
    if (in.Byte() % 2 == 0) {
      PlayScriptlet(in);
    } else {
      LoadCutscene(in);
    }
  });
  return 0;
}
