/*
 * Does the bounded reader's copying and text reads, and raises the errors for reads that do not
 * fit. The inline checks in the header end in Short, ShortItems or ShortAt; these tell the
 * attached stream, then raise the loader's text if there is one, or else a message that starts
 * with what Subject builds. Offsets in messages include base_, so a sub-reader reports places in
 * the file.
 */
#include "core/rdzen/byte_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"

namespace {

using ull = unsigned long long;

// "Damaged data entry hero.spr of common.dat", "Damaged file x.bmp", ...
void Subject(char* out, size_t capacity, const char* file, const char* entry) {
  if (entry != nullptr && file != nullptr)
    snprintf(out, capacity, "Damaged data entry %s of %s", entry, file);
  else if (entry != nullptr)
    snprintf(out, capacity, "Damaged data entry %s", entry);
  else if (file != nullptr)
    snprintf(out, capacity, "Damaged file %s", file);
  else
    snprintf(out, capacity, "Damaged data");
}

}  // namespace

void ByteReader::Copy(void* out, uint64_t count) {
  const uint8_t* bytes = Bytes(count);
  // An empty reader has a null data_, which memcpy must not be given even for zero bytes.
  if (count > 0) memcpy(out, bytes, size_t(count));
}

std::string_view ByteReader::FixedText(uint64_t fieldSize) {
  const char* field = reinterpret_cast<const char*>(Bytes(fieldSize));
  const void* nul = memchr(field, 0, size_t(fieldSize));
  size_t length = nul ? size_t(static_cast<const char*>(nul) - field) : size_t(fieldSize);
  return std::string_view(field, length);
}

std::string_view ByteReader::TextZ(uint64_t bound) {
  const char* text = reinterpret_cast<const char*>(Here());
  // With a bound of 16 and 5 bytes left, 5 are scanned, so memchr stays inside the block.
  size_t scan = size_t(std::min<uint64_t>(bound, remaining()));
  const void* nul = memchr(text, 0, scan);
  if (nul == nullptr) {
    if (scan == remaining()) ReportToStream();  // the text runs on past the end
    if (shortText_ != nullptr) RaiseError("%s", shortText_);
    char subject[256];
    Subject(subject, sizeof subject, file_, entry_);
    RaiseError("%s: the text at offset %llu does not end within %llu bytes (%llu available)",
               subject, ull(base_ + at_), ull(bound), ull(remaining()));
  }
  size_t length = size_t(static_cast<const char*>(nul) - text);
  // Moves only once the NUL is found: "hero" advances at_ by 5.
  at_ += length + 1;
  return std::string_view(text, length);
}

void ByteReader::ReportToStream() const {
  if (stream_ != nullptr) stream_->ReportReadOutside();
}

void ByteReader::Short(uint64_t wanted) const { ShortAt(at_, wanted); }

// Count and size are printed apart because their product could overflow 64 bits.
void ByteReader::ShortItems(uint64_t count, uint64_t itemSize) const {
  ReportToStream();
  if (shortText_ != nullptr) RaiseError("%s", shortText_);
  char subject[256];
  Subject(subject, sizeof subject, file_, entry_);
  RaiseError("%s: needs %llu items of %llu bytes at offset %llu, %llu bytes available", subject,
             ull(count), ull(itemSize), ull(base_ + at_), ull(remaining()));
}

void ByteReader::ShortAt(uint64_t offset, uint64_t wanted) const {
  ReportToStream();
  if (shortText_ != nullptr) RaiseError("%s", shortText_);
  char subject[256];
  Subject(subject, sizeof subject, file_, entry_);
  // Checked first because size_ - offset below would wrap; 20 bytes wanted at 90 of 100 gives 10
  // available.
  if (offset > size_)
    RaiseError("%s: offset %llu lies past its end at %llu", subject, ull(base_ + offset),
               ull(base_ + size_));
  RaiseError("%s: needs %llu bytes at offset %llu, %llu available", subject, ull(wanted),
             ull(base_ + offset), ull(size_ - offset));
}
