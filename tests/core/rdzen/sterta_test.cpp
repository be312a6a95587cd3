#include "core/rdzen/sterta.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "tests/support/capture.h"

TEST(Sterta, ZeroLengthRequests) {
  EXPECT_THROW(Sterta::Alloc(0), Exception);
  EXPECT_EQ(KernelErrorCode, 6);
  EXPECT_STREQ(KernelErrorText, "proba przydzielenia bloku o zerowej dlugosci\n");
  void* empty = Sterta::TryAlloc(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Sterta::BlockSize(empty), 0u);
  Sterta::Free(empty);
  EXPECT_EQ(Sterta::aktlb, 0);
}

TEST(Sterta, StatisticsCountSixteenBytesOverhead) {
  void* a = Sterta::Alloc(10);
  void* b = Sterta::Alloc(20);
  EXPECT_EQ(Sterta::aktup, 62);
  EXPECT_EQ(Sterta::aktlb, 2);
  Sterta::Free(a);
  EXPECT_EQ(Sterta::aktup, 36);
  EXPECT_EQ(Sterta::maxup, 62);
  EXPECT_EQ(Sterta::maxlb, 2);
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
  EXPECT_EQ(std::string(KernelErrorText).rfind("uzyty nieprawidlowy wskaznik w operacji na stercie: 0x", 0), 0u);
  Sterta::Free(keep);
}

TEST(Sterta, PointerWithNoLiveBlockIsFatal) {
  int local = 0;
  EXPECT_THROW(Sterta::Free(&local), Exception);
  EXPECT_EQ(KernelErrorCode, 5);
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
}

TEST(Sterta, DamagedFrontGuardIsMarked) {
  char* p = static_cast<char*>(Sterta::Alloc(4));
  p[-1] = 0;
  EXPECT_THROW(Sterta::BlockSize(p), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("X_  4\n"), std::string::npos);
}

TEST(Sterta, TableGrowsPastItsStaticCapacity) {
  std::vector<void*> blocks;
  for (int i = 0; i < 4100; ++i) blocks.push_back(Sterta::Alloc(1 + i % 7));
  EXPECT_EQ(Sterta::aktlb, 4100);
  // Free in an order unrelated to addresses; every lookup must still succeed.
  for (size_t i = 0; i < blocks.size(); i += 2) Sterta::Free(blocks[i]);
  for (size_t i = 1; i < blocks.size(); i += 2) Sterta::Free(blocks[i]);
  EXPECT_EQ(Sterta::aktlb, 0);
  EXPECT_EQ(Sterta::aktup, 0);
  EXPECT_EQ(Sterta::maxlb, 4100);
}

TEST(Sterta, ReportListsLiveBlocksInAddressOrder) {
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
}

TEST(Sterta, AlignedSubBlocks) {
  for (size_t alignment : {16u, 32u, 64u, 4096u}) {
    void* p = Sterta::AllocAligned(100, alignment);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
    memset(p, 0x5A, 100);
    Sterta::FreeAligned(p);
  }
  EXPECT_EQ(Sterta::aktlb, 0);
}
