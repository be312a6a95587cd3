/*
 * Parses a language file's numbered lines into a map and answers lookups by id, with a fixed text
 * for ids it does not hold. Callers get pointers into the map, which end when the table is freed
 * or loaded again. For that reason the console command only records the language number and raises
 * a flag, and ApplyPendingTextReload does the loading at a point where no such pointer is in use.
 */
#include "main/gui/strarray/str_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/other/datafile_amiga/data_file.h"

constinit int32_t LanguageNumber = 0;

namespace {

constexpr char kNotDefined[] = "Not Defined";
constexpr char kStringTable[] = "string.tab";
constexpr int32_t kLastLanguage = 9;
constexpr size_t kLineUsed = 899;  // a longer line loses its end
constexpr size_t kTextLimit = 3999;
constexpr int kMissingTableLine = 54;

// Texts keep their addresses until the table is freed or reloaded (map nodes do not move).
struct StrArrayState {
  std::unordered_map<int32_t, std::string> texts;
  int32_t highestId = 0;
};
StrArrayState Table;

constinit uint8_t ReloadPending = 0;

void ResetStrArray() {
  Table = StrArrayState{};
  LanguageNumber = 0;
  ReloadPending = 0;
}
const StateReset strArrayReset(ResetLayer::kGame, ResetStrArray);

// The id as the C library's integer conversion reads it (blanks, a sign, digits), held inside
// the 32-bit range.
int32_t LineId(std::string_view text) {
  // strtoll needs a terminated string, which a string_view does not promise, hence the copy. Text
  // without a leading number gives 0.
  std::string digits(text);
  long long value = strtoll(digits.c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Calls `line` for every line of the text; CR LF, LF and a lone CR end a line.
template <typename LineVisit>
void ForEachLine(std::string_view text, LineVisit line) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    line(text.substr(at, std::min(end - at, kLineUsed)));
    // Scanning goes on from the line's real end, so the cut-off rest of a long line is not taken
    // for a new line.
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
}

}  // namespace

void LoadStrArray(const char* fileName) {
  FreeStrArray();
  uint8_t* data = nullptr;
  int32_t size = 0;
  if (!LanguageDataFile.Find(fileName, &data, &size, 1))
    RaiseAssert("Unable to load strArray", "main/gui/strarray", kMissingTableLine);
  std::string_view text(reinterpret_cast<const char*>(data), size_t(size));
  Table.highestId = 1;
  Table.texts[0] = kNotDefined;
  ForEachLine(text, [](std::string_view line) {
    // Only the first '=' separates: "12=a=b" gives id 12 the text "a=b". Lines without one are
    // skipped.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    int32_t id = LineId(line.substr(0, equals));
    Table.highestId = std::max(Table.highestId, id);
    if (id < 1) return;
    std::string_view value = line.substr(equals + 1);
    // Without a zero byte find gives npos, and the length limit decides alone.
    value = value.substr(0, std::min(value.find('\0'), kTextLimit));
    // If an id appears twice, the later line replaces the earlier text.
    Table.texts[id] = std::string(value);
  });
}

void FreeStrArray() { Table = StrArrayState{}; }

const char* GetText(int id) { return StrArrayGet(id); }

const char* StrArrayGet(int32_t id) {
  auto found = Table.texts.find(id);
  return found != Table.texts.end() ? found->second.c_str() : kNotDefined;
}

// Id 0 is in a loaded map only as the "Not Defined" entry, so it does not count as a text.
bool StrArrayHas(int32_t id) { return id >= 1 && Table.texts.count(id) != 0; }

int32_t StrArrayHighestId() { return Table.highestId; }

int32_t LanguageNumberOf(const char* text) {
  int32_t number = LineId(text != nullptr ? text : "");
  // A number out of range becomes 0, not the nearest language: 12 gives 0, not 9.
  return number >= 0 && number <= kLastLanguage ? number : 0;
}

void GuiLangCommand(const char* argument) {
  LanguageNumber = LanguageNumberOf(argument);
  ReloadPending = 1;
}

void ApplyPendingTextReload() {
  if (ReloadPending == 0) return;
  ReloadPending = 0;
  FreeStrArray();
  LoadStrArray(kStringTable);
}
