/*
 * Checks how BlockPool cuts pieces from blocks, refuses sizes that cannot fit, frees a block once
 * its pieces are released, and aligns what it hands out.
 */
#include "core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(BlockPool, RejectsEmptyAndOversizedRequests) {
  BlockPool pool;
  pool.Init(10);
  EXPECT_EQ(pool.blockSize, 12);
  EXPECT_EQ(pool.Alloc(0), nullptr);
  EXPECT_EQ(pool.Alloc(13), nullptr);
  EXPECT_EQ(pool.newest, nullptr);
}

TEST(BlockPool, PiecesFillABlockThenStartAnother) {
  BlockPool pool;
  pool.Init(10);
  auto* a = static_cast<uint8_t*>(pool.Alloc(5));
  auto* b = static_cast<uint8_t*>(pool.Alloc(4));
  EXPECT_EQ(b, a + 8);
  // With 4-byte rounding the 5 bytes take 8 and the 4 bytes take 4, which uses up the 12-byte
  // block exactly.
  EXPECT_EQ(pool.remaining, 0);
  BlockPool::Block* first = pool.newest;
  void* c = pool.Alloc(1);
  EXPECT_NE(pool.newest, first);
  EXPECT_EQ(pool.remaining, 8);
  // Releasing both pieces of the older block frees it; the newest stays.
  pool.Release(a);
  pool.Release(b);
  pool.Release(&pool);  // belongs to no block
  // Freeing the older block must not disturb the newest, which goes on right behind c.
  void* d = pool.Alloc(4);
  EXPECT_EQ(static_cast<uint8_t*>(d), static_cast<uint8_t*>(c) + 4);
  pool.FreeAll();
  EXPECT_EQ(pool.newest, nullptr);
}

TEST(BlockPool, ReleasingTheNewestBlockStartsANewOne) {
  BlockPool pool;
  pool.Init(64);
  void* only = pool.Alloc(8);
  pool.Release(only);
  EXPECT_EQ(pool.newest, nullptr);
  // A leftover count here would let the next Alloc cut from the freed block.
  EXPECT_EQ(pool.remaining, 0);
  EXPECT_NE(pool.Alloc(8), nullptr);
  pool.FreeAll();
}

TEST(BlockPool, PiecesKeepTheRequestedAlignment) {
  for (int32_t alignment : {4, 8, 16}) {
    BlockPool pool;
    pool.Init(100, alignment);
    for (int n : {1, 3, 5, 9}) {
      void* p = pool.Alloc(n);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % uintptr_t(alignment), 0u) << alignment;
    }
    pool.FreeAll();
  }
}
