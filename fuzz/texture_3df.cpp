// ".3df" textures: the input is the file. The header and data are read as the texture upload
// reads them, into buffers of the sizes the header asks for; a YIQ table is also turned into
// the palette it stands for.
#include "renderapi/3df/texture_3df.h"

#include <cstdint>
#include <vector>

#include "core/rdzen/byte_reader.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzInput([&] {
    ByteReader reader(data, size);
    reader.Named("fuzz.3df");
    Texture3dfHeader header;
    Read3dfHeader(reader, header);
    NccTable ncc{};
    std::vector<uint8_t> palette(kTexturePaletteBytes);
    if (header.format == kTextureFormatYiq) header.table = &ncc;
    if (header.format == kTextureFormatP8) header.table = palette.data();
    std::vector<uint8_t> texels(size_t(header.texelBytes));
    header.texels = texels.data();
    Read3dfData(reader, header);
    if (header.format == kTextureFormatYiq) ConvertYiqPalette(ncc, palette.data());
  });
  return 0;
}
