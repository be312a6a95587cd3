#include "core/rdzen/sterta.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/rdzen/log.h"

// Block layout: [source name | source line | padding | front guard][caller's area][back guard].
// The header is 32 bytes so the caller's area keeps malloc's 16-byte alignment on 64-bit hosts;
// the statistics still count 16 bytes of overhead per block, as the original layout had.

constinit int32_t Sterta::aktlb = 0;
constinit int32_t Sterta::maxlb = 0;
constinit int32_t Sterta::aktup = 0;
constinit int32_t Sterta::maxup = 0;

namespace {

struct BlockHeader {
  const char* sourceName;
  int32_t sourceLine;
  uint8_t padding[32 - sizeof(const char*) - sizeof(int32_t) - sizeof(uint32_t)];
  uint32_t frontGuard;
};
static_assert(sizeof(BlockHeader) == 32);

constexpr uint32_t kGuardWord = 0xDDDDDDDDu;
constexpr uint8_t kGuardByte = 0xDD;
constexpr size_t kBackGuardSize = 4;
constexpr int kStaticCapacity = 1024;

struct TableEntry {
  uintptr_t front;  // address of the front guard
  uintptr_t back;   // address of the back guard
};

constinit TableEntry staticTable[kStaticCapacity] = {};
constinit TableEntry* tabAdrWart = staticTable;
constinit int tableCapacity = kStaticCapacity;

bool FrontDamaged(const TableEntry& e) {
  uint32_t guard;
  memcpy(&guard, reinterpret_cast<const void*>(e.front), sizeof guard);
  return guard != kGuardWord;
}

bool BackDamaged(const TableEntry& e) {
  const uint8_t* back = reinterpret_cast<const uint8_t*>(e.back);
  for (size_t i = 0; i < kBackGuardSize; ++i)
    if (back[i] != kGuardByte) return true;
  return false;
}

size_t CallerSize(const TableEntry& e) { return e.back - e.front - sizeof(uint32_t); }

// "XX  size": the first marker for the front guard, the second for the back guard.
void DescribeBlock(const TableEntry& e, char* out, size_t capacity) {
  snprintf(out, capacity, "%c%c  %zu", FrontDamaged(e) ? 'X' : '_', BackDamaged(e) ? 'X' : '_',
           CallerSize(e));
}

void GrowTable() {
  int capacity = tableCapacity * 2;
  auto* grown = static_cast<TableEntry*>(malloc(sizeof(TableEntry) * size_t(capacity)));
  if (grown == nullptr) RaiseErrorCode(3, "brak pamieci dla tabAdrWart");
  memcpy(grown, tabAdrWart, sizeof(TableEntry) * size_t(Sterta::aktlb));
  if (tabAdrWart != staticTable) free(tabAdrWart);
  tabAdrWart = grown;
  tableCapacity = capacity;
}

// First index whose front guard lies at or above `front`.
int LowerBound(uintptr_t front) {
  int low = 0, high = Sterta::aktlb;
  while (low < high) {
    int mid = (low + high) / 2;
    if (tabAdrWart[mid].front < front)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

void* Register(void* raw, size_t size) {
  if (Sterta::aktlb == tableCapacity) {
    try {
      GrowTable();
    } catch (...) {
      free(raw);
      throw;
    }
  }
  auto* header = static_cast<BlockHeader*>(raw);
  header->sourceName = nullptr;
  header->sourceLine = 0;
  header->frontGuard = kGuardWord;
  uint8_t* area = static_cast<uint8_t*>(raw) + sizeof(BlockHeader);
  memset(area + size, kGuardByte, kBackGuardSize);

  TableEntry entry = {reinterpret_cast<uintptr_t>(&header->frontGuard),
                      reinterpret_cast<uintptr_t>(area + size)};
  int at = LowerBound(entry.front);
  memmove(&tabAdrWart[at + 1], &tabAdrWart[at], sizeof(TableEntry) * size_t(Sterta::aktlb - at));
  tabAdrWart[at] = entry;

  ++Sterta::aktlb;
  if (Sterta::aktlb > Sterta::maxlb) Sterta::maxlb = Sterta::aktlb;
  Sterta::aktup += int32_t(size) + Sterta::kOverhead;
  if (Sterta::aktup > Sterta::maxup) Sterta::maxup = Sterta::aktup;
  return area;
}

void* RawAlloc(size_t size) {
  if (size > size_t(INT32_MAX) - sizeof(BlockHeader) - kBackGuardSize) return nullptr;
  return malloc(sizeof(BlockHeader) + size + kBackGuardSize);
}

[[noreturn]] void RaiseInvalidPointer(const void* pointer) {
  RaiseErrorCode(5, "uzyty nieprawidlowy wskaznik w operacji na stercie: 0x%lX",
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
}

[[noreturn]] void RaiseDamagedBlock(int index) {
  char text[512];
  int length = snprintf(text, sizeof text, "uszkodzony blok pamieci\n\n");
  for (int i = index - 2; i <= index + 2; ++i) {
    if (i < 0 || i >= Sterta::aktlb) continue;
    char line[64];
    DescribeBlock(tabAdrWart[i], line, sizeof line);
    length += snprintf(text + length, sizeof text - size_t(length), "%s\n", line);
  }
  RaiseErrorCode(4, "%s", text);
}

// Index of the live block whose caller's area starts at `pointer`, after checking its guards.
int FindLiveBlock(const void* pointer) {
  if (Sterta::aktlb == 0) RaiseInvalidPointer(pointer);
  uintptr_t front = reinterpret_cast<uintptr_t>(pointer) - sizeof(uint32_t);
  int at = LowerBound(front);
  if (at >= Sterta::aktlb || tabAdrWart[at].front != front) RaiseInvalidPointer(pointer);
  if (FrontDamaged(tabAdrWart[at]) || BackDamaged(tabAdrWart[at])) RaiseDamagedBlock(at);
  return at;
}

}  // namespace

void* Sterta::Alloc(size_t size) {
  if (size == 0) RaiseErrorCode(6, "proba przydzielenia bloku o zerowej dlugosci");
  void* raw = RawAlloc(size);
  if (raw == nullptr) RaiseErrorCode(3, "brak pamieci");
  return Register(raw, size);
}

void* Sterta::TryAlloc(size_t size) {
  void* raw = RawAlloc(size);
  if (raw == nullptr) return nullptr;
  return Register(raw, size);
}

void Sterta::Free(void* pointer) {
  if (pointer == nullptr) return;
  int at = FindLiveBlock(pointer);
  size_t size = CallerSize(tabAdrWart[at]);
  memmove(&tabAdrWart[at], &tabAdrWart[at + 1], sizeof(TableEntry) * size_t(aktlb - at - 1));
  --aktlb;
  aktup -= int32_t(size) + kOverhead;
  free(static_cast<uint8_t*>(pointer) - sizeof(BlockHeader));
}

size_t Sterta::BlockSize(const void* pointer) { return CallerSize(tabAdrWart[FindLiveBlock(pointer)]); }

void Sterta::ReportBlocks(Log& log) {
  log.Printf("%s", "");
  int damaged = 0;
  int64_t bytes = 0;
  for (int i = 0; i < aktlb; ++i) {
    char line[64];
    DescribeBlock(tabAdrWart[i], line, sizeof line);
    log.Printf("%s", line);
    if (FrontDamaged(tabAdrWart[i]) || BackDamaged(tabAdrWart[i])) ++damaged;
    bytes += int64_t(CallerSize(tabAdrWart[i]));
  }
  log.Printf("    liczba blokow: %d  uszkodzone: %d  rozmiar: %d bajtow (%d KB)\n", aktlb, damaged,
             int(bytes), int((bytes + 1023) / 1024));
}

void* Sterta::AllocAligned(size_t size, size_t alignment) {
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  uint8_t* raw = static_cast<uint8_t*>(Alloc(size + alignment + sizeof(void*)));
  uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
  start = (start + alignment - 1) & ~uintptr_t(alignment - 1);
  void** slot = reinterpret_cast<void**>(start) - 1;
  *slot = raw;
  return reinterpret_cast<void*>(start);
}

void Sterta::FreeAligned(void* aligned) {
  if (aligned == nullptr) return;
  Free(*(static_cast<void**>(aligned) - 1));
}
