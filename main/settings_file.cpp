/*
 * Turns ini text into linked lists of sections and keys, searches or edits them, and writes them
 * back. A getter parses, looks up and frees the whole tree in one call; a putter parses, sets one
 * key, writes and frees. New nodes go to the tail, so file order survives a rewrite, but comments
 * and lines the parser does not take are gone afterwards. Whoever holds a root from SettingsParse
 * or SettingsSet releases it with SettingsFree.
 */
#include "main/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/replace_file.h"
#include "core/ut/text_line.h"

namespace {

constexpr const char kDefaultSection[] = "Default";
constexpr size_t kResultCapacity = 1024;

// The getters' one result, overwritten by each call.
constinit char resultBuffer[kResultCapacity] = {};
const StateReset resultReset(ResetLayer::kProgram,
                             [] { memset(resultBuffer, 0, sizeof resultBuffer); });

const char* SectionName(const char* section) {
  return section != nullptr ? section : kDefaultSection;
}

// Comments cut, then trailing and leading white space removed.
std::string CleanLine(const std::string& raw) {
  // find gives npos, the largest size_t, for a missing mark, so min picks the earlier mark and
  // substr keeps the whole line when there is none. "a=1;2" is read as "a=1".
  size_t cut = std::min(raw.find(';'), raw.find('#'));
  std::string line = raw.substr(0, cut);
  size_t end = line.size();
  while (end > 0 && isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  size_t begin = 0;
  while (begin < end && isspace(static_cast<unsigned char>(line[begin]))) ++begin;
  return line.substr(begin, end - begin);
}

SettingsSection* AppendSection(SettingsRoot* root, const std::string& name) {
  // Walks the links rather than the nodes, so an empty list and a tail are the same case.
  SettingsSection** link = &root->firstSection;
  while (*link != nullptr) link = &(*link)->next;
  *link = new SettingsSection{name};
  return *link;
}

void AppendKey(SettingsSection* section, const std::string& key, const std::string& value) {
  SettingsKey** link = &section->firstKey;
  while (*link != nullptr) link = &(*link)->next;
  *link = new SettingsKey{key, value};
}

void ParseLine(SettingsRoot* root, SettingsSection** current, const std::string& raw) {
  std::string line = CleanLine(raw);
  if (line.empty()) return;
  if (line[0] == '[') {
    size_t close = line.find(']');
    // A header without ']' or with an empty name is skipped, and the current section stays as it
    // was.
    if (close == std::string::npos || close == 1) return;
    *current = AppendSection(root, line.substr(1, close - 1));
    return;
  }
  // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". Blanks beside it stay part
  // of the key or value. Keys ahead of the first header have no section and are dropped.
  size_t equals = line.find('=');
  if (equals == std::string::npos || equals == 0 || *current == nullptr) return;
  AppendKey(*current, line.substr(0, equals), line.substr(equals + 1));
}

SettingsSection* FirstSectionNamed(SettingsRoot* root, const char* name) {
  for (SettingsSection* s = root->firstSection; s != nullptr; s = s->next)
    if (s->name == name) return s;
  return nullptr;
}

void RemoveKey(SettingsSection* section, const char* key) {
  // Takes out the first match only. Holding the link that points at the key lets the head be
  // unlinked like the others.
  for (SettingsKey** link = &section->firstKey; *link != nullptr; link = &(*link)->next) {
    if ((*link)->key != key) continue;
    SettingsKey* gone = *link;
    *link = gone->next;
    delete gone;
    return;
  }
}

uint32_t ParseUInt(const char* text) {
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Before each step the value is at most 0xFFFFFFFF, so ten times it plus a digit fits in 64 bits
  // and the limit test sees the true number. The sign plays no part when it saturates.
  uint64_t value = 0;
  for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + uint64_t(*text - '0');
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;  // saturates as the 32-bit conversion did
  }
  // Negation wraps modulo 2^32: "-5" gives 4294967291.
  return negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
}

}  // namespace

SettingsRoot* SettingsParse(const char* path) {
  FILE* in = PortFopen(path, "r");
  if (in == nullptr) return nullptr;
  auto* root = new SettingsRoot;
  SettingsSection* current = nullptr;
  std::string line;
  while (ReadTextLine(in, &line)) ParseLine(root, &current, line);
  fclose(in);
  return root;
}

const char* SettingsFind(const SettingsRoot* root, const char* section, const char* key) {
  if (root == nullptr || section == nullptr || key == nullptr) return nullptr;
  // The search goes on into later sections of the same name when an earlier one lacks the key.
  for (const SettingsSection* s = root->firstSection; s != nullptr; s = s->next) {
    if (s->name != section) continue;
    for (const SettingsKey* k = s->firstKey; k != nullptr; k = k->next)
      if (k->key == key) return k->value.c_str();
  }
  return nullptr;
}

SettingsRoot* SettingsSet(SettingsRoot* root, const char* section, const char* key,
                          const char* value) {
  if (root == nullptr) root = new SettingsRoot;
  // With several sections of one name, a value goes into the first, which is also where
  // SettingsFind looks first.
  SettingsSection* target = FirstSectionNamed(root, section);
  if (target == nullptr) {
    // Removing a key from a section that does not exist must not create the section.
    if (value != nullptr) AppendKey(AppendSection(root, section), key, value);
    return root;
  }
  if (value == nullptr) {
    RemoveKey(target, key);
    return root;
  }
  for (SettingsKey* k = target->firstKey; k != nullptr; k = k->next) {
    if (k->key != key) continue;
    k->value = value;
    return root;
  }
  AppendKey(target, key, value);
  return root;
}

bool SettingsWrite(const SettingsRoot* root, const char* path) {
  // A rename can succeed over a file that is itself read-only, so its permission is asked for
  // beforehand.
  if (PathExists(path) && !PathWritable(path)) return false;
  std::string tempName;
  FILE* out = OpenReplacement(path, &tempName);
  if (out == nullptr) return false;
  // A null root has no sections and leads to an empty file, not to a failure.
  for (const SettingsSection* s = root != nullptr ? root->firstSection : nullptr; s != nullptr;
       s = s->next) {
    fprintf(out, "[%s]\n", s->name.c_str());
    for (const SettingsKey* k = s->firstKey; k != nullptr; k = k->next)
      fprintf(out, "%s=%s\n", k->key.c_str(), k->value.c_str());
    fputs("\n", out);
  }
  return CommitReplacement(out, tempName, path);
}

void SettingsFree(SettingsRoot* root) {
  if (root == nullptr) return;
  for (SettingsSection* s = root->firstSection; s != nullptr;) {
    for (SettingsKey* k = s->firstKey; k != nullptr;) {
      // The next pointer is read before the delete, as it goes with the node.
      SettingsKey* next = k->next;
      delete k;
      k = next;
    }
    SettingsSection* next = s->next;
    delete s;
    s = next;
  }
  delete root;
}

const char* SettingsGetString(const char* section, const char* key, const char* fallback) {
  SettingsRoot* root = SettingsParse();
  const char* found = SettingsFind(root, SectionName(section), key);
  const char* result = fallback;
  if (found != nullptr) {
    // Copied because found points into the tree freed below. Values longer than 1023 characters
    // are cut. The fallback is handed back as the caller's own pointer, not through the buffer.
    snprintf(resultBuffer, sizeof resultBuffer, "%s", found);
    result = resultBuffer;
  }
  SettingsFree(root);
  return result;
}

uint32_t SettingsGetUInt(const char* section, const char* key, uint32_t fallback) {
  SettingsRoot* root = SettingsParse();
  const char* found = SettingsFind(root, SectionName(section), key);
  // The number is taken while the tree that found points into still exists.
  uint32_t result = found != nullptr ? ParseUInt(found) : fallback;
  SettingsFree(root);
  return result;
}

void SettingsPutString(const char* section, const char* key, const char* value) {
  // A settings.ini that exists but cannot be read is never replaced by one holding one key.
  SettingsRoot* root = SettingsParse();
  if (root == nullptr && PathExists(kSettingsFileName)) return;
  // A null root at this point means there is no file yet; SettingsSet then makes the tree, so its
  // return value must be kept. A null value removes the key.
  root = SettingsSet(root, SectionName(section), key, value);
  SettingsWrite(root);
  SettingsFree(root);
}

void SettingsPutUInt(const char* section, const char* key, uint32_t value) {
  // The largest value, 4294967295, needs 10 digits and the ending zero.
  char text[20];
  snprintf(text, sizeof text, "%u", value);
  SettingsPutString(section, key, text);
}
