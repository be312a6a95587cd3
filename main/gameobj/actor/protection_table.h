// The protection table: per monster kind, which of the eight condition protections it has, its
// natural armour level, and whether the player has seen each. Filled at program start, changed
// by the reveals of combat, and stored raw in the binary companion of every save game. The
// combat rules ask it through Consume, which reveals a protection the first time with a
// floating text; the interface through Query, which answers only what was revealed.
#pragma once

#include <cstdint>

class DStream;
class GameObject;
class SaveRecord;

constexpr int32_t kProtectionEntries = 50;
constexpr int32_t kProtectionWords = 12;
constexpr int32_t kProtectionInitialCount = 35;
// 601 big-endian words: the entries, then the count.
constexpr int32_t kProtectionImageSize = (kProtectionEntries * kProtectionWords + 1) * 4;

// Word 0 the monster's nameID; words 1 to 8 the flags of kinds 1 to 8 (0 none, 1 protected, 2
// protected and revealed); word 9 the armour, -(level + 1) until revealed; words 10, 11 are 0.
struct ProtectionTable {
  // Of the global table. Kinds 1 to 8: 1 when the object's kind of monster is protected,
  // revealing it the first time; kind 9: its armour level 0..2 (revealed), 0 without an entry.
  // Any other kind: 0, nothing changes.
  static int32_t Consume(GameObject* object, int32_t kind);
  // Kinds 1 to 8: 1 only once revealed; kind 9: the revealed armour level, else -1. Any other
  // kind: -1.
  static int32_t Query(GameObject* object, int32_t kind);

  int32_t entries[kProtectionEntries][kProtectionWords];
  int32_t count;
};

extern ProtectionTable Protections;
// The colour of the reveal texts (a tunable).
extern uint8_t cfcProt[3];

// The table as the program starts with it.
ProtectionTable InitialProtectionTable();
// The saved image's fields, for writing and reading: the entries' words, then the count. A
// count of 0 or less is a table without entries; one above 50 is damage.
void DescribeProtectionImage(SaveRecord& record, ProtectionTable& table);
// The saved image of the table.
void WriteProtectionImage(const ProtectionTable& table, DStream& out);
// False, with the table untouched, when the image's count lies above 50 or the stream holds
// fewer than the image's bytes from its position.
bool ReadProtectionImage(ProtectionTable& table, DStream& in);
// The same checks over an image in memory.
bool ParseProtectionImage(ProtectionTable& table, const uint8_t* bytes, int64_t size);
