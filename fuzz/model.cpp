// Model files: the input is the model "gfx_3d\m.msh"; a line starting with byte 0x01 starts
// another file of the common data file, named by the rest of the line (".3df" files go to
// gfx_3d\textures, the rest to gfx_3d), so the model's animation, key data and textures can
// come with it. The model is loaded as the game loads one, its links and sequences looked up.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_data.h"
#include "main/bitmapengine/animation_template.h"
#include "main/bitmapengine/model_template.h"
#include "renderapi/renderer_switch.h"

namespace {

std::string Folder(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".3df") == 0 ? "gfx_3d/textures"
                                                                          : "gfx_3d";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> files =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "m.msh");
  if (files.size() > 8) files.resize(8);
  RunFuzzInput([&] {
    SetSoftwareRenderer(1);  // textures are read and converted; there is no GL to upload to
    OpenFuzzCommonData(files, Folder);
    ModelTemplate model;
    model.Load("gfx_3d\\m.msh");
    model.FindLink("hand");
    model.GetLink(0);
    model.GetLink(-1);
    model.UpdateBoxTable();
  });
  return 0;
}
