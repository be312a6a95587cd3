// The one bounded reader of the loaders: fixed-size fields, skips, sub-ranges and bounded
// texts over a block of bytes, each checked against what is left. A read that does not fit
// raises (RaiseError) a message naming the file, the entry, the offset and the bytes wanted
// and available, or the loader's own text (OnShortRead); a reader over the bytes of a stream
// makes it that stream's read past its end instead (ReadsFor). Has() lets a loader check first
// and take its own path. Reads are inline and allocate nothing; the reader never owns the block.
//
//   ByteReader r(block, size);
//   r.Named("common.dat", "hero.spr");
//   uint32_t frames = r.Seek(8).U32LE();
//   r.NeedItems(frames, 8);                    // a count from the data, checked without overflow
//   ByteReader table = r.Take(frames * 8ull);  // the records, each read inside the table
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/rdzen/byte_fields.h"

class BStream;

class ByteReader {
 public:
  constexpr ByteReader() = default;
  ByteReader(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(data != nullptr ? size : 0) {}

  // What error messages name; either may be null. Kept by sub-readers.
  ByteReader& Named(const char* file, const char* entry = nullptr) {
    file_ = file;
    entry_ = entry;
    return *this;
  }
  // A short read raises this text as it stands (a loader's own message) instead.
  ByteReader& OnShortRead(const char* text) {
    shortText_ = text;
    return *this;
  }
  // The block is what `stream` holds from its position on: a short read is the stream's read
  // past its end (error 21, fatal while the stream reports), before any text of the reader's.
  // Null detaches. Kept by sub-readers.
  ByteReader& ReadsFor(BStream* stream) {
    stream_ = stream;
    return *this;
  }
  // Where the block starts in its file, so messages give file offsets.
  ByteReader& FromOffset(uint64_t base) {
    base_ = base;
    return *this;
  }

  size_t size() const { return size_; }
  size_t offset() const { return at_; }
  size_t remaining() const { return size_ - at_; }
  bool AtEnd() const { return at_ == size_; }
  // The bytes from the current offset on.
  const uint8_t* Here() const { return data_ + at_; }

  bool Has(uint64_t count) const { return count <= remaining(); }
  // `count` items of `itemSize` bytes (a table read from a header), without overflow.
  bool HasItems(uint64_t count, uint64_t itemSize) const {
    return itemSize == 0 || count <= remaining() / itemSize;
  }
  // Raise unless that much is there; move nothing.
  void Need(uint64_t count) const {
    if (!Has(count)) [[unlikely]]
      Short(count);
  }
  void NeedItems(uint64_t count, uint64_t itemSize) const {
    if (!HasItems(count, itemSize)) [[unlikely]]
      ShortItems(count, itemSize);
  }
  ByteReader& Skip(uint64_t count) {
    Need(count);
    at_ += size_t(count);
    return *this;
  }
  // To an offset inside the block (the end included).
  ByteReader& Seek(uint64_t offset) {
    if (offset > size_) [[unlikely]]
      ShortAt(offset, 0);
    at_ = size_t(offset);
    return *this;
  }

  uint8_t U8() { return Field<uint8_t>(ByteOrder::kLittle); }
  int8_t I8() { return Field<int8_t>(ByteOrder::kLittle); }
  uint16_t U16LE() { return Field<uint16_t>(ByteOrder::kLittle); }
  uint32_t U32LE() { return Field<uint32_t>(ByteOrder::kLittle); }
  int16_t I16LE() { return Field<int16_t>(ByteOrder::kLittle); }
  int32_t I32LE() { return Field<int32_t>(ByteOrder::kLittle); }
  float F32LE() { return Field<float>(ByteOrder::kLittle); }
  uint16_t U16BE() { return Field<uint16_t>(ByteOrder::kBig); }
  uint32_t U32BE() { return Field<uint32_t>(ByteOrder::kBig); }
  int16_t I16BE() { return Field<int16_t>(ByteOrder::kBig); }
  int32_t I32BE() { return Field<int32_t>(ByteOrder::kBig); }
  float F32BE() { return Field<float>(ByteOrder::kBig); }

  template <FixedField T>
  T Field(ByteOrder order) {
    Need(sizeof(T));
    T value = LoadField<T>(data_ + at_, order);
    at_ += sizeof(T);
    return value;
  }

  // The next `count` bytes in place, moved past.
  const uint8_t* Bytes(uint64_t count) {
    Need(count);
    const uint8_t* bytes = data_ + at_;
    at_ += size_t(count);
    return bytes;
  }
  void Copy(void* out, uint64_t count);

  // The next `count` bytes as a reader of their own (a record inside its declared length),
  // moved past.
  ByteReader Take(uint64_t count) {
    Need(count);
    ByteReader part = Part(at_, size_t(count));
    at_ += size_t(count);
    return part;
  }
  // Bytes [offset, offset + count) of this block as a reader; moves nothing.
  ByteReader Sub(uint64_t offset, uint64_t count) const {
    if (offset > size_ || count > size_ - offset) [[unlikely]]
      ShortAt(offset, count);
    return Part(size_t(offset), size_t(count));
  }

  // Texts are views into the block. A fixed-size text field is moved past whole: its text runs
  // to the first NUL or fills the field (then text.size() == fieldSize, which a loader needing
  // the NUL refuses).
  std::string_view FixedText(uint64_t fieldSize);
  // A NUL-terminated text that must end within `bound` bytes (NUL included); moved past
  // the NUL. No NUL there raises.
  std::string_view TextZ(uint64_t bound);

 private:
  ByteReader Part(size_t offset, size_t count) const {
    ByteReader part(*this);
    part.data_ = data_ + offset;
    part.size_ = count;
    part.at_ = 0;
    part.base_ = base_ + offset;
    return part;
  }
  // The stream's error first, when the block is a stream's.
  void ReportToStream() const;
  [[noreturn]] void Short(uint64_t wanted) const;
  [[noreturn]] void ShortItems(uint64_t count, uint64_t itemSize) const;
  [[noreturn]] void ShortAt(uint64_t offset, uint64_t wanted) const;

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t at_ = 0;
  uint64_t base_ = 0;
  const char* file_ = nullptr;
  const char* entry_ = nullptr;
  const char* shortText_ = nullptr;
  BStream* stream_ = nullptr;
};
