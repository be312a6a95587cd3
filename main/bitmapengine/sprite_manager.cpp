/*
 * Keeps the program's shared sprite list and connects names to blocks in the sprite data files.
 * Load only attaches a block, so the data file goes on owning it and must keep it while the sprite
 * is in use. The list registers itself during static initialisation, and a kResources reset
 * empties it.
 */
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprites.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

// Storage whose destructor never runs: nothing is freed from a static destructor.
template <class T>
union Unfinalised {
  constexpr Unfinalised() : value() {}
  ~Unfinalised() {}
  T value;
};
// Constant initialisation has the list ready before spriteListEntry's constructor registers it.
constinit Unfinalised<SpriteManager> spriteList;

struct SpriteListEntry {
  SpriteListEntry() { RegisterResourceList(ResourceListOrder::kSprites, spriteList.value); }
};
const SpriteListEntry spriteListEntry;

const StateReset spriteListReset(ResetLayer::kResources, [] { spriteList.value.FreeAll(); });

// A name found with a null block counts as missing, so Load goes on to the next file.
bool FindBlock(DataFile& file, const char* name, uint8_t** block, int32_t* size) {
  return file.Find(name, block, size, 1) != 0 && *block != nullptr;
}

}  // namespace

void SpriteManager::Load(Sprite& sprite, const char* name) {
  uint8_t* block = nullptr;
  int32_t size = 0;
  if (!FindBlock(CommonSpriteDataFile, name, &block, &size) &&
      !FindBlock(LocationSpriteDataFile, name, &block, &size))
    RaiseError("Unable to load sprite: %s", name);
  sprite.Attach(block, size_t(size), name);
}

SpriteManager& SpriteList() { return spriteList.value; }

void ReloadAllSprites() { spriteList.value.ReloadAll(); }
