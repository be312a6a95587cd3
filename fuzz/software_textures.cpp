// The software texture table "1.spt": the input is the entry, read from the common data file
// as the start-up reads it; then every name it holds is looked up, and names cut at the
// field's length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_data.h"
#include "renderapi/software_texture_table.h"

namespace {

std::string Folder(const std::string&) { return "gfx_3d"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> files{{"1.spt", std::string(reinterpret_cast<const char*>(data), size)}};
  RunFuzzInput([&] {
    OpenFuzzCommonData(files, Folder);
    LoadSoftwareTextureTable("gfx_3d\\1.spt");
    for (int32_t i = 0; i < SoftwareTextures.count; ++i) {
      const std::string name = SoftwareTextures.entries[i].name;
      if (LookupSoftwareTexture(SoftwareTextures, name.c_str()) == nullptr) abort();
      LookupSoftwareTexture(SoftwareTextures, (name + std::string(40, 'x')).c_str());
    }
  });
  return 0;
}
