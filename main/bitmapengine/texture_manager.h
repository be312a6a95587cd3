// The texture manager: textures shared by file name over the renderer's 512 texture slots,
// with use counts. A name's first AddTexture loads it into the lowest free slot; later ones
// only raise its count. Release only lowers counts; Cleanup frees what is no longer used.
#pragma once

#include <cstdint>
#include <string>

struct TextureNode {
  int32_t useCount;
  int32_t slot;
  std::string name;  // as given, compared exactly (case-sensitive)
};

class TxtMan {
 public:
  // The slot of the texture, -1 when all 512 slots are used or it cannot be loaded (the
  // name then gets no node, so a later request tries again).
  static int32_t AddTexture(const char* name);
  // Lowers the count of every node holding the slot; frees nothing, and may go below 0.
  static void Release(int32_t slot);
  // Frees the textures whose count is exactly 0, then drops every remaining upload (each is
  // loaded again when next bound).
  static void Cleanup();
  // Frees every texture held and forgets all names. The game's shutdown calls it before the
  // video shuts down; no static destructor touches GL.
  static void Shutdown();

  // The node of the name, or null.
  static const TextureNode* Find(const char* name);
  // Non-zero bytes of the free-slot table.
  static int32_t FreeSlotCount();
};

void TextureManagerCleanup();
// Free texture slots of the texture manager (the statistics overlay).
int32_t FreeTextureSlots();
