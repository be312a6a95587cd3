// Texture slots: the 512 slots of the renderer, their lazy upload and binding. A slot is made
// from a ".3df" file name (or a header in memory) and loaded the first time it is bound, for
// the back end that is active then: a GL texture of its largest level, or palettised texels
// with a colour table for the software rasteriser.
#pragma once

#include <cstdint>

#include "renderapi/3df/texture_3df.h"
#include "renderapi/soft_raster.h"

constexpr int32_t kTextureSlotCount = 512;

struct TextureSlot {
  int32_t flags;    // as given at creation; not interpreted
  uint32_t glName;  // 0 none
  // What the slot's GL texture was last given; -1 not yet.
  int32_t appliedMinFilter, appliedMagFilter, appliedWrap;
  SoftwareTexture software;  // zero until the software upload
  const char* fileName;      // stored behind the record; null for a slot made from a header
  Texture3dfHeader* header;  // points at headerData
  int32_t softwareBytes;     // texel bytes counted in the totals, 0 while nothing is counted
  Texture3dfHeader headerData;
};

// Called by the render system: all slots empty (their records given back, no GL call).
void ClearTextureSlots();
// Only while the display is open: drops every slot's GL texture and software texels, so each
// is loaded again when next bound; the slots keep their files.
void ReleaseTextureUploads();
void FreeAllTextures();
// The shared palette and texel buffers of the upload.
void FreeTextureUploadBuffers();

// Any previous texture of the slot is freed; nothing is read until the first bind. Indexes
// outside 0..511 are a failed assertion.
void CreateTextureFromFile(int32_t index, const char* fileName, int32_t flags);
// The header's table and texel pointers are used as they stand at upload.
void CreateTextureFromHeader(int32_t index, const Texture3dfHeader& header, int32_t flags);
void FreeTexture(int32_t index);
// Loads and converts the slot for the active back end. A missing file is fatal ("Brak
// dostepu do pliku %s"), a damaged one a failed assertion; on the software renderer a slot
// that is not palettised (or finds no memory) becomes empty.
void UploadTexture(int32_t index);
void UploadAllTextures();
// -1 unbinds; an empty slot disables texturing (GL). Binding the bound slot sends nothing.
void BindTexture(int32_t index);
// Sends the cache's filters and wrap to the slot's GL texture where they differ.
void ApplyTextureParams(int32_t index);

// The slot's record, or null for an empty slot or an index outside 0..511.
const TextureSlot* TextureSlotAt(int32_t index);

// The software texture totals (the statistics overlay).
int64_t TextureMemoryBytes();
int32_t TexturesInMemory();
