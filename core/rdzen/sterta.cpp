#include "core/rdzen/sterta.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"

// Block layout: [lead][source name | source line | lead size | front guard][caller's area]
// [back guard]. The header is 32 bytes so the caller's area keeps malloc's 16-byte alignment on
// 64-bit hosts; the lead is empty except for aligned blocks, where it moves the area up to the
// requested alignment. The statistics still count 16 bytes of overhead per block, as the
// original layout had.
//
// tabAdrWart, the table of live blocks, is a hash set keyed by the caller's area (open
// addressing, linear probing, at most half full), so a release or a size query proves the
// pointer in constant time and never reads memory that is not a live block. Address order is
// needed only by the reports, which sort a copy.

constinit int64_t Sterta::aktlb = 0;
constinit int64_t Sterta::maxlb = 0;
constinit int64_t Sterta::aktup = 0;
constinit int64_t Sterta::maxup = 0;

namespace {

struct BlockHeader {
  const char* sourceName;
  int32_t sourceLine;
  uint32_t reserved;
  uint64_t leadSize;  // bytes between malloc's start and this header
  uint32_t reserved2;
  uint32_t frontGuard;
};
static_assert(sizeof(BlockHeader) == 32);
static_assert(sizeof(BlockHeader) % alignof(std::max_align_t) == 0);

constexpr uint32_t kGuardWord = 0xDDDDDDDDu;
constexpr size_t kBackGuardSize = 4;
constexpr size_t kMallocAlignment = alignof(std::max_align_t);

// An entry of the table. The size lives here rather than in the header, so a caller that ran
// over the header cannot make the checks read beyond the block.
struct LiveBlock {
  uintptr_t area;  // Hidden(caller's area); 0: a free slot
  uint32_t size;
  uint32_t leadSize;
};

// The table keeps the areas with their top bits set: not pointers to LeakSanitizer, so a block
// its owner lost is reported as a leak rather than reached through the table. User addresses
// have those bits clear, so the order of the areas and 0 for a free slot stay as they are.
constexpr uintptr_t kHiddenBits = ~(~uintptr_t(0) >> 16);
uintptr_t Hidden(uintptr_t area) { return area ^ kHiddenBits; }
uintptr_t AreaOf(const LiveBlock& b) { return b.area ^ kHiddenBits; }

// The static table holds 1024 live blocks at the highest load, so the heap works in static
// initialisers before main without allocating.
constexpr int kStaticShift = 11;
constinit LiveBlock staticSlots[size_t(1) << kStaticShift] = {};

struct LiveTable {
  LiveBlock* slots;
  size_t mask;  // capacity - 1, the capacity a power of two
  int shift;    // 64 - log2(capacity)

  size_t Capacity() const { return mask + 1; }
  size_t Home(uintptr_t area) const {
    return size_t((uint64_t(area) * 0x9E3779B97F4A7C15ull) >> shift);
  }
  // Slot of the live block at `area`, or Capacity() when there is none.
  size_t Find(uintptr_t area) const {
    for (size_t slot = Home(area);; slot = (slot + 1) & mask) {
      if (slots[slot].area == area) return slot;
      if (slots[slot].area == 0) return Capacity();
    }
  }
  void Insert(const LiveBlock& block) const {
    size_t slot = Home(block.area);
    while (slots[slot].area != 0) slot = (slot + 1) & mask;
    slots[slot] = block;
  }
  // Backward-shift deletion: later entries of the probe run move into the hole when their
  // home allows it, so lookups never need tombstones.
  void Erase(size_t hole) const {
    for (size_t slot = (hole + 1) & mask; slots[slot].area != 0; slot = (slot + 1) & mask) {
      size_t home = Home(slots[slot].area);
      if (((slot - home) & mask) >= ((slot - hole) & mask)) {
        slots[hole] = slots[slot];
        hole = slot;
      }
    }
    slots[hole].area = 0;
  }
};
// Copied into locals by its users: stores into the slots could otherwise alias these fields.
constinit LiveTable tabAdrWart = {staticSlots, (size_t(1) << kStaticShift) - 1, 64 - kStaticShift};

// Makes room for one more live block before the block itself is allocated.
void GrowTable() {
  const LiveTable old = tabAdrWart;
  auto* grown = static_cast<LiveBlock*>(calloc(old.Capacity() * 2, sizeof(LiveBlock)));
  if (grown == nullptr) RaiseErrorCode(3, "brak pamieci dla tabAdrWart");
  const LiveTable table = {grown, old.mask * 2 + 1, old.shift - 1};
  for (size_t i = 0; i <= old.mask; ++i)
    if (old.slots[i].area != 0) table.Insert(old.slots[i]);
  tabAdrWart = table;
  if (old.slots != staticSlots) free(old.slots);
}

void EnsureRoom() {
  if (size_t(Sterta::aktlb + 1) * 2 > tabAdrWart.Capacity()) GrowTable();
}

bool FrontDamaged(const LiveBlock& b) {
  uint32_t guard;
  memcpy(&guard, reinterpret_cast<const void*>(AreaOf(b) - sizeof guard), sizeof guard);
  return guard != kGuardWord;
}

bool BackDamaged(const LiveBlock& b) {
  uint32_t guard;
  memcpy(&guard, reinterpret_cast<const void*>(AreaOf(b) + b.size), sizeof guard);
  return guard != kGuardWord;
}

bool Damaged(const LiveBlock& b) { return FrontDamaged(b) || BackDamaged(b); }

BlockHeader* HeaderOf(const LiveBlock& b) {
  return reinterpret_cast<BlockHeader*>(AreaOf(b) - sizeof(BlockHeader));
}

// "XX  size": the first marker for the front guard, the second for the back guard.
void DescribeBlock(const LiveBlock& b, char* out, size_t capacity) {
  snprintf(out, capacity, "%c%c  %u", FrontDamaged(b) ? 'X' : '_', BackDamaged(b) ? 'X' : '_',
           b.size);
}

// Fills a block fresh from malloc and enters it; `raw` is malloc's pointer.
void* Register(void* raw, size_t leadSize, size_t size, const CallSite& origin) {
  auto* header = reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(raw) + leadSize);
  header->sourceName = origin.file_name();
  header->sourceLine = int32_t(origin.line());
  header->reserved = 0;
  header->leadSize = leadSize;
  header->reserved2 = 0;
  header->frontGuard = kGuardWord;
  uint8_t* area = reinterpret_cast<uint8_t*>(header + 1);
  memcpy(area + size, &kGuardWord, kBackGuardSize);  // need not be aligned
  const LiveTable table = tabAdrWart;
  table.Insert({Hidden(reinterpret_cast<uintptr_t>(area)), uint32_t(size), uint32_t(leadSize)});

  const int64_t live = Sterta::aktlb + 1, used = Sterta::aktup + int64_t(size) + Sterta::kOverhead;
  Sterta::aktlb = live;
  Sterta::maxlb = std::max(Sterta::maxlb, live);
  Sterta::aktup = used;
  Sterta::maxup = std::max(Sterta::maxup, used);
  return area;
}

// A block whose area follows `leadRoom` spare bytes at most; null when none can be had.
void* AllocBlock(size_t size, size_t leadRoom, size_t alignment, const CallSite& origin) {
  if (size > Sterta::kMaxBlockSize || leadRoom > Sterta::kMaxBlockSize - size) return nullptr;
  EnsureRoom();
  void* raw = malloc(leadRoom + sizeof(BlockHeader) + size + kBackGuardSize);
  if (raw == nullptr) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader);
  uintptr_t area = (start + alignment - 1) & ~uintptr_t(alignment - 1);
  return Register(raw, area - start, size, origin);
}

[[noreturn]] void RaiseInvalidPointer(const void* pointer) {
  RaiseErrorCode(5, "uzyty nieprawidlowy wskaznik w operacji na stercie: 0x%lX",
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
}

// The damaged block and up to two live blocks on each side of it in address order.
int Neighbourhood(const LiveBlock& damaged, LiveBlock (&out)[5]) {
  LiveBlock below[2] = {}, above[2] = {};  // nearest first
  const LiveTable table = tabAdrWart;
  for (size_t i = 0; i <= table.mask; ++i) {
    const LiveBlock& b = table.slots[i];
    if (b.area == 0 || b.area == damaged.area) continue;
    if (b.area < damaged.area) {
      if (b.area > below[0].area) {
        below[1] = below[0];
        below[0] = b;
      } else if (b.area > below[1].area) {
        below[1] = b;
      }
    } else if (above[0].area == 0 || b.area < above[0].area) {
      above[1] = above[0];
      above[0] = b;
    } else if (above[1].area == 0 || b.area < above[1].area) {
      above[1] = b;
    }
  }
  int count = 0;
  for (int i = 1; i >= 0; --i)
    if (below[i].area != 0) out[count++] = below[i];
  out[count++] = damaged;
  for (const LiveBlock& b : above)
    if (b.area != 0) out[count++] = b;
  return count;
}

[[noreturn]] void RaiseDamagedBlock(const LiveBlock& damaged) {
  char text[512];
  int length = snprintf(text, sizeof text, "uszkodzony blok pamieci\n\n");
  LiveBlock shown[5];
  int count = Neighbourhood(damaged, shown);
  for (int i = 0; i < count; ++i) {
    char line[64];
    DescribeBlock(shown[i], line, sizeof line);
    length += snprintf(text + length, sizeof text - size_t(length), "%s\n", line);
  }
  RaiseErrorCode(4, "%s", text);
}

// The slot of the live block whose caller's area starts at `pointer`, after checking its
// guards.
size_t FindLiveSlot(const void* pointer) {
  const LiveTable table = tabAdrWart;
  const uintptr_t area = Hidden(reinterpret_cast<uintptr_t>(pointer));
  // Both lines are usually cold when an old block goes; fetch them side by side. A prefetch
  // never faults, so the pointer need not be proven yet.
  __builtin_prefetch(&table.slots[table.Home(area)]);
  __builtin_prefetch(static_cast<const uint8_t*>(pointer) - sizeof(uint32_t));
  if (Sterta::aktlb == 0) RaiseInvalidPointer(pointer);
  size_t slot = table.Find(area);
  if (slot == table.Capacity()) RaiseInvalidPointer(pointer);
  if (Damaged(table.slots[slot])) RaiseDamagedBlock(table.slots[slot]);
  return slot;
}

// The maxima start again from what is live now; live blocks stay known, since their owners
// still free them.
void ResetHeapStatistics() {
  Sterta::maxlb = Sterta::aktlb;
  Sterta::maxup = Sterta::aktup;
}
StateReset heapReset(ResetLayer::kKernel, ResetHeapStatistics);

}  // namespace

void* Sterta::Alloc(size_t size, CallSite origin) {
  if (size == 0) RaiseErrorCode(6, "proba przydzielenia bloku o zerowej dlugosci");
  void* area = AllocBlock(size, 0, kMallocAlignment, origin);
  if (area == nullptr) RaiseErrorCode(3, "brak pamieci");
  return area;
}

void* Sterta::TryAlloc(size_t size, CallSite origin) {
  return AllocBlock(size, 0, kMallocAlignment, origin);
}

void Sterta::Free(void* pointer) {
  if (pointer == nullptr) return;
  const LiveTable table = tabAdrWart;
  size_t slot = FindLiveSlot(pointer);
  const LiveBlock block = table.slots[slot];
  table.Erase(slot);
  aktlb -= 1;
  aktup -= int64_t(block.size) + kOverhead;
  free(reinterpret_cast<uint8_t*>(HeaderOf(block)) - block.leadSize);
}

size_t Sterta::BlockSize(const void* pointer) {
  return tabAdrWart.slots[FindLiveSlot(pointer)].size;
}

Sterta::Origin Sterta::BlockOrigin(const void* pointer) {
  const BlockHeader* header = HeaderOf(tabAdrWart.slots[FindLiveSlot(pointer)]);
  return {header->sourceName, header->sourceLine};
}

void Sterta::ReportBlocks(Log& log) {
  log.Printf("%s", "");
  // The report needs address order; without memory for the sorted copy it lists the blocks in
  // table order rather than fail.
  const LiveTable table = tabAdrWart;
  size_t count = size_t(aktlb);
  auto* sorted = static_cast<LiveBlock*>(malloc(std::max<size_t>(count, 1) * sizeof(LiveBlock)));
  size_t listed = 0;
  if (sorted != nullptr) {
    for (size_t i = 0; i <= table.mask && listed < count; ++i)
      if (table.slots[i].area != 0) sorted[listed++] = table.slots[i];
    std::sort(sorted, sorted + listed,
              [](const LiveBlock& a, const LiveBlock& b) { return a.area < b.area; });
  }
  const LiveBlock* blocks = sorted != nullptr ? sorted : table.slots;
  size_t total = sorted != nullptr ? listed : table.Capacity();
  int64_t damaged = 0, listedBlocks = 0, bytes = 0;
  for (size_t i = 0; i < total; ++i) {
    if (blocks[i].area == 0) continue;
    char line[64];
    DescribeBlock(blocks[i], line, sizeof line);
    log.Printf("%s", line);
    ++listedBlocks;
    if (Damaged(blocks[i])) ++damaged;
    bytes += blocks[i].size;
  }
  free(sorted);
  log.Printf("    liczba blokow: %lld  uszkodzone: %lld  rozmiar: %lld bajtow (%lld KB)\n",
             (long long)listedBlocks, (long long)damaged, (long long)bytes,
             (long long)((bytes + 1023) / 1024));
}

void* Sterta::AllocAligned(size_t size, size_t alignment, CallSite origin) {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0)
    RaiseAssert("alignment is a power of two", "core/rdzen", __LINE__);
  if (alignment <= kMallocAlignment) return Alloc(size, origin);
  if (size == 0) RaiseErrorCode(6, "proba przydzielenia bloku o zerowej dlugosci");
  // malloc's start is 16-aligned, so the area moves up by at most alignment - 16 bytes.
  void* area = AllocBlock(size, alignment - kMallocAlignment, alignment, origin);
  if (area == nullptr) RaiseErrorCode(3, "brak pamieci");
  return area;
}

void Sterta::FreeAligned(void* aligned) { Free(aligned); }
