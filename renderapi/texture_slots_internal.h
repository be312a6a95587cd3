// What the texture slot files share: the slot table with its totals and upload buffers, and
// the GL values of the upload.
#pragma once

#include <cstdint>

#include "renderapi/render_amiga/gl_types.h"
#include "renderapi/texture_slots.h"

class DStream;

struct TextureSlotState {
  TextureSlot* slots[kTextureSlotCount] = {};
  int32_t softwareBytes = 0;  // texel bytes of the software textures held
  int32_t softwareCount = 0;
  uint8_t* paletteBuffer = nullptr;  // kTexturePaletteBytes, made on first need
  uint8_t* texelBuffer = nullptr;    // grown to the largest texel byte count seen
  int32_t texelCapacity = 0;
};

extern TextureSlotState TextureSlots;
// The stream "tex" the uploads read through.
extern DStream TextureStream;

TextureSlot* MutableTextureSlotAt(int32_t index);
// Gives back the slot's software texels (and takes them out of the totals); the rasteriser
// lets go of them first.
void DropSoftwareTexels(TextureSlot& slot);

constexpr GLenum kGlColorIndex = 0x1900;
constexpr GLenum kGlRgb = 0x1907;
constexpr GLenum kGlTextureMagFilter = 0x2800;
constexpr GLenum kGlTextureMinFilter = 0x2801;
constexpr GLenum kGlTextureWrapS = 0x2802;
constexpr GLenum kGlTextureWrapT = 0x2803;
constexpr GLenum kGlClamp = 0x2900;
constexpr GLenum kGlRepeat = 0x2901;
constexpr GLenum kGlUnpackAlignment = 0x0CF5;
constexpr GLenum kGlUnsignedByte332 = 0x8032;
constexpr GLenum kGlColorIndex8Ext = 0x80E5;
constexpr GLenum kGlUnsignedShort565 = 0x8363;
