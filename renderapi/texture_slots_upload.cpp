// The texture upload: the slot's ".3df" file read through the stream "tex" into the shared
// buffers, then turned into a GL texture of the largest level or into palettised software
// texels with their colour table.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/open_script.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/software_texture_table.h"
#include "renderapi/texture_slots.h"
#include "renderapi/texture_slots_internal.h"
#include "renderapi/vertex_emitters.h"

namespace {

constexpr const char kUploadSource[] = "renderapi/render_amiga";
constexpr char kFlareName[] = "MenuFlare.3df";
constexpr int32_t kShadedTableBytes = kShadedTableWords * 4;
constexpr int32_t kUnshadedTableBytes = kUnshadedTableWords * 4;

// What the software texture table says of a texture.
struct SoftwareChoice {
  bool masked = false;
  bool keyed = false;
  bool substitute = false;
};

const char* BaseName(const char* name) {
  const char* slash = strrchr(name, '\\');
  return slash != nullptr ? slash + 1 : name;
}

// Longer than any data-file entry name, so a name that does not fit names no file either.
constexpr size_t kFileNameRoom = 512;

SoftwareChoice ChooseSoftwareTreatment(const char* fileName, char (&fileToRead)[kFileNameRoom]) {
  SoftwareChoice choice;
  const char* base = BaseName(fileName);
  const char* value = LookupSoftwareTexture(SoftwareTextures, base);
  if (value == nullptr) return choice;
  choice.masked = strncmp(value, "M_", 2) == 0;
  choice.keyed = strncmp(value, "K_", 2) == 0;
  if (strncmp(value, "S_", 2) == 0 && base != fileName) {
    snprintf(fileToRead, sizeof fileToRead, "%.*ss_%s", int(base - fileName), fileName, base);
    choice.masked = choice.substitute = true;
  }
  return choice;
}

uint8_t* PaletteBuffer() {
  if (TextureSlots.paletteBuffer == nullptr)
    TextureSlots.paletteBuffer = static_cast<uint8_t*>(Sterta::Alloc(kTexturePaletteBytes));
  return TextureSlots.paletteBuffer;
}

uint8_t* TexelBuffer(int32_t bytes) {
  if (bytes > TextureSlots.texelCapacity) {
    Sterta::Free(TextureSlots.texelBuffer);
    TextureSlots.texelBuffer = nullptr;
    TextureSlots.texelCapacity = 0;
    TextureSlots.texelBuffer = static_cast<uint8_t*>(Sterta::Alloc(size_t(bytes)));
    TextureSlots.texelCapacity = bytes;
  }
  return TextureSlots.texelBuffer;
}

// Closes the stream "tex" however the read ends.
struct StreamCloser {
  ~StreamCloser() {
    try {
      TextureStream.Close();
    } catch (const Exception&) {
      // A read-only stream has nothing to write back; whatever failed is collected.
    }
  }
};

// The bytes of the open stream from its position on: in place for a memory stream, else read
// into the caller's storage.
ByteReader StreamBytes(DStream& stream, std::vector<uint8_t>& storage) {
  int32_t left = stream.Size() - stream.Tell();
  if (left <= 0) return ByteReader();
  const uint8_t* direct = nullptr;
  if (stream.GetDirectPtr(&direct) >= left) return ByteReader(direct, size_t(left));
  storage.resize(size_t(left));
  stream.Read(storage.data(), left);
  return ByteReader(storage.data(), storage.size());
}

// Every texel of the largest level's last row takes the value of the first texel.
void ApplyFlareFix(Texture3dfHeader& header) {
  int32_t size = Texture3dfTexelSize(header.format);
  size_t row = size_t(header.width) * size_t(header.height - 1) * size_t(size);
  for (int32_t x = 0; x < header.width; ++x)
    memcpy(header.texels + row + size_t(x) * size_t(size), header.texels, size_t(size));
}

// Reads the slot's file into the shared buffers; the slot's header takes the result only
// when the whole file was read, so a failed read leaves no earlier texture's texels behind.
void LoadSlotFile(TextureSlot& slot, SoftwareChoice& choice) {
  slot.headerData = {};
  const char* base = BaseName(slot.fileName);
  bool flare = strcasecmp(base, kFlareName) == 0;
  char fileToRead[kFileNameRoom];
  snprintf(fileToRead, sizeof fileToRead, "%s", slot.fileName);
  if (IsSoftwareRenderer()) choice = ChooseSoftwareTreatment(slot.fileName, fileToRead);

  StreamCloser closer;
  TextureStream.Close();
  OpenDataStream(TextureStream, fileToRead);
  if (TextureStream.kodw != kStreamOk) RaiseError("Brak dostepu do pliku %s", fileToRead);
  std::vector<uint8_t> storage;
  ByteReader reader = StreamBytes(TextureStream, storage);
  reader.Named(fileToRead).ReadsFor(&TextureStream);

  Texture3dfHeader header;
  Read3dfHeader(reader, header);
  if (header.format == kTextureFormatYiq || header.format == kTextureFormatP8)
    header.table = PaletteBuffer();
  header.texels = TexelBuffer(header.texelBytes);
  Read3dfData(reader, header);
  if (flare) ApplyFlareFix(header);
  slot.headerData = header;
}

bool IsPaletted(int32_t format) {
  return format == kTextureFormatYiq || format == kTextureFormatP8;
}

// A header made in memory is used as it stands; one that cannot describe its texels is not.
bool HeaderUsable(const Texture3dfHeader& h) {
  if (h.width <= 0 || h.height <= 0 || h.texels == nullptr) return false;
  if (IsPaletted(h.format) && h.table == nullptr) return false;
  int64_t top = int64_t(h.width) * h.height * Texture3dfTexelSize(h.format);
  return h.texelBytes >= top;
}

// The palette of a paletted texture: p8's own, or yiq's NCC table converted into `local`.
const uint8_t* PaletteOf(const Texture3dfHeader& h, uint8_t local[kTexturePaletteBytes]) {
  if (h.format == kTextureFormatP8) return static_cast<const uint8_t*>(h.table);
  ConvertYiqPalette(*static_cast<const NccTable*>(h.table), local);
  return local;
}

void TexImage(const Texture3dfHeader& h, GLint internalFormat, GLenum format, GLenum type,
              const void* pixels) {
  CheckGLErrors(kUploadSource, __LINE__);
  // Rows of 1-, 2- and 3-byte texels are packed tight, whatever their width.
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 1);
  GLFunctionTable.glTexImage2D(kGlTexture2D, 0, internalFormat, h.width, h.height, 0, format, type,
                               pixels);
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 4);
  CheckGLErrors(kUploadSource, __LINE__);
}

void UploadPalettedGL(const TextureSlot& slot, const Texture3dfHeader& h) {
  uint8_t local[kTexturePaletteBytes];
  const uint8_t* palette = PaletteOf(h, local);
  CheckGLErrors(kUploadSource, __LINE__);
  GLFunctionTable.glBindTexture(kGlTexture2D, slot.glName);
  if (GLExtensionFlags.palettedTexture) {
    GLFunctionTable.glColorTableEXT(kGlTexture2D, kGlRgb, 256, kGlRgba, kGlUnsignedByte, palette);
    CheckGLErrors(kUploadSource, __LINE__);
    TexImage(h, GLint(kGlColorIndex8Ext), kGlColorIndex, kGlUnsignedByte, h.texels);
    return;
  }
  // Mesa has no paletted textures: each texel becomes its entry's red, green and blue.
  size_t count = size_t(h.width) * size_t(h.height);
  auto* rgb = static_cast<uint8_t*>(Sterta::Alloc(count * 3));
  for (size_t i = 0; i < count; ++i) memcpy(rgb + i * 3, palette + size_t(h.texels[i]) * 4, 3);
  TexImage(h, GLint(kGlRgb), kGlRgb, kGlUnsignedByte, rgb);
  Sterta::Free(rgb);
}

void UploadArgb4444GL(const TextureSlot& slot, const Texture3dfHeader& h) {
  GLFunctionTable.glBindTexture(kGlTexture2D, slot.glName);
  size_t count = size_t(h.width) * size_t(h.height);
  auto* rgba = static_cast<uint8_t*>(Sterta::Alloc(count * 4));
  for (size_t i = 0; i < count; ++i) {
    uint16_t texel;
    memcpy(&texel, h.texels + i * 2, 2);
    uint8_t p = uint8_t(texel >> 8), q = uint8_t(texel & 0xFF);
    uint8_t* out = rgba + i * 4;
    out[0] = uint8_t((p & 0x0F) << 4);
    out[1] = uint8_t(q & 0xF0);
    out[2] = uint8_t((q & 0x0F) << 4);
    out[3] = uint8_t(p & 0xF0);
  }
  TexImage(h, GLint(kGlRgba), kGlRgba, kGlUnsignedByte, rgba);
  Sterta::Free(rgba);
}

void UploadToGL(int32_t index, TextureSlot& slot) {
  if (slot.glName == 0) GLFunctionTable.glGenTextures(1, &slot.glName);
  const Texture3dfHeader& h = *slot.header;
  if (!HeaderUsable(h)) return;  // nothing to show: the name stays without an image
  switch (h.format) {
    case kTextureFormatP8:
    case kTextureFormatYiq:
      UploadPalettedGL(slot, h);
      break;
    case kTextureFormatRgb565:
    case kTextureFormatRgb332:
      GLFunctionTable.glBindTexture(kGlTexture2D, slot.glName);
      TexImage(h, GLint(kGlRgb), kGlRgb,
               h.format == kTextureFormatRgb565 ? kGlUnsignedShort565 : kGlUnsignedByte332,
               h.texels);
      break;
    case kTextureFormatArgb4444:
      UploadArgb4444GL(slot, h);
      break;
    default:
      fputs("UNSUPPORTED TEXTURE\n", stderr);
      return;
  }
  ApplyTextureParams(index);
}

// Masked textures key the darkest colour their largest level uses (the first index on ties).
int32_t DarkestUsedIndex(const TextureSlot& slot, const Texture3dfHeader& h) {
  bool used[256] = {};
  size_t count = size_t(h.width) * size_t(h.height);
  for (size_t i = 0; i < count; ++i) used[slot.software.texels[i]] = true;
  int32_t key = 0;
  uint32_t best = 0x10000;
  for (int32_t index = 0; index < 256; ++index) {
    uint32_t colour = slot.software.colourTable[index];
    if (used[index] && colour < best) {
      best = colour;
      key = index;
    }
  }
  return key;
}

// Room for the colour table and the texels, kept across uploads while large enough.
bool MakeSoftwareBlock(TextureSlot& slot, const Texture3dfHeader& h, int32_t tableBytes) {
  size_t needed = size_t(tableBytes) + size_t(h.texelBytes);
  bool fits =
      slot.software.texels != nullptr && Sterta::BlockSize(slot.software.colourTable) >= needed;
  if (!fits) {
    DropSoftwareTexels(slot);
    auto* block = static_cast<uint8_t*>(Sterta::TryAlloc(needed));
    if (block == nullptr) return false;
    slot.software.colourTable = reinterpret_cast<const ShadeTable*>(block);
    TextureSlots.softwareCount += 1;
  }
  slot.software.texels = reinterpret_cast<const uint8_t*>(slot.software.colourTable) + tableBytes;
  slot.software.log2Width = Log2PowerOfTwo(h.width);
  slot.software.log2Height = Log2PowerOfTwo(h.height);
  slot.software.keyIndex = kKeyNone;
  slot.software.levelCount = Texture3dfLevelCount(h);
  TextureSlots.softwareBytes += h.texelBytes - slot.softwareBytes;
  slot.softwareBytes = h.texelBytes;
  return true;
}

void UploadToSoftware(int32_t index, TextureSlot& slot, const SoftwareChoice& choice) {
  const Texture3dfHeader h = *slot.header;
  bool unshaded = choice.masked || choice.keyed;
  if (!IsPaletted(h.format) || !HeaderUsable(h) ||
      !MakeSoftwareBlock(slot, h, unshaded ? kUnshadedTableBytes : kShadedTableBytes)) {
    FreeTexture(index);
    return;
  }
  auto* texels = const_cast<uint8_t*>(slot.software.texels);
  memcpy(texels, h.texels, size_t(h.texelBytes));
  uint8_t local[kTexturePaletteBytes];
  const ColourShifts& s = ScreenColourShifts;
  BuildShadeTable(const_cast<ShadeTable*>(slot.software.colourTable), PaletteOf(h, local),
                  s.redLoss, s.redShift, s.greenLoss, s.greenShift, s.blueLoss, s.blueShift,
                  unshaded ? 1 : 0);
  if (choice.substitute)
    slot.software.keyIndex = texels[0];
  else if (choice.masked)
    slot.software.keyIndex = DarkestUsedIndex(slot, h);
  else if (choice.keyed)
    slot.software.keyIndex = 255;
}

}  // namespace

void UploadTexture(int32_t index) {
  RenderStates.boundTexture = -1;
  TextureSlot* slot = MutableTextureSlotAt(index);
  if (slot == nullptr) return;
  SoftwareChoice choice;
  if (slot->fileName != nullptr) LoadSlotFile(*slot, choice);
  if (IsSoftwareRenderer())
    UploadToSoftware(index, *slot, choice);
  else
    UploadToGL(index, *slot);
}
