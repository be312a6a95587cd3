/*
 * Saves and restores fields of game objects as "name=value" lines, with byte blocks kept in a
 * separate blob stream. A VariableManager holds one class's descriptors, declared through
 * DeclaredList on first use and chained to the base class's list. Each descriptor turns one field
 * into text in Write and back in Parse. WriteAttributeList walks a manager's own list, while Load
 * finds each line's descriptor by name over the whole chain. The descriptors share one pool, so
 * the lists must be cleared before its blocks are freed.
 */
#include "main/gameobj/gameobj/attributes.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/block_pool.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "core/ut/save_record.h"
#include "main/gameobj/gameobj/world_list.h"

namespace {

constexpr int32_t kDescriptorBlockSize = 4096;
// More than the game's 107 classes: tests declare classes of their own.
constexpr int32_t kMaxManagers = 256;

// Function-local, so no static initialiser of another file meets it unbuilt; never destroyed:
// the exit routine frees its blocks.
BlockPool& DescriptorPool() {
  static BlockPool pool = [] {
    BlockPool blocks;
    blocks.Init(kDescriptorBlockSize, int32_t(alignof(std::max_align_t)));
    return blocks;
  }();
  return pool;
}

// The managers in the order of their construction.
struct ManagerList {
  VariableManager* managers[kMaxManagers];
  int32_t count;
};
// Zeroed at compile time, so managers built as static objects of other files can register in any
// order.
constinit ManagerList managerList = {};

const StateReset attributeReset(ResetLayer::kGame, FreeAttributeLists);

// Keeps the low 32 bits instead of clamping: 4294967295 becomes -1.
int32_t LowBits32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

void WriteNumber(DStream& text, int64_t value) {
  char number[32];
  save_record::FormatNumber(number, sizeof number, value);
  text.WriteText(number);
}

void StripLineFeed(char* line) {
  size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
}

}  // namespace

// Null becomes an empty name, and a longer name is cut to kAttributeNameSize - 1 characters.
// Lookups then match only the cut form.
GOVariable::GOVariable(const char* attributeName) {
  if (attributeName == nullptr) attributeName = "";
  size_t length = strnlen(attributeName, kAttributeNameSize - 1);
  memcpy(name, attributeName, length);
  name[length] = '\0';
}

void GOIntVariable::Write(GameObject& object, DStream& text, DStream&) {
  WriteNumber(text, field(object));
}

bool GOIntVariable::Parse(GameObject& object, const char* value, DStream&) {
  field(object) = LowBits32(save_record::ParseSigned(value));
  return true;
}

void GOFloatVariable::Write(GameObject& object, DStream& text, DStream&) {
  char number[64];
  save_record::FormatNumber(number, sizeof number, field(object));
  text.WriteText(number);
}

bool GOFloatVariable::Parse(GameObject& object, const char* value, DStream&) {
  field(object) = save_record::NarrowToFloat(save_record::ParseDecimal(value));
  return true;
}

void GOCharVariable::Write(GameObject& object, DStream& text, DStream&) {
  WriteNumber(text, field(object));
}

bool GOCharVariable::Parse(GameObject& object, const char* value, DStream&) {
  // Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
  field(object) = uint8_t(uint64_t(save_record::ParseSigned(value)));
  return true;
}

void GOBytesVariable::Write(GameObject& object, DStream& text, DStream& blob) {
  // The line holds the block's position in the blob, so Tell must come before the Write that moves
  // it.
  WriteNumber(text, blob.Tell());
  blob.Write(field(object), count);
}

// The position comes from the file: the block must lie inside the blob as it stands.
bool GOBytesVariable::Parse(GameObject& object, const char* value, DStream& blob) {
  int64_t position = save_record::ParseSigned(value);
  bool readable = blob.kodw == kStreamOk && blob.mode == 'r';
  int64_t size = readable ? blob.size : 0;
  // Written as a subtraction so that a huge position cannot overflow a sum. With 100 bytes,
  // position 96 and a count of 8, only 4 remain and the block is refused.
  if (!readable || position < 0 || position > size || count > size - position) {
    GameLogPrintf("Attribute %s: %d bytes at %lld lie outside the blob stream of %lld bytes", name,
                  count, static_cast<long long>(position), static_cast<long long>(size));
    return false;
  }
  blob.Seek(int32_t(position));
  blob.Read(field(object), count);
  // Text is terminated whatever the blob held, at the cost of its last byte.
  if (text && count > 0) static_cast<char*>(field(object))[count - 1] = '\0';
  return true;
}

// A link is saved as the target's id, since a pointer means nothing in a later run; a target that
// is no longer live is saved as "(null)".
void GOLinkVariable::Write(GameObject& object, DStream& text, DStream&) {
  GameObject* target = read(object);
  if (!IsLiveObject(target)) return text.WriteText("(null)");
  WriteNumber(text, target->id);
}

bool GOLinkVariable::Parse(GameObject& object, const char* value, DStream&) {
  if (strcmp(value, "(null)") == 0) {
    store(object, nullptr);
    return true;
  }
  // The id is looked up at once, so the target must already be findable when this line is parsed.
  store(object, FindObjectById(LowBits32(save_record::ParseSigned(value))));
  return true;
}

// Refuses absolute paths, any ".." (even inside a name such as "a..b") and names that do not fit
// kResourceNameSize with their terminator.
bool IsAcceptableResourceName(const char* name) {
  if (name[0] == '/' || name[0] == '\\') return false;
  if (strstr(name, "..") != nullptr) return false;
  return strnlen(name, kResourceNameSize) < size_t(kResourceNameSize);
}

namespace attribute_dict {

void WriteName(DStream& text, const char* nameOrNull) {
  text.WriteText(nameOrNull != nullptr ? nameOrNull : "(null)");
}

void ReportRefusedName(const GOVariable& descriptor, const char* value) {
  // The precision bounds the output, since a refused name may be overlong.
  GameLogPrintf("Attribute %s: resource name refused: %.*s", descriptor.name, kResourceNameSize - 1,
                value);
}

}  // namespace attribute_dict

VariableManager::VariableManager() {
  if (managerList.count == kMaxManagers) RaiseError("Too many attribute lists: %d", kMaxManagers);
  // Registers the manager for FreeAttributeLists. Nothing takes it out again, so it must outlive
  // the last call of that function.
  managerList.managers[managerList.count++] = this;
}

// The newest descriptor becomes the head, so walks along older meet descriptors in reverse order
// of declaration.
void VariableManager::Append(GOVariable* descriptor) {
  AttributeListsChanged();
  descriptor->newer = nullptr;
  descriptor->older = head;
  if (head != nullptr) head->newer = descriptor;
  head = descriptor;
}

void VariableManager::Clear() {
  AttributeListsChanged();
  while (head != nullptr) {
    GOVariable* descriptor = head;
    head = descriptor->older;
    if (head != nullptr) head->newer = nullptr;
    DescriptorPool().Release(descriptor);
  }
  // Lets the next DeclaredList call fill the list again.
  declared = false;
}

const AttributeIndex& VariableManager::Index() const {
  index_.Refresh(*this);
  return index_;
}

GOVariable* VariableManager::Find(const char* attributeName, int32_t occurrence) const {
  const AttributeIndex::Entry* entry = Index().Find(attributeName);
  return entry != nullptr ? entry->At(occurrence) : nullptr;
}

// Reads up to an empty line or the end of the text. Lines without "=" or with an unknown name are
// skipped, and a refused value makes the result false without stopping the rest.
bool VariableManager::Load(DStream& text, DStream& blob, GameObject& object) {
  const AttributeIndex& index = Index();
  // Lines seen so far of each name.
  std::vector<int32_t> seen(size_t(index.NameCount()), 0);
  bool allTaken = true;
  char line[kAttributeLineBuffer];
  while (text.ReadLine(line, kAttributeLineBuffer) != nullptr) {
    StripLineFeed(line);
    if (line[0] == '\0') break;
    // The first "=" splits the line, so a value may contain more of them.
    char* equals = strchr(line, '=');
    if (equals == nullptr) continue;
    *equals = '\0';
    const AttributeIndex::Entry* entry = index.Find(line);
    if (entry == nullptr) continue;
    // Repeated names pair up in order: the second line of a name goes to its second descriptor
    // along the chain. Surplus lines fall back to the first.
    GOVariable* descriptor = entry->At(seen[size_t(entry->number)]++);
    if (!descriptor->Parse(object, equals + 1, blob)) allTaken = false;
  }
  return allTaken;
}

// Covers only this manager's own descriptors; those of its base are not visited.
void WriteAttributeList(const VariableManager& manager, DStream& text, DStream& blob,
                        GameObject& object) {
  for (GOVariable* descriptor = manager.head; descriptor != nullptr;
       descriptor = descriptor->older) {
    text.WriteText(descriptor->name);
    text.WriteText("=");
    descriptor->Write(object, text, blob);
    text.WriteText("\n");
  }
}

void* AllocateDescriptor(size_t bytes) {
  void* memory = DescriptorPool().Alloc(int32_t(bytes));
  if (memory == nullptr)
    RaiseError("Out of memory for an attribute descriptor of %zu bytes", bytes);
  return memory;
}

void FreeAttributeLists() {
  // Clear follows the descriptors' links, so it must run before FreeAll gives back the memory they
  // lie in.
  for (int32_t i = managerList.count - 1; i >= 0; --i) managerList.managers[i]->Clear();
  DescriptorPool().FreeAll();
}

VariableManager& DeclaredList(VariableManager& manager, VariableManager* base,
                              void (*declare)(AttributeList&)) {
  if (manager.declared) return manager;
  // Set before declare runs, so a nested request for the same list returns instead of declaring it
  // twice.
  manager.declared = true;
  manager.base = base;
  // Setting the base changes the chain even if declare adds nothing, so older indexes must go
  // stale.
  AttributeListsChanged();
  AttributeList list(manager);
  declare(list);
  return manager;
}
