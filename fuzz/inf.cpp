// ".inf" texts: the input is the file, packed as "items.inf" into the language data file as the
// game's build packs it; every line of it (at most 64) and a few fixed keys are looked up. An
// answer is a terminated text that never reaches the end of its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_data.h"
#include "fuzz/support/fuzz_support.h"
#include "main/gui/gui_utils/inf_text.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

std::string Top(const std::string&) { return ""; }

void LookUp(const std::string& key) {
  const char* answer = LookupInfText("items.inf", key.c_str());
  if (answer == nullptr || memchr(answer, '\0', kInfTextSize) == nullptr) abort();
  if (strlen(answer) >= size_t(kInfTextSize)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  RunFuzzInput([&] {
    OpenFuzzDataFile(LanguageDataFile, {{"items.inf", file}}, Top);
    std::vector<std::string> keys = {"ITEM_EXAMINE: 1\n", "", "\n", std::string(12000, 'k')};
    size_t at = 0;
    while (keys.size() < 68 && at < file.size()) {
      size_t end = file.find('\n', at);
      if (end == std::string::npos) end = file.size();
      keys.push_back(file.substr(at, end - at) + "\n");
      at = end + 1;
    }
    for (const std::string& key : keys) LookUp(key);
    LanguageDataFile.Close();
  });
  return 0;
}
