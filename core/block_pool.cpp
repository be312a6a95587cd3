/*
 * Cuts aligned pieces in order from larger heap blocks, linked from newest to oldest. Only the
 * newest block is cut; a released piece's space is not handed out again, and a block is freed when
 * its last live piece goes or by FreeAll. Init comes first, since it sets the sizes.
 */
#include "core/block_pool.h"

#include <cstdlib>

// Block: a header followed by its data area; the header's size keeps the data area aligned.
struct BlockPool::Block {
  Block* older;
  int32_t liveCount;
  uint8_t* data;
};

namespace {

int32_t RoundUp(int32_t n, int32_t to) { return (n + to - 1) / to * to; }

size_t HeaderSize(int32_t alignment) {
  return size_t(RoundUp(int32_t(sizeof(BlockPool::Block)), alignment));
}

}  // namespace

void BlockPool::Init(int32_t size, int32_t pieceAlignment) {
  alignment = pieceAlignment < 4 ? 4 : pieceAlignment;
  blockSize = RoundUp(size, alignment);
  newest = nullptr;
  remaining = 0;
}

void* BlockPool::Alloc(int32_t n) {
  if (n <= 0 || n > blockSize) return nullptr;
  n = RoundUp(n, alignment);
  if (n > blockSize) return nullptr;
  if (newest != nullptr && remaining >= n) {
    // With alignment 8 and size 100, blockSize is 104: Alloc(10) takes 16 and leaves 88, so the
    // next piece starts at 104 - 88 = 16.
    uint8_t* piece = newest->data + (blockSize - remaining);
    remaining -= n;
    ++newest->liveCount;
    return piece;
  }
  size_t header = HeaderSize(alignment);
  // aligned_alloc keeps pieces of 16-byte pools aligned; malloc suffices below that.
  void* raw = alignment > 16 ? aligned_alloc(size_t(alignment), header + size_t(blockSize))
                             : malloc(header + size_t(blockSize));
  if (raw == nullptr) return nullptr;
  Block* block = static_cast<Block*>(raw);
  block->older = newest;
  block->liveCount = 1;
  block->data = static_cast<uint8_t*>(raw) + header;
  newest = block;
  remaining = blockSize - n;
  return block->data;
}

void BlockPool::Release(void* pointer) {
  auto address = reinterpret_cast<uintptr_t>(pointer);
  Block** link = &newest;
  for (Block* block = newest; block != nullptr; link = &block->older, block = block->older) {
    auto start = reinterpret_cast<uintptr_t>(block->data);
    if (address < start || address >= start + uintptr_t(blockSize)) continue;
    if (--block->liveCount > 0) return;
    // remaining describes only the newest block. The older one taking its place has no recorded
    // tail, so zero makes the next Alloc start a new block.
    if (block == newest) remaining = 0;
    *link = block->older;
    free(block);
    return;
  }
}

void BlockPool::FreeAll() {
  while (newest != nullptr) {
    Block* older = newest->older;
    free(newest);
    newest = older;
  }
  remaining = 0;
}
