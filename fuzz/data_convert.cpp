// The entry conversions of packed data files, fed directly: the first byte chooses the
// converter and whether it swaps as a big-endian host does; the rest is the entry's data, in a
// block of exactly its size.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/other/datafile_amiga/data_converters.h"

namespace {

using Converter = void (*)(uint8_t*, uint32_t, const char*);
constexpr Converter kConverters[] = {ConvertAnimationData, SwapBkgByteOrder, ConvertSpriteData,
                                     ConvertDepthData};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint8_t choice = in.Byte();
  const std::string_view entry = in.Rest();
  RunFuzzInput([&] {
    ForceDataByteSwap = (choice & 0x80) != 0;
    std::vector<uint8_t> block(entry.begin(), entry.end());
    kConverters[(choice & 0x7F) % 4](block.data(), uint32_t(block.size()), "fuzz entry");
  });
  return 0;
}
