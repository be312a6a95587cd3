// The 512 texture slots: creation, freeing, release of the uploads, binding and the texture
// parameters. The upload itself is in texture_slots_upload.cpp.
#include "renderapi/texture_slots.h"

#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/software_texture_table.h"
#include "renderapi/texture_slots_internal.h"

// Keeps one heap record per texture slot and leaves loading to the first bind: creation stores
// only a file name or header, and BindTexture calls UploadTexture when the active back end finds
// nothing loaded. TextureSlots owns the records, while RenderStates.boundTexture remembers the
// last index bound so that repeated binds cost nothing. FreeTexture and ReleaseTextureUploads
// therefore set that index to -1 before they drop anything. Filters and wrap are remembered per
// slot, and ApplyTextureParams sends only what differs.
constinit TextureSlotState TextureSlots;
DStream TextureStream("tex");

namespace {

constexpr const char kSlotSource[] = "renderapi/render_amiga";

bool InRange(int32_t index) { return index >= 0 && index < kTextureSlotCount; }

// With -1 recorded, the comparisons in ApplyTextureParams fail and all parameters are sent again.
// A new GL texture object needs this because it starts with GL's default parameters.
void ForgetAppliedParams(TextureSlot& slot) {
  slot.appliedMinFilter = slot.appliedMagFilter = slot.appliedWrap = -1;
}

void DeleteGLTexture(TextureSlot& slot) {
  if (slot.glName == 0) return;
  GLFunctionTable.glDeleteTextures(1, &slot.glName);
  slot.glName = 0;
}

// Record and file name share one allocation, so a single free of the record releases both. The old
// slot goes first, which also resets the bound index and lets the new texture be bound under the
// same number.
TextureSlot* NewSlot(int32_t index, const char* fileName, int32_t flags) {
  KASSERT(InRange(index), kSlotSource);
  FreeTexture(index);
  // The terminator is counted: "a.3df" takes 6 bytes behind the record, and a null name takes 0.
  size_t nameBytes = fileName != nullptr ? strlen(fileName) + 1 : 0;
  auto* slot = static_cast<TextureSlot*>(Sterta::Alloc(sizeof(TextureSlot) + nameBytes));
  memset(slot, 0, sizeof(TextureSlot));
  slot->flags = flags;
  ForgetAppliedParams(*slot);
  // Points into the record itself, so a record must not be copied or moved bytewise.
  slot->header = &slot->headerData;
  if (fileName != nullptr) {
    char* name = reinterpret_cast<char*>(slot + 1);
    memcpy(name, fileName, nameBytes);
    slot->fileName = name;
  }
  TextureSlots.slots[index] = slot;
  return slot;
}

// Gives back every record and buffer without a GL call: the context may be gone already.
void ForgetAllSlots() {
  for (TextureSlot*& slot : TextureSlots.slots) {
    if (slot == nullptr) continue;
    DropSoftwareTexels(*slot);
    Sterta::Free(slot);
    slot = nullptr;
  }
}

void ResetTextureSlots() {
  // The records and buffers must be freed before the table is overwritten below, or their pointers
  // would be lost.
  ForgetAllSlots();
  FreeTextureUploadBuffers();
  TextureSlots = TextureSlotState();
  TextureStream.Close();
  ResetSoftwareTextureTable();
  RenderStates.boundTexture = -1;
  SetTextureParamsApplier(ApplyTextureParams);
}
const StateReset textureSlotsReset(ResetLayer::kRender, ResetTextureSlots);

// The state cache re-sends the bound texture's filters and wrap through the slots.
const bool applierInstalled = (SetTextureParamsApplier(ApplyTextureParams), true);

}  // namespace

TextureSlot* MutableTextureSlotAt(int32_t index) {
  return InRange(index) ? TextureSlots.slots[index] : nullptr;
}

const TextureSlot* TextureSlotAt(int32_t index) { return MutableTextureSlotAt(index); }

void DropSoftwareTexels(TextureSlot& slot) {
  if (slot.software.colourTable != nullptr) {
    // The rasteriser may still hold this texture; it must never read it after the free.
    BindRasterTexture(nullptr);
    Sterta::Free(const_cast<ShadeTable*>(slot.software.colourTable));
  }
  slot.software.colourTable = nullptr;
  slot.software.texels = nullptr;
  // A non-zero byte count also marks the slot as counted. Dropping 4096 bytes lowers the totals by
  // 4096 and 1, then the zero keeps a second call from subtracting again.
  if (slot.softwareBytes != 0) {
    TextureSlots.softwareBytes -= slot.softwareBytes;
    TextureSlots.softwareCount -= 1;
    slot.softwareBytes = 0;
  }
}

void ClearTextureSlots() { ForgetAllSlots(); }

void CreateTextureFromFile(int32_t index, const char* fileName, int32_t flags) {
  KASSERT(fileName != nullptr, kSlotSource);
  NewSlot(index, fileName, flags);
}

// The header is copied after NewSlot has freed the old record, so it must not lie inside that
// slot's present record. Tables and texels it points to are not copied here.
void CreateTextureFromHeader(int32_t index, const Texture3dfHeader& header, int32_t flags) {
  NewSlot(index, nullptr, flags)->headerData = header;
}

void FreeTexture(int32_t index) {
  // Reset whichever index is freed: DropSoftwareTexels may unbind another slot's texture from the
  // rasteriser, and a stale index would make BindTexture skip binding it again.
  RenderStates.boundTexture = -1;
  TextureSlot* slot = MutableTextureSlotAt(index);
  if (slot == nullptr) return;
  DeleteGLTexture(*slot);
  ForgetAppliedParams(*slot);
  DropSoftwareTexels(*slot);
  Sterta::Free(slot);
  TextureSlots.slots[index] = nullptr;
}

void FreeAllTextures() {
  RenderStates.boundTexture = -1;
  for (int32_t index = 0; index < kTextureSlotCount; ++index) FreeTexture(index);
}

void ReleaseTextureUploads() {
  if (!IsDisplayOpen()) return;
  RenderStates.boundTexture = -1;
  for (TextureSlot* slot : TextureSlots.slots) {
    if (slot == nullptr) continue;
    DropSoftwareTexels(*slot);
    DeleteGLTexture(*slot);
    ForgetAppliedParams(*slot);
  }
}

void FreeTextureUploadBuffers() {
  Sterta::Free(TextureSlots.paletteBuffer);
  TextureSlots.paletteBuffer = nullptr;
  Sterta::Free(TextureSlots.texelBuffer);
  TextureSlots.texelBuffer = nullptr;
  // The capacity describes the buffer just freed, so it must return to 0 with it.
  TextureSlots.texelCapacity = 0;
}

void UploadAllTextures() {
  for (int32_t index = 0; index < kTextureSlotCount; ++index) UploadTexture(index);
}

void BindTexture(int32_t index) {
  // The request is dropped, not deferred: boundTexture stays as it was, even for -1.
  if (RenderStates.texturingOff) return;
  bool software = IsSoftwareRenderer() != 0;
  if (index == -1) {
    RenderStates.boundTexture = -1;
    if (software)
      BindRasterTexture(nullptr);
    else
      GLFunctionTable.glDisable(kGlTexture2D);
    return;
  }
  TextureSlot* slot = MutableTextureSlotAt(index);
  if (slot == nullptr) {
    if (!software) GLFunctionTable.glDisable(kGlTexture2D);
    return;
  }
  if (software) {
    if (slot->software.texels == nullptr) {
      UploadTexture(index);
      // Looked up again because the upload can empty the slot, which would leave the old pointer
      // dangling.
      slot = MutableTextureSlotAt(index);
      if (slot == nullptr) return;
    }
    if (index == RenderStates.boundTexture) return;
    RenderStates.boundTexture = index;
    BindRasterTexture(&slot->software);
    return;
  }
  if (slot->glName == 0) {
    UploadTexture(index);
    slot = MutableTextureSlotAt(index);
    if (slot == nullptr) {
      GLFunctionTable.glDisable(kGlTexture2D);
      return;
    }
  }
  // Changed filters are not sent on this path; they reach the bound texture through the installed
  // applier.
  if (index == RenderStates.boundTexture) return;
  GLFunctionTable.glEnable(kGlTexture2D);
  RenderStates.boundTexture = index;
  GLFunctionTable.glBindTexture(kGlTexture2D, slot->glName);
  ApplyTextureParams(index);
}

// Binds the slot's texture without updating boundTexture, so the index should be the one recorded
// there.
void ApplyTextureParams(int32_t index) {
  TextureSlot* slot = MutableTextureSlotAt(index);
  if (slot == nullptr || slot->glName == 0) return;
  // glTexParameteri acts on the currently bound texture, so the bind has to come first.
  GLFunctionTable.glBindTexture(kGlTexture2D, slot->glName);
  if (slot->appliedMinFilter != int32_t(RenderStates.minFilter)) {
    GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureMinFilter,
                                    GLint(RenderStates.minFilter));
    slot->appliedMinFilter = int32_t(RenderStates.minFilter);
  }
  if (slot->appliedMagFilter != int32_t(RenderStates.magFilter)) {
    GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureMagFilter,
                                    GLint(RenderStates.magFilter));
    slot->appliedMagFilter = int32_t(RenderStates.magFilter);
  }
  if (slot->appliedWrap != RenderStates.textureWrap) {
    // Only 1 repeats; every other value clamps, in both directions alike.
    GLint wrap = RenderStates.textureWrap == 1 ? GLint(kGlRepeat) : GLint(kGlClamp);
    GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureWrapS, wrap);
    GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureWrapT, wrap);
    slot->appliedWrap = RenderStates.textureWrap;
  }
}

// The total is kept in 32 bits and widened only on return.
int64_t TextureMemoryBytes() { return TextureSlots.softwareBytes; }
int32_t TexturesInMemory() { return TextureSlots.softwareCount; }
