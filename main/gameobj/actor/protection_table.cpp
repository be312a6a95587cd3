// The protection table: its start-up contents as data, the reveals of combat and the save
// image.
#include "main/gameobj/actor/protection_table.h"

#include <algorithm>
#include <limits>

#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/save_record.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/gui/strarray/str_array.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/weapon_services.h"

namespace {

// Keeps a row of ten words per object nameID: the key, eight protection kinds and an armour word,
// whose values also say whether the player has seen them. Consume answers for combat and turns a
// hidden word into a revealed one, showing a text the first time, while Query reports only what is
// already revealed. Both look rows up in the shared table Protections, which a game reset rebuilds
// and which the image functions can save or load.
constexpr int32_t kArmourWord = 9;
constexpr int32_t kKindRevealText = 800;    // + kind
constexpr int32_t kArmourRevealText = 570;  // + level + 1
constexpr float kRevealTextScale = 0.5f;
constexpr int32_t kRevealDelay = 30;

// Key, kinds 1 to 8, hidden armour.
constexpr int32_t kInitialTable[kProtectionInitialCount][10] = {
    {125, 0, 0, 1, 0, 0, 1, 1, 0, -2}, {105, 1, 0, 0, 0, 0, 0, 0, 0, -2},
    {107, 0, 0, 0, 0, 0, 0, 0, 0, -3}, {124, 0, 1, 1, 1, 1, 0, 1, 1, -3},
    {101, 0, 0, 0, 0, 0, 0, 0, 0, -2}, {113, 0, 0, 1, 0, 0, 0, 1, 0, -2},
    {114, 0, 0, 1, 0, 0, 0, 0, 0, -1}, {131, 0, 0, 1, 1, 0, 1, 0, 0, -3},
    {122, 0, 0, 1, 1, 0, 1, 0, 0, -3}, {118, 0, 0, 0, 0, 0, 0, 0, 0, -2},
    {128, 0, 0, 0, 0, 0, 0, 1, 0, -2}, {108, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {138, 0, 0, 1, 1, 0, 1, 1, 0, -3}, {120, 1, 1, 1, 1, 1, 1, 1, 1, -2},
    {100, 1, 0, 0, 1, 0, 0, 0, 0, -2}, {115, 0, 0, 1, 0, 0, 0, 0, 0, -2},
    {116, 0, 0, 1, 0, 0, 0, 0, 0, -1}, {129, 0, 0, 1, 0, 0, 1, 0, 0, -2},
    {135, 0, 0, 1, 0, 0, 1, 0, 0, -2}, {137, 0, 0, 1, 0, 0, 1, 0, 0, -2},
    {119, 0, 0, 1, 1, 0, 1, 0, 0, -2}, {139, 1, 0, 1, 0, 1, 1, 1, 0, -2},
    {130, 0, 1, 0, 1, 0, 0, 0, 0, -2}, {121, 1, 0, 0, 0, 1, 0, 1, 1, -1},
    {132, 1, 0, 1, 0, 0, 0, 0, 0, -3}, {106, 0, 1, 0, 0, 0, 0, 0, 0, -1},
    {126, 0, 0, 0, 1, 1, 1, 0, 0, -3}, {136, 0, 0, 1, 0, 1, 0, 1, 1, -3},
    {117, 0, 0, 0, 0, 0, 0, 0, 0, -2}, {109, 0, 1, 0, 0, 0, 0, 0, 0, -1},
    {123, 1, 1, 0, 0, 0, 0, 0, 1, -3}, {110, 1, 1, 1, 1, 1, 0, 1, 1, -2},
    {102, 0, 0, 0, 0, 0, 0, 0, 0, -1}, {133, 0, 0, 1, 0, 0, 1, 1, 0, -3},
    {127, 1, 0, 1, 1, 0, 0, 0, 0, -2},
};

// Being constexpr lets Protections be constant-initialised; rows past the initial count stay zero.
constexpr ProtectionTable MakeInitialTable() {
  ProtectionTable table{};
  for (int32_t e = 0; e < kProtectionInitialCount; ++e)
    for (int32_t w = 0; w <= kArmourWord; ++w) table.entries[e][w] = kInitialTable[e][w];
  table.count = kProtectionInitialCount;
  return table;
}

// The first row with a matching key wins. The result points into the live table, so what Consume
// writes through it persists. Capping the count keeps the scan inside the array.
int32_t* FindEntry(const GameObject* object) {
  if (object == nullptr) return nullptr;
  int32_t count = std::min(Protections.count, kProtectionEntries);
  for (int32_t e = 0; e < count; ++e)
    if (Protections.entries[e][0] == object->nameID) return Protections.entries[e];
  return nullptr;
}

void ShowReveal(GameObject& object, int32_t textId) {
  const float colour[3] = {cfcProt[0] / 255.0f, cfcProt[1] / 255.0f, cfcProt[2] / 255.0f};
  Weapons().SpawnTextEffect(object, GetText(textId), colour, kRevealTextScale, kRevealDelay);
}

}  // namespace

constinit ProtectionTable Protections = MakeInitialTable();
constinit uint8_t cfcProt[3] = {};

namespace {
RGBAdjustable protectionColourTunable("cfcProt", cfcProt);
// What the player has seen stays for the run; a reset gives the start-up table back.
const StateReset protectionTableReset(ResetLayer::kGame, [] { Protections = MakeInitialTable(); });
}  // namespace

ProtectionTable InitialProtectionTable() { return MakeInitialTable(); }

// A kind word is 0 for none, 1 for hidden and 2 for revealed. An armour word holds level + 1,
// negative while hidden. A bad kind or an object without a row gives 0.
int32_t ProtectionTable::Consume(GameObject* object, int32_t kind) {
  if (kind < 1 || kind > kArmourWord) return 0;
  int32_t* entry = FindEntry(object);
  if (entry == nullptr) return 0;
  int32_t& word = entry[kind];
  if (kind == kArmourWord) {
    if (word < 0) {
      // The smallest int32_t has no positive counterpart, so negating it would overflow.
      word =
          word == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -word;
      // For example, -3 becomes 3, shows text 573 and returns level 2; the next call finds 3 and
      // shows nothing. The cap also keeps the text number from overflowing.
      ShowReveal(*object, kArmourRevealText + std::min(word, 1000));
    }
    return word - 1;
  }
  if (word <= 0) return 0;
  // Must be tested before the word becomes 2, or the reveal would never show; hidden kind 3 shows
  // text 803.
  if (word == 1) ShowReveal(*object, kKindRevealText + kind);
  word = 2;
  return 1;
}

// Changes nothing. Hidden armour gives -1, but a hidden kind gives 0, the same as no protection.
int32_t ProtectionTable::Query(GameObject* object, int32_t kind) {
  if (kind < 1 || kind > kArmourWord) return -1;
  const int32_t* entry = FindEntry(object);
  if (kind == kArmourWord) return entry != nullptr && entry[kind] > 0 ? entry[kind] - 1 : -1;
  return entry != nullptr && entry[kind] > 1 ? 1 : 0;
}

// Saving and loading share this field order, so the two cannot drift apart. All rows are covered,
// not just those in use, with the count last.
void DescribeProtectionImage(SaveRecord& record, ProtectionTable& table) {
  for (auto& entry : table.entries)
    for (int32_t& word : entry) record.Field("entry word", word);
  record.CountAtMost("count", table.count, kProtectionEntries);
}

void WriteProtectionImage(const ProtectionTable& table, DStream& out) {
  ProtectionTable copy = table;
  SaveRecord record = SaveRecord::Binary(out, SaveDirection::kSave, ByteOrder::kBig);
  DescribeProtectionImage(record, copy);
}

bool ReadProtectionImage(ProtectionTable& table, DStream& in) {
  // Loading into a copy leaves the caller's table untouched when the record reports damage.
  ProtectionTable read = table;
  SaveRecord record = SaveRecord::Binary(in, SaveDirection::kLoad, ByteOrder::kBig).KeepDamage();
  DescribeProtectionImage(record, read);
  if (!record.Damage().empty()) return false;
  table = read;
  return true;
}

bool ParseProtectionImage(ProtectionTable& table, const uint8_t* bytes, int64_t size) {
  // Longer input is accepted, but only the first kProtectionImageSize bytes are opened.
  if (bytes == nullptr || size < kProtectionImageSize) return false;
  DStream image("protections");
  image.OpenMemory(bytes, kProtectionImageSize, 0);
  return ReadProtectionImage(table, image);
}
