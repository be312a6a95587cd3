#include "core/rdzen/sterta.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"

// Block layout: [lead][source name | source line | lead size | slot | front guard][caller's area]
// [back guard]. The header is 32 bytes so the caller's area keeps malloc's 16-byte alignment on
// 64-bit hosts; the lead is empty except for aligned blocks, where it moves the area up to the
// requested alignment. The statistics still count 16 bytes of overhead per block, as the
// original layout had.
//
// tabAdrWart, the table of live blocks, is a dense array of slots; each block's header keeps its
// slot, and a slot that is not in use links to the next free one, so allocation and release
// find their slot without a search. A pointer is proven before its header is read: it must be
// 16-aligned and its front guard must lie in a page that holds the front guard of a live block
// (a count per page, kept in a two-level page map), so the read never touches unmapped memory;
// then the slot it names must hold that very area. Address order is needed only by the
// reports, which sort a copy.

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
  uint32_t slot;      // the block's entry in tabAdrWart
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
  uint32_t size;   // a free slot: the next free slot, or kNoSlot
  uint32_t leadSize;
};

// The table keeps the areas with their top bits set: not pointers to LeakSanitizer, so a block
// its owner lost is reported as a leak rather than reached through the table. User addresses
// have those bits clear, so the order of the areas and 0 for a free slot stay as they are.
constexpr int kAddressBits = 48;
constexpr uintptr_t kHiddenBits = ~(~uintptr_t(0) >> (64 - kAddressBits));
uintptr_t Hidden(uintptr_t area) { return area ^ kHiddenBits; }
uintptr_t AreaOf(const LiveBlock& b) { return b.area ^ kHiddenBits; }

constexpr uint32_t kNoSlot = UINT32_MAX;
// The table never grows past this, so a slot and the free links fit in 32 bits.
constexpr size_t kMaxSlots = size_t(1) << 31;

// The static table holds 1024 live blocks, so the heap works in static initialisers before
// main without a table of its own from malloc.
constexpr size_t kStaticSlots = 1024;
constinit LiveBlock staticSlots[kStaticSlots] = {};

struct LiveTable {
  LiveBlock* slots;
  size_t capacity;
  size_t used;        // slots below this have been handed out at least once
  uint32_t freeHead;  // the most recently freed slot, or kNoSlot

  bool Full() const { return freeHead == kNoSlot && used == capacity; }
  // Takes a slot for the block; the caller made room first.
  uint32_t Insert(const LiveBlock& block) {
    uint32_t slot = freeHead;
    if (slot != kNoSlot)
      freeHead = slots[slot].size;
    else
      slot = uint32_t(used++);
    slots[slot] = block;
    return slot;
  }
  void Erase(uint32_t slot) {
    slots[slot] = {0, freeHead, 0};
    freeHead = slot;
  }
};
// Copied into locals by its users (and stored back after a change): stores into the slots could
// otherwise alias these fields.
constinit LiveTable tabAdrWart = {staticSlots, kStaticSlots, 0, kNoSlot};

// Live front guards per 4 KB page: a leaf per 4 GB of addresses, taken from calloc when the
// first block's guard lands in it (its untouched pages cost nothing).
constexpr int kPageBits = 12;
constexpr int kLeafBits = 20;
constexpr int kRootBits = kAddressBits - kPageBits - kLeafBits;
constexpr uintptr_t kLeafMask = (uintptr_t(1) << kLeafBits) - 1;
constinit uint16_t* pageLeaves[size_t(1) << kRootBits] = {};

uintptr_t GuardPage(uintptr_t area) { return (area - 1) >> kPageBits; }

// Whether a live block's front guard lies in the page of the one `area` would have.
bool GuardPageIsLive(uintptr_t area) {
  const uintptr_t page = GuardPage(area);
  if ((page >> (kLeafBits + kRootBits)) != 0) return false;
  const uint16_t* leaf = pageLeaves[page >> kLeafBits];
  return leaf != nullptr && leaf[page & kLeafMask] != 0;
}

// Counts the block's guard in its page; false when the page map has no memory for it.
bool CountGuard(uintptr_t area) {
  const uintptr_t page = GuardPage(area);
  if ((page >> (kLeafBits + kRootBits)) != 0)
    RaiseAssert("heap addresses fit in 48 bits", "core/rdzen", __LINE__);
  uint16_t*& leaf = pageLeaves[page >> kLeafBits];
  if (leaf == nullptr) leaf = static_cast<uint16_t*>(calloc(kLeafMask + 1, sizeof(uint16_t)));
  if (leaf == nullptr) return false;
  leaf[page & kLeafMask] += 1;  // at most 256 16-aligned guards end in a page
  return true;
}

void UncountGuard(uintptr_t area) {
  const uintptr_t page = GuardPage(area);
  pageLeaves[page >> kLeafBits][page & kLeafMask] -= 1;
}

// Makes room for one more live block before the block itself is allocated.
void GrowTable() {
  const LiveTable old = tabAdrWart;
  if (old.capacity >= kMaxSlots) RaiseErrorCode(3, "brak pamieci dla tabAdrWart");
  auto* grown = static_cast<LiveBlock*>(malloc(old.capacity * 2 * sizeof(LiveBlock)));
  if (grown == nullptr) RaiseErrorCode(3, "brak pamieci dla tabAdrWart");
  memcpy(grown, old.slots, old.used * sizeof(LiveBlock));
  tabAdrWart = {grown, old.capacity * 2, old.used, old.freeHead};
  if (old.slots != staticSlots) free(old.slots);
}

void EnsureRoom() {
  if (tabAdrWart.Full()) GrowTable();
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

// Fills a block fresh from malloc and enters it; `raw` is malloc's pointer. Null, with the
// memory back to free, when the page map has no room for it.
void* Register(void* raw, size_t leadSize, size_t size, const CallSite& origin) {
  auto* header = reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(raw) + leadSize);
  uint8_t* area = reinterpret_cast<uint8_t*>(header + 1);
  if (!CountGuard(reinterpret_cast<uintptr_t>(area))) {
    free(raw);
    return nullptr;
  }
  header->sourceName = origin.file_name();
  header->sourceLine = int32_t(origin.line());
  header->reserved = 0;
  header->leadSize = leadSize;
  header->frontGuard = kGuardWord;
  memcpy(area + size, &kGuardWord, kBackGuardSize);  // need not be aligned
  LiveTable table = tabAdrWart;
  header->slot =
      table.Insert({Hidden(reinterpret_cast<uintptr_t>(area)), uint32_t(size), uint32_t(leadSize)});
  tabAdrWart = table;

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
  for (size_t i = 0; i < table.used; ++i) {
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

// The slot its header names, for a pointer whose guard page is live. The header may belong to
// no live block (a block already freed, a pointer into the middle of one); the caller checks
// the slot against the table, so the sanitizer need not watch this one read.
__attribute__((no_sanitize("address"))) uint32_t SlotNamedBy(const void* area) {
  return reinterpret_cast<const BlockHeader*>(static_cast<const uint8_t*>(area) -
                                              sizeof(BlockHeader))
      ->slot;
}

// The slot of the live block whose caller's area starts at `pointer`, after checking its
// guards.
uint32_t FindLiveSlot(const void* pointer) {
  const LiveTable table = tabAdrWart;
  const auto area = reinterpret_cast<uintptr_t>(pointer);
  if (Sterta::aktlb == 0 || area % kMallocAlignment != 0 || !GuardPageIsLive(area))
    RaiseInvalidPointer(pointer);
  const uint32_t slot = SlotNamedBy(pointer);
  if (slot >= table.used || table.slots[slot].area != Hidden(area)) RaiseInvalidPointer(pointer);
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
  const uint32_t slot = FindLiveSlot(pointer);
  LiveTable table = tabAdrWart;
  const LiveBlock block = table.slots[slot];
  table.Erase(slot);
  tabAdrWart = table;
  UncountGuard(AreaOf(block));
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
    for (size_t i = 0; i < table.used && listed < count; ++i)
      if (table.slots[i].area != 0) sorted[listed++] = table.slots[i];
    std::sort(sorted, sorted + listed,
              [](const LiveBlock& a, const LiveBlock& b) { return a.area < b.area; });
  }
  const LiveBlock* blocks = sorted != nullptr ? sorted : table.slots;
  size_t total = sorted != nullptr ? listed : table.used;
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
