/*
 * Turns named values into a binary or a text record and back, with the same calls serving both
 * directions. Binary values pass through BinaryBytes, which compares the size with what is left
 * before it reads; text values leave through PutLine and come back through FindLine, which loads
 * the record's lines into lines_ on first use. Damage ends in Report, and a non-empty damage_
 * makes later loading calls leave the caller's values alone. The line forms and the text reader at
 * the end are separate from the record and parse text already in memory.
 */
#include "core/ut/save_record.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"

namespace {

// Lines as the save readers take them: at most 254 characters, the rest of a longer line
// dropped by ReadLine.
constexpr int32_t kLineBuffer = 255;

}  // namespace

namespace save_record {

void FormatNumber(char* out, size_t capacity, int64_t value) {
  snprintf(out, capacity, "%" PRId64, value);
}

void FormatNumber(char* out, size_t capacity, uint64_t value) {
  snprintf(out, capacity, "%" PRIu64, value);
}

// Floats as the attribute lines write them: "%f", six decimals (at most 46 characters).
void FormatNumber(char* out, size_t capacity, float value) {
  snprintf(out, capacity, "%f", double(value));
}

// Doubles have no fixed form; "%.17g" reads back exactly and stays short.
void FormatNumber(char* out, size_t capacity, double value) {
  snprintf(out, capacity, "%.17g", value);
}

int64_t ParseSigned(const std::string& text) { return strtoll(text.c_str(), nullptr, 10); }

// A minus sign is accepted and wraps: "-1" gives the largest uint64_t, which Field narrows to 255
// for a byte.
uint64_t ParseUnsigned(const std::string& text) { return strtoull(text.c_str(), nullptr, 10); }

double ParseDecimal(const std::string& text) { return strtod(text.c_str(), nullptr); }

// A number beyond float's range becomes an infinity rather than an undefined conversion.
float NarrowToFloat(double value) {
  // 1e39 becomes infinity here; NaN and values already infinite skip the branch and convert as
  // they are.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  return float(value);
}

}  // namespace save_record

SaveRecord::SaveRecord(DStream& stream, SaveDirection direction, Form form, ByteOrder order,
                       DStream* blob)
    : stream_(&stream), blob_(blob), direction_(direction), form_(form), order_(order) {}

SaveRecord SaveRecord::Binary(DStream& stream, SaveDirection direction, ByteOrder order) {
  return SaveRecord(stream, direction, Form::kBinary, order, nullptr);
}

SaveRecord SaveRecord::Text(DStream& stream, SaveDirection direction, DStream* blob) {
  // The byte order is only a filler: the text paths never read order_.
  return SaveRecord(stream, direction, Form::kText, ByteOrder::kLittle, blob);
}

void SaveRecord::Report(std::string message) {
  if (!keepDamage_) RaiseError("%s", damageText_ != nullptr ? damageText_ : message.c_str());
  // An empty damage_ means a sound record, so a text given to OnDamage has to be non-empty for
  // kept damage to show.
  if (damage_.empty()) damage_ = damageText_ != nullptr ? damageText_ : std::move(message);
}

void SaveRecord::Damaged(const char* name, int64_t wanted, int64_t available) {
  char message[320];
  snprintf(message, sizeof message,
           "Damaged save record in stream \"%s\": field %s needs %lld bytes at offset %d, %lld "
           "available",
           stream_->name, name, static_cast<long long>(wanted), stream_->position,
           static_cast<long long>(available));
  Report(message);
}

void SaveRecord::DamagedCount(const char* name, int32_t count, int32_t limit) {
  char message[320];
  snprintf(message, sizeof message, "Damaged save record in stream \"%s\": %s is %d, at most %d",
           stream_->name, name, count, limit);
  Report(message);
}

void SaveRecord::BinaryBytes(const char* name, void* bytes, uint32_t count) {
  if (!IsLoading()) {
    stream_->Write(bytes, int32_t(count));
    return;
  }
  if (!damage_.empty()) return;
  // Checked first, so a cut record gives the record's message rather than the stream's.
  int64_t available = stream_->kodw == kStreamOk ? int64_t(stream_->size) - stream_->position : 0;
  // The sum is done in 64 bits, so a large count cannot wrap. With size 10 and position 8, a
  // 4-byte field finds 2 bytes available and is refused before the stream moves.
  if (stream_->position < 0 || int64_t(count) > available) {
    Damaged(name, count, available < 0 ? 0 : available);
    return;
  }
  stream_->Read(bytes, int32_t(count));
}

void SaveRecord::PutLine(const char* name, const char* value) {
  stream_->WriteText(name);
  stream_->WriteText("=");
  stream_->WriteText(value);
  stream_->WriteText("\n");
}

void SaveRecord::LoadLines() {
  // Set before reading, so a record without lines is not loaded again, which would take the lines
  // of the next record.
  linesLoaded_ = true;
  char line[kLineBuffer];
  while (stream_->ReadLine(line, kLineBuffer) != nullptr) {
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    // The empty line has been consumed by now, leaving the stream at the start of whatever follows
    // the record.
    if (length == 0) return;
    const char* equals = strchr(line, '=');
    if (equals == nullptr) continue;
    // Splits at the first "=", so "name=a=b" gives the value "a=b".
    lines_.emplace_back(std::string(line, size_t(equals - line)), std::string(equals + 1));
  }
}

// The pointer leads into lines_, which is filled once and not changed afterwards, so it stays
// valid while the record lives.
const std::string* SaveRecord::FindLine(const char* name) {
  if (!linesLoaded_) LoadLines();
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
    if (line->first == name) return &line->second;
  return nullptr;
}

void SaveRecord::Text(const char* name, char* text, size_t capacity) {
  // Without this, capacity - 1 below would wrap to a huge size.
  if (capacity == 0) return;
  if (form_ == Form::kBinary) {
    if (!IsLoading()) {
      // The field is written whole: the text, then zeros up to its size.
      size_t length = strnlen(text, capacity - 1);
      std::vector<uint8_t> field(capacity, 0);
      memcpy(field.data(), text, length);
      BinaryBytes(name, field.data(), uint32_t(capacity));
      return;
    }
    // Read into a copy first, so a cut record leaves the caller's text untouched.
    std::vector<char> field(capacity);
    BinaryBytes(name, field.data(), uint32_t(capacity));
    if (!damage_.empty()) return;
    memcpy(text, field.data(), capacity);
    // The stored field may fill its whole size without a NUL.
    text[capacity - 1] = '\0';
    return;
  }
  if (!IsLoading()) {
    // A line end inside the value would end the line: the value stops before it.
    std::string value(text, strnlen(text, capacity));
    value.resize(value.find_first_of("\r\n") == std::string::npos ? value.size()
                                                                  : value.find_first_of("\r\n"));
    PutLine(name, value.c_str());
    return;
  }
  const std::string* line = FindLine(name);
  if (line == nullptr || !damage_.empty()) return;
  // A longer value is cut: "abcdef" in a field of 4 becomes "abc". Bytes after the NUL keep their
  // old content, unlike in a binary load.
  size_t length = std::min(line->size(), capacity - 1);
  memcpy(text, line->data(), length);
  text[length] = '\0';
}

void SaveRecord::Bytes(const char* name, void* block, uint32_t count) {
  if (form_ == Form::kBinary) return BinaryBytes(name, block, count);
  KASSERT(blob_ != nullptr, "core/ut/save_record");
  if (!IsLoading()) {
    char offset[24];
    // Tell has to come before the Write below, since the line names where the block starts.
    save_record::FormatNumber(offset, sizeof offset, int64_t(blob_->Tell()));
    PutLine(name, offset);
    blob_->Write(block, int32_t(count));
    return;
  }
  const std::string* line = FindLine(name);
  if (line == nullptr || !damage_.empty()) return;
  int64_t offset = save_record::ParseSigned(*line);
  int64_t available = blob_->kodw == kStreamOk ? int64_t(blob_->size) - offset : 0;
  // With a blob of 100 bytes, offset 90 and a count of 20, available is 10 and the block is
  // refused before Seek moves the blob.
  if (offset < 0 || int64_t(count) > available) {
    char message[320];
    snprintf(message, sizeof message,
             "Damaged save record in stream \"%s\": block %s needs %u bytes at offset %lld of "
             "stream \"%s\", %lld available",
             stream_->name, name, count, static_cast<long long>(offset), blob_->name,
             static_cast<long long>(available < 0 ? 0 : available));
    Report(message);
    return;
  }
  blob_->Seek(int32_t(offset));
  blob_->Read(block, int32_t(count));
}

void SaveRecord::Count(const char* name, int32_t& count, int32_t limit) {
  Field(name, count);
  // The value is already in count when it is tested, so under KeepDamage a caller must look at
  // Damage() before looping over it. With limit 50, both 51 and -1 are damage.
  if (IsLoading() && damage_.empty() && (count < 0 || count > limit))
    DamagedCount(name, count, limit);
}

void SaveRecord::CountAtMost(const char* name, int32_t& count, int32_t limit) {
  Field(name, count);
  if (IsLoading() && damage_.empty() && count > limit) DamagedCount(name, count, limit);
}

void SaveRecord::End() {
  if (form_ == Form::kText && !IsLoading()) stream_->WriteText("\n");
  // When no field was looked up, the lines are still unread; loading them here moves the stream
  // past the record.
  if (form_ == Form::kText && IsLoading() && !linesLoaded_) LoadLines();
}

namespace {

// isspace is undefined for negative values, which a plain char above 127 may have.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

}  // namespace

bool SaveLineForm::Starts(std::string_view line) const { return line.starts_with(tag); }

std::string SaveLineForm::Format(std::string_view text) const {
  std::string line = tag;
  // A kNone form ignores the text and the separator but still gets its ending.
  if (value != SaveLineValue::kNone) line.append(separator).append(text);
  return line.append(end);
}

std::string SaveLineForm::Format(int32_t number) const { return Format(std::to_string(number)); }

void SaveLineForm::Write(DStream& out, std::string_view text) const {
  out.WriteText((Format(text) + "\n").c_str());
}

void SaveLineForm::Write(DStream& out, int32_t number) const {
  out.WriteText((Format(number) + "\n").c_str());
}

bool SaveLineForm::Read(std::string_view line, std::string* text) const {
  if (!Starts(line)) return false;
  const size_t after = strlen(tag);
  if (value == SaveLineValue::kText) {
    const size_t from = after + strlen(separator);
    // substr throws when it starts beyond the end, hence the test for lines shorter than tag and
    // separator.
    std::string_view rest = from < line.size() ? line.substr(from) : std::string_view();
    // Cuts at the first ending; when there is none, find returns npos and the whole rest is kept.
    if (end[0] != '\0') rest = rest.substr(0, rest.find(end));
    text->assign(rest);
    return true;
  }
  if (value != SaveLineValue::kWord) return false;
  // Words and numbers skip blanks only and do not consult the separator, so a non-blank separator
  // would be read as part of the value.
  const size_t from = SkipBlanks(line, after);
  size_t stop = from;
  while (stop < line.size() && !IsBlank(line[stop])) ++stop;
  if (stop == from) return false;
  text->assign(line.substr(from, stop - from));
  return true;
}

bool SaveLineForm::Read(std::string_view line, int32_t* number) const {
  if (!Starts(line)) return false;
  if (value != SaveLineValue::kNumber && value != SaveLineValue::kExactNumber) return false;
  const std::string rest(line.substr(SkipBlanks(line, strlen(tag))));
  char* stop = nullptr;
  // strtoll sets errno on overflow but never clears it, so an older ERANGE would refuse a good
  // number.
  errno = 0;
  const long long read = strtoll(rest.c_str(), &stop, 10);
  // Refuses a missing number and one outside int32, such as 5000000000, leaving *number unchanged.
  if (stop == rest.c_str() || errno == ERANGE || read < INT32_MIN || read > INT32_MAX) return false;
  if (value == SaveLineValue::kExactNumber && *stop != '\0') return false;
  *number = int32_t(read);
  return true;
}

bool SaveTextReader::Next(std::string& line) {
  if (at_ >= text_.size()) return false;
  const size_t end = text_.find('\n', at_);
  const size_t stop = end == std::string_view::npos ? text_.size() : end;
  std::string_view whole = text_.substr(at_, stop - at_);
  // Moves past the full line before it is shortened, so the dropped tail of a long line is not
  // returned as a line of its own. "a\nb\n" gives "a" and "b", with no empty line after them.
  at_ = end == std::string_view::npos ? text_.size() : end + 1;
  if (!whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
  whole = whole.substr(0, std::min(whole.find('\0'), size_t(kLineBuffer - 1)));
  line.assign(whole);
  return true;
}

bool SaveTextReader::Next(std::string& line, const char* where) {
  return Next(line) || Fail(std::string("the text ends inside ") + where);
}

bool SaveTextReader::SkipBlock(const char* where) {
  std::string line;
  // Emptiness is judged after Next has trimmed the line, so a lone CR LF also ends the block.
  while (Next(line, where))
    if (line.empty()) return true;
  return false;
}

bool SaveTextReader::Fail(const std::string& what) {
  // An empty text is replaced because Failed() takes an empty failure_ as no failure.
  if (failure_.empty()) failure_ = what.empty() ? "the save" : what;
  return false;
}
