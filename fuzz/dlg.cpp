// Dialog files: the input is a ".dlg" file, read as the dialog screen reads it for the first
// section, a named one and the corrected file. Every line comes back with a speaker and a text
// of at most one file line each.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_support.h"
#include "main/gui/dialog_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzInput([&] {
    const struct {
      const char* id;
      const char* file;
      int32_t language;
    } asks[] = {{nullptr, "a.dlg", 0}, {"talk", "a.dlg", 0}, {"meet", "port_meet_bt.dlg", 3}};
    for (const auto& a : asks) {
      DStream in;
      in.OpenMemory(data, int32_t(size), 0);
      DialogSectionAsk ask;
      ask.id = a.id;
      ask.fileName = a.file;
      ask.language = a.language;
      ask.partyMember = "Hero";
      std::vector<DialogLineSource> lines;
      const bool found = ReadDialogSection(in, ask, &lines);
      if (!found && !lines.empty()) abort();
      for (const DialogLineSource& line : lines)
        if (line.speaker.size() > size_t(kDialogLineChars) ||
            line.text.size() > size_t(kDialogLineChars))
          abort();
    }
  });
  return 0;
}
