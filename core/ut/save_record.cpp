#include "core/ut/save_record.h"

#include <algorithm>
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

uint64_t ParseUnsigned(const std::string& text) { return strtoull(text.c_str(), nullptr, 10); }

double ParseDecimal(const std::string& text) { return strtod(text.c_str(), nullptr); }

// A number beyond float's range becomes an infinity rather than an undefined conversion.
float NarrowToFloat(double value) {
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
  return SaveRecord(stream, direction, Form::kText, ByteOrder::kLittle, blob);
}

void SaveRecord::Damaged(const char* name, int64_t wanted, int64_t available) {
  if (damageText_ != nullptr) RaiseError("%s", damageText_);
  RaiseError(
      "Damaged save record in stream \"%s\": field %s needs %lld bytes at offset %d, %lld "
      "available",
      stream_->name, name, static_cast<long long>(wanted), stream_->position,
      static_cast<long long>(available));
}

void SaveRecord::BinaryBytes(const char* name, void* bytes, uint32_t count) {
  if (!IsLoading()) {
    stream_->Write(bytes, int32_t(count));
    return;
  }
  // Checked first, so a cut record gives the record's message rather than the stream's.
  int64_t available = stream_->kodw == kStreamOk ? int64_t(stream_->size) - stream_->position : 0;
  if (stream_->position < 0 || int64_t(count) > available)
    Damaged(name, count, available < 0 ? 0 : available);
  stream_->Read(bytes, int32_t(count));
}

void SaveRecord::PutLine(const char* name, const char* value) {
  stream_->WriteText(name);
  stream_->WriteText("=");
  stream_->WriteText(value);
  stream_->WriteText("\n");
}

void SaveRecord::LoadLines() {
  linesLoaded_ = true;
  char line[kLineBuffer];
  while (stream_->ReadLine(line, kLineBuffer) != nullptr) {
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length == 0) return;
    const char* equals = strchr(line, '=');
    if (equals == nullptr) continue;
    lines_.emplace_back(std::string(line, size_t(equals - line)), std::string(equals + 1));
  }
}

const std::string* SaveRecord::FindLine(const char* name) {
  if (!linesLoaded_) LoadLines();
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
    if (line->first == name) return &line->second;
  return nullptr;
}

void SaveRecord::Text(const char* name, char* text, size_t capacity) {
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
    BinaryBytes(name, text, uint32_t(capacity));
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
  if (line == nullptr) return;
  size_t length = std::min(line->size(), capacity - 1);
  memcpy(text, line->data(), length);
  text[length] = '\0';
}

void SaveRecord::Bytes(const char* name, void* block, uint32_t count) {
  if (form_ == Form::kBinary) return BinaryBytes(name, block, count);
  KASSERT(blob_ != nullptr, "core/ut/save_record");
  if (!IsLoading()) {
    char offset[24];
    save_record::FormatNumber(offset, sizeof offset, int64_t(blob_->Tell()));
    PutLine(name, offset);
    blob_->Write(block, int32_t(count));
    return;
  }
  const std::string* line = FindLine(name);
  if (line == nullptr) return;
  int64_t offset = save_record::ParseSigned(*line);
  int64_t available = blob_->kodw == kStreamOk ? int64_t(blob_->size) - offset : 0;
  if (offset < 0 || int64_t(count) > available) {
    if (damageText_ != nullptr) RaiseError("%s", damageText_);
    RaiseError(
        "Damaged save record in stream \"%s\": block %s needs %u bytes at offset %lld of "
        "stream \"%s\", %lld available",
        stream_->name, name, count, static_cast<long long>(offset), blob_->name,
        static_cast<long long>(available < 0 ? 0 : available));
  }
  blob_->Seek(int32_t(offset));
  blob_->Read(block, int32_t(count));
}

void SaveRecord::Count(const char* name, int32_t& count, int32_t limit) {
  Field(name, count);
  if (!IsLoading() || (count >= 0 && count <= limit)) return;
  if (damageText_ != nullptr) RaiseError("%s", damageText_);
  RaiseError("Damaged save record in stream \"%s\": %s is %d, at most %d", stream_->name, name,
             count, limit);
}

void SaveRecord::End() {
  if (form_ == Form::kText && !IsLoading()) stream_->WriteText("\n");
  if (form_ == Form::kText && IsLoading() && !linesLoaded_) LoadLines();
}
