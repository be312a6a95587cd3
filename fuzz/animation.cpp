// Animation files: the first byte gives the bone count (1 to 64); the rest is the sequence
// file "gfx_3d\a.ani", and a line starting with byte 0x01 starts its key data (the line's
// name is ignored: the key data is always "gfx_3d\a.bfr"). Both are read from the common data
// file as a model reads its animation; then every sequence's root motion.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_data.h"
#include "main/bitmapengine/animation_template.h"

namespace {

std::string Folder(const std::string&) { return "gfx_3d"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const int32_t bones = 1 + int32_t(in.Below(64));
  std::vector<FuzzFile> files = SplitFuzzFiles(in.Rest(), "a.ani");
  files.resize(2);
  files[1].name = "a.bfr";
  RunFuzzInput([&] {
    OpenFuzzCommonData(files, Folder);
    AnimationTemplate animation;
    animation.boneCount = bones;
    animation.Load("gfx_3d\\a.ani");
    for (int32_t i = 0; i < animation.sequenceCount && i < 64; ++i) {
      const std::string a = animation.sequences[i].name;
      const std::string b = animation.sequences[(i + 1) % animation.sequenceCount].name;
      animation.ComputeSequenceOffset(a.c_str(), b.c_str());
      if (animation.FindSequenceIndex(a.c_str()) < 0) abort();
    }
    animation.BoxTable();
  });
  return 0;
}
