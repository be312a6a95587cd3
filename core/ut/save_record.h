// Save records: one function lists a record's fields and runs for saving and for loading, so
// the two directions cannot drift apart.
//
//   void DescribeProtections(SaveRecord& r, Protections& p) {
//     for (auto& entry : p.entries)
//       for (int32_t& value : entry) r.Field("value", value);
//     r.Count("count", p.count, 50);
//   }
//   SaveRecord out = SaveRecord::Binary(blob, SaveDirection::kSave, ByteOrder::kBig);
//   DescribeProtections(out, table);
//
// Binary records hold their fields one after another in the record's byte order, nothing
// else. Text records hold one "name=value" line per field (written with CR LF) and end with an
// empty line; loading reads lines up to an empty line or the end of the stream, finds the
// fields by name in any order (the last line of a name counts), skips lines without "=" and
// names it does not know, and leaves a field whose line is missing as it was. Byte blocks of a
// text record go to the blob stream, their line naming the blob offset.
//
// Damage raises through RaiseError: the record's own text when OnDamage gave one (the save
// game's "Save file currupt"), else a message naming the stream, the field, the offset and the
// bytes wanted and available. A record made with KeepDamage keeps the first damage instead and
// reads nothing after it.
//
// Line-ordered texts (a save game's sections and object records) are described by line forms:
// each kind of line is one SaveLineForm, which its writer formats and its reader recognises and
// reads, and a SaveTextReader hands the lines out as the readers take them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rdzen/byte_fields.h"

class DStream;

enum class SaveDirection { kSave, kLoad };

class SaveRecord {
 public:
  static SaveRecord Binary(DStream& stream, SaveDirection direction,
                           ByteOrder order = ByteOrder::kLittle);
  static SaveRecord Text(DStream& stream, SaveDirection direction, DStream* blob = nullptr);

  SaveRecord& OnDamage(const char* text) {
    damageText_ = text;
    return *this;
  }
  SaveRecord& KeepDamage() {
    keepDamage_ = true;
    return *this;
  }
  bool IsLoading() const { return direction_ == SaveDirection::kLoad; }
  // The kept damage's message; empty while the record is sound.
  const std::string& Damage() const { return damage_; }

  // Integers in the text form "%d" / "%u" (a byte as 0-255), reading back the low bits of the
  // number the text starts with (0 when none); floats as "%f" and doubles as "%.17g", read as
  // decimal numbers (a float beyond its range becomes an infinity).
  template <FixedField T>
  void Field(const char* name, T& value);
  // A text field of `capacity` bytes; binary records hold it NUL-padded at its full size.
  void Text(const char* name, char* text, size_t capacity);
  template <size_t N>
  void Field(const char* name, char (&text)[N]) {
    Text(name, text, N);
  }
  // A raw block: in place in a binary record, in the blob stream for a text record.
  void Bytes(const char* name, void* block, uint32_t count);
  // A count that later loops run over: a loaded value outside 0 to `limit` is damage.
  void Count(const char* name, int32_t& count, int32_t limit);
  // A count whose zero or negative values all mean none: only a value above `limit` is damage.
  void CountAtMost(const char* name, int32_t& count, int32_t limit);
  // Closes the record: a saved text record's empty line.
  void End();

 private:
  enum class Form { kBinary, kText };
  SaveRecord(DStream& stream, SaveDirection direction, Form form, ByteOrder order, DStream* blob);

  // Binary: `count` bytes of the field, checked against what the stream holds.
  void BinaryBytes(const char* name, void* bytes, uint32_t count);
  void PutLine(const char* name, const char* value);
  // The value text of the field's last line, or null when the record has none.
  const std::string* FindLine(const char* name);
  void LoadLines();
  // Raises, or keeps the first damage when the record keeps it.
  void Damaged(const char* name, int64_t wanted, int64_t available);
  void DamagedCount(const char* name, int32_t count, int32_t limit);
  void Report(std::string message);

  DStream* stream_;
  DStream* blob_;
  SaveDirection direction_;
  Form form_;
  ByteOrder order_;
  const char* damageText_ = nullptr;
  bool keepDamage_ = false;
  std::string damage_;
  bool linesLoaded_ = false;
  std::vector<std::pair<std::string, std::string>> lines_;
};

namespace save_record {
void FormatNumber(char* out, size_t capacity, int64_t value);
void FormatNumber(char* out, size_t capacity, uint64_t value);
void FormatNumber(char* out, size_t capacity, float value);
void FormatNumber(char* out, size_t capacity, double value);
int64_t ParseSigned(const std::string& text);
uint64_t ParseUnsigned(const std::string& text);
double ParseDecimal(const std::string& text);
float NarrowToFloat(double value);
}  // namespace save_record

template <FixedField T>
void SaveRecord::Field(const char* name, T& value) {
  if (form_ == Form::kBinary) {
    uint8_t bytes[sizeof(T)];
    if (!IsLoading()) StoreField<T>(bytes, value, order_);
    BinaryBytes(name, bytes, sizeof(T));
    if (IsLoading() && damage_.empty()) value = LoadField<T>(bytes, order_);
    return;
  }
  if (!IsLoading()) {
    char text[64];
    if constexpr (std::is_floating_point_v<T>)
      save_record::FormatNumber(text, sizeof text, value);
    else if constexpr (std::is_signed_v<T>)
      save_record::FormatNumber(text, sizeof text, int64_t(value));
    else
      save_record::FormatNumber(text, sizeof text, uint64_t(value));
    PutLine(name, text);
    return;
  }
  const std::string* line = FindLine(name);
  if (line == nullptr || !damage_.empty()) return;
  if constexpr (std::is_same_v<T, float>)
    value = save_record::NarrowToFloat(save_record::ParseDecimal(*line));
  else if constexpr (std::is_floating_point_v<T>)
    value = save_record::ParseDecimal(*line);
  else if constexpr (std::is_signed_v<T>)
    value = T(save_record::ParseSigned(*line));
  else
    value = T(save_record::ParseUnsigned(*line));
}

// What a line form holds after its tag.
enum class SaveLineValue {
  kNone,
  kText,         // the rest of the line after the separator, up to the ending when it has one
  kWord,         // one blank-free word after blanks
  kNumber,       // a decimal int32 after blanks; anything may follow it
  kExactNumber,  // the same with nothing after it
};

// One kind of line: the tag that starts it and, when it holds one, a value written between the
// separator and the ending.
//
//   constexpr SaveLineForm kIdLine{"id:", SaveLineValue::kExactNumber, " "};
//   kIdLine.Write(text, 7);              // "id: 7"
//   int32_t id;
//   kIdLine.Read("id:7", &id);           // true; "id: 7x" and "id 7" are false
struct SaveLineForm {
  const char* tag;
  SaveLineValue value = SaveLineValue::kNone;
  const char* separator = "";
  const char* end = "";

  bool Starts(std::string_view line) const;
  // The line without its line end.
  std::string Format(std::string_view text = {}) const;
  std::string Format(int32_t number) const;
  // The line and its line end through WriteText (so with CR LF).
  void Write(DStream& out, std::string_view text = {}) const;
  void Write(DStream& out, int32_t number) const;
  // The value of a line that starts with the tag. A text value skips the separator's length
  // whatever stands there (empty when the line is shorter); a word must be there.
  bool Read(std::string_view line, std::string* text) const;
  bool Read(std::string_view line, int32_t* number) const;
};

// The lines of a text as the save readers take them: at most 254 characters (the rest of a
// longer line dropped), the line end and a CR before it removed, a NUL ending the line. It
// keeps the first failure its readers note.
class SaveTextReader {
 public:
  explicit SaveTextReader(std::string_view text) : text_(text) {}

  // False at the end of the text.
  bool Next(std::string& line);
  // The same; at the end of the text the failure "the text ends inside <where>".
  bool Next(std::string& line, const char* where);
  // Up to and with the next empty line.
  bool SkipBlock(const char* where);
  // The offset at which the next line starts.
  size_t Position() const { return at_; }

  // Notes the failure unless one is noted already; returns false.
  bool Fail(const std::string& what);
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }

 private:
  std::string_view text_;
  size_t at_ = 0;
  std::string failure_;
};
