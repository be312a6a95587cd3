// The credits file: the input is "credits.inf"; its lines are read as the credits screen reads
// them. At most 257 lines of at most 254 characters come back, each with a font variant of 0-9.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/gui/credits/credits_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] {
    for (int32_t language : {0, 9}) {
      const std::vector<GUI_Credits::Line> lines = GUI_Credits::ParseLines(file, language);
      if (lines.size() > size_t(GUI_Credits::kMaxLines)) abort();
      for (const GUI_Credits::Line& line : lines)
        if (line.text.size() > 254 || line.variant < 0 || line.variant > 9) abort();
    }
  });
  return 0;
}
