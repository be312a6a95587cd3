/*
 * Shares one set of texture slots among callers that ask by file name. The single static manager
 * keeps a list of nodes, one per loaded name, and a byte table marking which slots are free; both
 * must change together. AddTexture searches the nodes first and loads only on a miss, Release
 * touches counts alone, and Cleanup or Shutdown hands slots back to the render layer. Lookups are
 * linear scans over the nodes.
 */
#include "main/bitmapengine/texture_manager.h"

#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "renderapi/texture_slots.h"

namespace {

struct TextureManagerState {
  std::vector<TextureNode> nodes;  // in order of creation
  // Non-zero means free, so a table of zeroes would mean that no slot can be handed out.
  uint8_t freeSlots[kTextureSlotCount];

  // Must stay constexpr: the constinit manager below depends on it. It marks every slot free, and
  // assigning a fresh state is how both the reset and Shutdown forget everything.
  constexpr TextureManagerState() : freeSlots() {
    for (uint8_t& free : freeSlots) free = 1;
  }
};

// Constant-initialised: there before any static initialiser could ask for a texture.
constinit TextureManagerState manager;

// The slots themselves are the render layer's to reset; this forgets the names.
const StateReset textureManagerReset(ResetLayer::kResources,
                                     [] { manager = TextureManagerState(); });

// With slots 0 and 1 taken and 2 free it gives 2; a slot freed by Cleanup is therefore reused
// before higher ones.
int32_t LowestFreeSlot() {
  for (int32_t slot = 0; slot < kTextureSlotCount; ++slot)
    if (manager.freeSlots[slot] != 0) return slot;
  return -1;
}

}  // namespace

int32_t TxtMan::AddTexture(const char* name) {
  if (name == nullptr) return -1;
  for (TextureNode& node : manager.nodes) {
    if (node.name == name) {
      ++node.useCount;
      return node.slot;
    }
  }
  int32_t slot = LowestFreeSlot();
  if (slot < 0) return -1;
  GameLogPrintf("Add texture: %d,%s\n", slot, name);
  try {
    CreateTextureFromFile(slot, name, 0);
    UploadTexture(slot);
  } catch (const Exception&) {
    // The reason is collected; the slot stays free and holds nothing half-loaded.
    FreeTexture(slot);
    return -1;
  }
  // Recorded only after load and upload succeeded, so a failed name leaves neither a node nor a
  // taken slot. The count starts at 1 for this caller.
  manager.nodes.push_back({1, slot, name});
  manager.freeSlots[slot] = 0;
  return slot;
}

void TxtMan::Release(int32_t slot) {
  for (TextureNode& node : manager.nodes)
    if (node.slot == slot) --node.useCount;
}

void TxtMan::Cleanup() {
  GameLogPrintf("TxtMan - cleanup\n");
  std::vector<TextureNode> kept;
  for (const TextureNode& node : manager.nodes) {
    // Tests for exactly zero, so a node whose count went negative is kept too.
    if (node.useCount != 0) {
      kept.push_back(node);
      continue;
    }
    FreeTexture(node.slot);
    manager.freeSlots[node.slot] = 1;
  }
  manager.nodes.swap(kept);
  ReleaseTextureUploads();
}

void TxtMan::Shutdown() {
  // The nodes are the only record of which slots hold textures, so they are walked before the
  // state is replaced.
  for (const TextureNode& node : manager.nodes) FreeTexture(node.slot);
  manager = TextureManagerState();
}

// The pointer goes into the node vector: AddTexture, Cleanup and Shutdown can all invalidate it,
// so use it at once and do not store it.
const TextureNode* TxtMan::Find(const char* name) {
  if (name == nullptr) return nullptr;
  for (const TextureNode& node : manager.nodes)
    if (node.name == name) return &node;
  return nullptr;
}

int32_t TxtMan::FreeSlotCount() {
  int32_t count = 0;
  for (uint8_t free : manager.freeSlots) count += free != 0 ? 1 : 0;
  return count;
}

void TextureManagerCleanup() { TxtMan::Cleanup(); }

int32_t FreeTextureSlots() { return TxtMan::FreeSlotCount(); }
