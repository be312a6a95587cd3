// The stream family: files and memory blocks read and written through one interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/rdzen/byte_fields.h"

// Root of the family; objects of it made with new live on Sterta.
class BObject {
 public:
  static void* operator new(size_t size);
  static void operator delete(void* pointer);
};

// Stream error codes (kodw).
enum : int32_t {
  kStreamOk = 0,
  kStreamClosed = 20,
  kStreamReadOutside = 21,
  kStreamWriteOutside = 22,
  kStreamReadFailed = 23,
  kStreamWriteFailed = 24,
  kStreamOpenFailed = 25,
};

class BStream : public BObject {
 public:
  BStream();
  explicit BStream(const char* streamName);
  virtual ~BStream();

  // Stores the code; with reporting on the error becomes fatal.
  virtual void Error(int32_t code, const char* text);
  virtual void Flush() = 0;
  virtual void Close() = 0;
  virtual void Read(void* destination, int32_t length) = 0;
  virtual void Write(const void* source, int32_t length) = 0;
  virtual void Truncate() = 0;
  virtual void Seek(int32_t newPosition) = 0;
  virtual int32_t Tell() = 0;
  virtual int32_t Size() = 0;
  virtual int32_t GetDirectPtr(const uint8_t** out);

  void ClearError();
  // The error of a read past the end (21, "odczyt poza strumieniem"): fatal with reporting on.
  // Loaders that read a stream's bytes in place report their short reads through it.
  void ReportReadOutside();
  // Whether `length` bytes lie between the position and the end; when they do not, the
  // read-outside error, so with reporting on the answer is never false.
  bool CheckReadable(int64_t length);

  char name[24] = {};
  int32_t report = 1;
  int32_t kodw = kStreamClosed;
};

// A stream over a file (buffered in 16 KB) or over a caller's memory block (read only).
class DStream : public BStream {
 public:
  static constexpr int32_t kBufferSize = 16384;

  DStream();
  explicit DStream(const char* streamName);
  DStream(const DStream&) = delete;
  DStream& operator=(const DStream&) = delete;
  // Closes; never throws: a failed flush only leaves its code in kodw.
  ~DStream() override;

  void Flush() override;
  // Writes what the write-behind buffer holds (unless that write already failed) and closes.
  void Close() override;
  // Whatever goes wrong, the part not delivered is filled with zeros.
  void Read(void* destination, int32_t length) override;
  void Write(const void* source, int32_t length) override;
  void Truncate() override;
  void Seek(int32_t newPosition) override;
  int32_t Tell() override;
  int32_t Size() override;
  int32_t GetDirectPtr(const uint8_t** out) override;

  // 'r' read; 'w'/'W' an existing file write-only; 'c'/'C' create or truncate (0666 less the
  // umask).
  virtual void Open(const char* fileName, char modeLetter, int32_t reportErrors);
  virtual void OpenMemory(const void* block, int32_t blockSize, int32_t reportErrors);

  // One text line with CR LF turned into "\n"; null at the end of the stream.
  char* ReadLine(char* out, int32_t length);
  // Writes the text with every "\n" as CR LF.
  void WriteText(const char* text);
  void CopyFrom(DStream& source, int32_t count);

  // Fixed-size fields (integers, float, double) in little- or big-endian order, moved through
  // Read and Write with their error rules: a read that fails returns 0, as its bytes are
  // zero-filled. The type is always spelled: ReadLE<uint32_t>(), WriteBE<int32_t>(v).
  template <FixedField T>
  T ReadLE() {
    return ReadField<T>(ByteOrder::kLittle);
  }
  template <FixedField T>
  T ReadBE() {
    return ReadField<T>(ByteOrder::kBig);
  }
  template <FixedField T>
  void WriteLE(std::type_identity_t<T> value) {
    WriteField<T>(value, ByteOrder::kLittle);
  }
  template <FixedField T>
  void WriteBE(std::type_identity_t<T> value) {
    WriteField<T>(value, ByteOrder::kBig);
  }
  template <FixedField T>
  T ReadField(ByteOrder order) {
    uint8_t bytes[sizeof(T)];
    Read(bytes, int32_t(sizeof(T)));
    return LoadField<T>(bytes, order);
  }
  template <FixedField T>
  void WriteField(std::type_identity_t<T> value, ByteOrder order) {
    uint8_t bytes[sizeof(T)];
    StoreField<T>(bytes, value, order);
    Write(bytes, int32_t(sizeof(T)));
  }

  bool IsMemory() const { return memory != nullptr; }
  bool IsFile() const { return fd != -1; }

  uint8_t* buffer = nullptr;
  int32_t bufferStart = 0;
  int32_t bufferFill = 0;
  int32_t size = 0;
  int32_t position = 0;
  int32_t mode = 0;  // 0 closed, 'r', 'w'
  int32_t fd = -1;
  const uint8_t* memory = nullptr;

 private:
  void ResetState();
  // The closed-stream check of Seek, Tell and Size.
  void CheckOpen();
  bool BufferHolds(int32_t at) const;
  void ReadFromFile(uint8_t* destination, int32_t length);
  void ReadUnbuffered(uint8_t* destination, int32_t length);
  void ReadFailed(uint8_t* destination, int32_t delivered, int32_t length, int32_t oldPosition);
  void WriteToFile(const uint8_t* source, int32_t length);
  void WriteUnbuffered(const uint8_t* source, int32_t length);
  bool WriteRaw(int32_t at, const uint8_t* source, int32_t length);
  void WritePending();
  void Advance(int32_t count);
};
