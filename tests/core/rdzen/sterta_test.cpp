#include "core/rdzen/sterta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "tests/support/capture.h"

namespace {

std::string Describe(const char* markers, size_t size) {
  return std::string(markers) + "  " + std::to_string(size) + "\n";
}

// Puts a damaged back guard right again, so the block can be freed at the end of a case.
void RepairBackGuard(void* block, size_t size) {
  memset(static_cast<char*>(block) + size, 0xDD, 4);
}

}  // namespace

TEST(Sterta, ZeroLengthRequests) {
  const int64_t live = Sterta::aktlb;
  EXPECT_THROW(Sterta::Alloc(0), Exception);
  EXPECT_EQ(KernelErrorCode, 6);
  EXPECT_STREQ(KernelErrorText, "proba przydzielenia bloku o zerowej dlugosci\n");
  void* empty = Sterta::TryAlloc(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Sterta::BlockSize(empty), 0u);
  Sterta::Free(empty);
  EXPECT_EQ(Sterta::aktlb, live);
}

TEST(Sterta, StatisticsCountSixteenBytesOverhead) {
  // The reset before each case starts the maxima from what is live.
  const int64_t live = Sterta::aktlb, used = Sterta::aktup;
  EXPECT_EQ(Sterta::maxlb, live);
  EXPECT_EQ(Sterta::maxup, used);
  void* a = Sterta::Alloc(10);
  void* b = Sterta::Alloc(20);
  EXPECT_EQ(Sterta::aktup - used, 62);
  EXPECT_EQ(Sterta::aktlb - live, 2);
  Sterta::Free(a);
  EXPECT_EQ(Sterta::aktup - used, 36);
  EXPECT_EQ(Sterta::maxup - used, 62);
  EXPECT_EQ(Sterta::maxlb - live, 2);
  EXPECT_EQ(Sterta::BlockSize(b), 20u);
  Sterta::Free(b);
}

TEST(Sterta, CallerAreaIsSixteenByteAligned) {
  for (size_t size : {1u, 3u, 17u, 100u}) {
    void* p = Sterta::Alloc(size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
    Sterta::Free(p);
  }
}

TEST(Sterta, FreeOfNullIsIgnoredAndDoubleFreeIsFatal) {
  Sterta::Free(nullptr);
  void* keep = Sterta::Alloc(8);
  void* p = Sterta::Alloc(8);
  Sterta::Free(p);
  EXPECT_THROW(Sterta::Free(p), Exception);
  EXPECT_EQ(KernelErrorCode, 5);
  EXPECT_EQ(std::string(KernelErrorText)
                .rfind("uzyty nieprawidlowy wskaznik w operacji na stercie: 0x", 0),
            0u);
  Sterta::Free(keep);
}

TEST(Sterta, PointerWithNoLiveBlockIsFatal) {
  int local = 0;
  EXPECT_THROW(Sterta::Free(&local), Exception);
  EXPECT_EQ(KernelErrorCode, 5);
}

// With thousands of live blocks (the table well past its static size), every pointer that is
// not the start of a live caller's area is refused, and nothing live is disturbed by it.
TEST(Sterta, PointersThatAreNoLiveBlockAreRefusedAmongManyLiveOnes) {
  std::vector<char*> blocks;
  for (int i = 0; i < 3000; ++i) blocks.push_back(static_cast<char*>(Sterta::Alloc(32)));
  char* freed = static_cast<char*>(Sterta::Alloc(32));
  Sterta::Free(freed);
  int local = 0;
  const void* bad[] = {freed,  blocks[1500] + 1, blocks[1500] + 16, blocks[10] - 4, blocks[10] - 32,
                       &local, &blocks};
  const int64_t live = Sterta::aktlb, used = Sterta::aktup;
  for (const void* pointer : bad) {
    KernelErrorCode = 0;
    EXPECT_THROW(Sterta::Free(const_cast<void*>(pointer)), Exception) << pointer;
    EXPECT_EQ(KernelErrorCode, 5) << pointer;
    KernelErrorCode = 0;
    EXPECT_THROW(Sterta::BlockSize(pointer), Exception) << pointer;
    EXPECT_EQ(KernelErrorCode, 5) << pointer;
  }
  EXPECT_EQ(Sterta::aktlb, live);
  EXPECT_EQ(Sterta::aktup, used);
  for (char* block : blocks) Sterta::Free(block);
}

// A released block's header still names its old slot: once another block holds that slot, or
// the memory has gone back to the system, the pointer is refused all the same.
TEST(Sterta, ReleasedBlocksAreRefusedWhenTheirSlotIsReusedOrTheirMemoryUnmapped) {
  char* first = static_cast<char*>(Sterta::Alloc(40));
  Sterta::Free(first);
  void* reuser = Sterta::Alloc(400);  // takes the slot just freed, at another address
  ASSERT_NE(reuser, first);
  void* large = Sterta::Alloc(size_t(64) << 20);  // mapped on its own, unmapped on release
  Sterta::Free(large);
  const int64_t live = Sterta::aktlb;
  for (void* pointer : {static_cast<void*>(first), large}) {
    KernelErrorCode = 0;
    EXPECT_THROW(Sterta::Free(pointer), Exception) << pointer;
    EXPECT_EQ(KernelErrorCode, 5) << pointer;
  }
  EXPECT_EQ(Sterta::aktlb, live);
  EXPECT_EQ(Sterta::BlockSize(reuser), 400u);
  Sterta::Free(reuser);
}

TEST(Sterta, OverrunIsReportedWithItsNeighbours) {
  std::vector<void*> blocks;
  for (size_t size : {5u, 6u, 7u}) blocks.push_back(Sterta::Alloc(size));
  // Block order in the report follows addresses, so find the middle one by its size.
  char* victim = static_cast<char*>(blocks[1]);
  victim[6] = 0;  // one byte past the caller's area
  EXPECT_THROW(Sterta::Free(victim), Exception);
  EXPECT_EQ(KernelErrorCode, 4);
  std::string text = KernelErrorText;
  EXPECT_EQ(text.rfind("uszkodzony blok pamieci\n\n", 0), 0u);
  EXPECT_NE(text.find("_X  6\n"), std::string::npos);
  EXPECT_NE(text.find("__  5\n"), std::string::npos);
  EXPECT_NE(text.find("__  7\n"), std::string::npos);
  RepairBackGuard(victim, 6);
  for (void* block : blocks) Sterta::Free(block);
}

// The damaged block's report shows the blocks from two before to two after it in address
// order, as many as exist.
TEST(Sterta, DamagedBlockReportShowsTwoNeighboursOnEachSide) {
  ASSERT_EQ(Sterta::aktlb, 0) << "a block of an earlier case is still live";
  struct Block {
    char* area;
    size_t size;
  };
  std::vector<Block> blocks;
  for (size_t size = 101; size <= 107; ++size)
    blocks.push_back({static_cast<char*>(Sterta::Alloc(size)), size});
  std::sort(blocks.begin(), blocks.end(),
            [](const Block& a, const Block& b) { return a.area < b.area; });
  for (int victim : {0, 1, 3, 5, 6}) {
    SCOPED_TRACE(victim);
    Block& damaged = blocks[size_t(victim)];
    damaged.area[damaged.size] = 0;
    ClearErrorText();
    EXPECT_THROW(Sterta::Free(damaged.area), Exception);
    EXPECT_EQ(KernelErrorCode, 4);
    std::string expected = "uszkodzony blok pamieci\n\n";
    for (int i = std::max(0, victim - 2); i <= std::min(6, victim + 2); ++i)
      expected += Describe(i == victim ? "_X" : "__", blocks[size_t(i)].size);
    EXPECT_EQ(std::string(KernelErrorText), expected + "\n");
    RepairBackGuard(damaged.area, damaged.size);
  }
  for (const Block& block : blocks) Sterta::Free(block.area);
}

TEST(Sterta, DamagedFrontGuardIsMarked) {
  char* p = static_cast<char*>(Sterta::Alloc(4));
  p[-1] = 0;
  EXPECT_THROW(Sterta::BlockSize(p), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("X_  4\n"), std::string::npos);
  p[-1] = char(0xDD);
  Sterta::Free(p);
}

TEST(Sterta, TableGrowsPastItsStaticCapacity) {
  const int64_t live = Sterta::aktlb;
  std::vector<void*> blocks;
  for (int i = 0; i < 4100; ++i) blocks.push_back(Sterta::Alloc(1 + i % 7));
  EXPECT_EQ(Sterta::aktlb - live, 4100);
  // Free in an order unrelated to addresses; every lookup must still succeed.
  for (size_t i = 0; i < blocks.size(); i += 2) Sterta::Free(blocks[i]);
  for (size_t i = 1; i < blocks.size(); i += 2) Sterta::Free(blocks[i]);
  EXPECT_EQ(Sterta::aktlb, live);
  EXPECT_EQ(Sterta::maxlb - live, 4100);
}

// Allocations and releases in a seeded random order, checked against a plain map: the table
// finds every live block with its size and nothing else, through growth and many removals.
TEST(Sterta, RandomTrafficKeepsEveryLiveBlockFindable) {
  const int64_t live = Sterta::aktlb, used = Sterta::aktup;
  std::map<void*, size_t> reference;
  std::vector<void*> order;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int step = 0; step < 30000; ++step) {
    if (order.empty() || next() % 100 < 55) {
      size_t size = 1 + next() % 200;
      void* p = Sterta::Alloc(size);
      ASSERT_EQ(reference.count(p), 0u);
      reference[p] = size;
      order.push_back(p);
    } else {
      size_t at = next() % order.size();
      void* p = order[at];
      ASSERT_EQ(Sterta::BlockSize(p), reference[p]);
      Sterta::Free(p);
      reference.erase(p);
      order[at] = order.back();
      order.pop_back();
    }
  }
  int64_t bytes = 0;
  for (const auto& [p, size] : reference) {
    ASSERT_EQ(Sterta::BlockSize(p), size);
    bytes += int64_t(size) + Sterta::kOverhead;
  }
  EXPECT_EQ(Sterta::aktlb - live, int64_t(reference.size()));
  EXPECT_EQ(Sterta::aktup - used, bytes);
  for (void* p : order) Sterta::Free(p);
  EXPECT_EQ(Sterta::aktlb, live);
}

TEST(Sterta, ReportListsLiveBlocksInAddressOrder) {
  ASSERT_EQ(Sterta::aktlb, 0) << "a block of an earlier case is still live";
  TempDir dir;
  std::string path = dir.File("heap.log");
  Log log;
  log.Open(path.c_str(), 1);
  void* a = Sterta::Alloc(1000);
  void* b = Sterta::Alloc(100);
  static_cast<char*>(b)[100] = 1;
  Sterta::ReportBlocks(log);
  log.Close();
  std::string text = ReadWholeFile(path);
  EXPECT_EQ(text.rfind("\n", 0), 0u);
  bool aFirst = a < b;
  std::string first = aFirst ? "__  1000\n" : "_X  100\n";
  std::string second = aFirst ? "_X  100\n" : "__  1000\n";
  EXPECT_EQ(text.substr(1, first.size() + second.size()), first + second);
  EXPECT_NE(text.find("    liczba blokow: 2  uszkodzone: 1  rozmiar: 1100 bajtow (2 KB)\n"),
            std::string::npos);
  RepairBackGuard(b, 100);
  Sterta::Free(a);
  Sterta::Free(b);
}

// Many blocks, made in an order unrelated to their addresses, come out sorted.
TEST(Sterta, ReportSortsManyBlocksByAddress) {
  ASSERT_EQ(Sterta::aktlb, 0) << "a block of an earlier case is still live";
  std::vector<std::pair<char*, size_t>> blocks;
  std::vector<void*> spacers;
  for (size_t i = 0; i < 300; ++i) {
    spacers.push_back(Sterta::Alloc(64 + i % 5 * 48));
    size_t size = 1 + (i * 7919) % 997;
    blocks.push_back({static_cast<char*>(Sterta::Alloc(size)), size});
  }
  for (void* spacer : spacers) Sterta::Free(spacer);  // holes for later blocks
  for (size_t i = 0; i < 200; ++i) {
    size_t size = 1 + (i * 104729) % 991;
    blocks.push_back({static_cast<char*>(Sterta::Alloc(size)), size});
  }
  TempDir dir;
  std::string path = dir.File("heap.log");
  Log log;
  log.Open(path.c_str(), 1);
  Sterta::ReportBlocks(log);
  log.Close();
  std::sort(blocks.begin(), blocks.end());
  std::string expected = "\n";
  size_t bytes = 0;
  for (const auto& [area, size] : blocks) {
    expected += Describe("__", size);
    bytes += size;
  }
  expected += "    liczba blokow: 500  uszkodzone: 0  rozmiar: " + std::to_string(bytes) +
              " bajtow (" + std::to_string((bytes + 1023) / 1024) + " KB)\n\n";
  EXPECT_EQ(ReadWholeFile(path), expected);
  for (const auto& block : blocks) Sterta::Free(block.first);
}

TEST(Sterta, AlignedSubBlocks) {
  const int64_t live = Sterta::aktlb;
  for (size_t alignment : {1u, 8u, 16u, 32u, 64u, 4096u}) {
    void* p = Sterta::AllocAligned(100, alignment);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
    memset(p, 0x5A, 100);
    Sterta::FreeAligned(p);
  }
  EXPECT_EQ(Sterta::aktlb, live);
}

// An aligned block is a block like any other: its size, its statistics, its guards and a
// second release are checked.
TEST(Sterta, AlignedBlocksAreGuardedLikeAnyOther) {
  const int64_t used = Sterta::aktup;
  char* p = static_cast<char*>(Sterta::AllocAligned(40, 256));
  EXPECT_EQ(Sterta::BlockSize(p), 40u);
  EXPECT_EQ(Sterta::aktup - used, 40 + Sterta::kOverhead);
  p[40] = 0;
  EXPECT_THROW(Sterta::FreeAligned(p), Exception);
  EXPECT_EQ(KernelErrorCode, 4);
  EXPECT_NE(std::string(KernelErrorText).find("_X  40\n"), std::string::npos);
  RepairBackGuard(p, 40);
  Sterta::FreeAligned(p);
  EXPECT_EQ(Sterta::aktup, used);
  KernelErrorCode = 0;
  EXPECT_THROW(Sterta::FreeAligned(p), Exception);
  EXPECT_EQ(KernelErrorCode, 5);
}

// A bad alignment is a failed assertion and a size that cannot be had is exhaustion; neither
// allocates anything.
TEST(Sterta, AlignedRequestsThatCannotBeMetRaise) {
  const int64_t live = Sterta::aktlb;
  struct Case {
    size_t size, alignment;
    int code;
  } cases[] = {
      {16, 0, 1},
      {16, 3, 1},
      {16, 24, 1},
      {16, SIZE_MAX, 1},
      {0, 64, 6},
      {SIZE_MAX, 64, 3},
      {SIZE_MAX - 40, 64, 3},
      {Sterta::kMaxBlockSize, 64, 3},
      {Sterta::kMaxBlockSize + 1, 8, 3},
      {16, size_t(1) << 63, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " aligned to " << c.alignment);
    KernelErrorCode = 0;
    ClearErrorText();
    EXPECT_THROW(Sterta::AllocAligned(c.size, c.alignment), Exception);
    EXPECT_EQ(KernelErrorCode, c.code);
    if (c.code == 1) {
      EXPECT_NE(std::string(KernelErrorText).find(") : alignment is a power of two\n"),
                std::string::npos);
    }
    if (c.code == 3) {
      EXPECT_STREQ(KernelErrorText, "brak pamieci\n");
    }
  }
  EXPECT_EQ(Sterta::aktlb, live);
}

TEST(Sterta, OversizedRequestsAreExhaustion) {
  const int64_t live = Sterta::aktlb;
  for (size_t size : {SIZE_MAX, SIZE_MAX - 35, Sterta::kMaxBlockSize + 1}) {
    EXPECT_EQ(Sterta::TryAlloc(size), nullptr) << size;
    KernelErrorCode = 0;
    EXPECT_THROW(Sterta::Alloc(size), Exception) << size;
    EXPECT_EQ(KernelErrorCode, 3) << size;
  }
  EXPECT_EQ(Sterta::aktlb, live);
}

TEST(Sterta, BlocksRecordTheirSourceFileAndLine) {
  void* plain = Sterta::Alloc(8);
  const int plainLine = __LINE__ - 1;
  void* aligned = Sterta::AllocAligned(8, 64);
  const int alignedLine = __LINE__ - 1;
  for (auto [block, line] : {std::pair{plain, plainLine}, std::pair{aligned, alignedLine}}) {
    Sterta::Origin origin = Sterta::BlockOrigin(block);
    ASSERT_NE(origin.file, nullptr);
    EXPECT_TRUE(std::string(origin.file).ends_with("sterta_test.cpp")) << origin.file;
    EXPECT_EQ(origin.line, line);
  }
  Sterta::Free(plain);
  Sterta::Free(aligned);
}

// A reset keeps every live block known (its owner still frees it) and starts the maxima again.
TEST(Sterta, ResetKeepsLiveBlocksAndRestartsTheMaxima) {
  void* kept = Sterta::Alloc(500);
  Sterta::Free(Sterta::Alloc(5000));
  const int64_t live = Sterta::aktlb, used = Sterta::aktup;
  ResetAllSubsystemState();
  EXPECT_EQ(Sterta::aktlb, live);
  EXPECT_EQ(Sterta::aktup, used);
  EXPECT_EQ(Sterta::maxlb, live);
  EXPECT_EQ(Sterta::maxup, used);
  EXPECT_EQ(Sterta::BlockSize(kept), 500u);
  Sterta::Free(kept);
  EXPECT_EQ(Sterta::aktlb, live - 1);
}
