// Tunables: named program variables whose values come from the tunables file at start-up and
// that the debug console shows and changes. Each is a static object built before main.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/block_pool.h"

class Adjustable {
 public:
  // Links the tunable and, the first time, loads the tunables file. A name the string pool
  // cannot hold prints "D'OH!": that tunable stays unlinked and reads no line.
  Adjustable(const char* tunableName, void* tunableVariable);
  // Releases the loaded lines (first destruction) and the name; the tunable stays listed.
  virtual ~Adjustable();
  Adjustable(const Adjustable&) = delete;
  Adjustable& operator=(const Adjustable&) = delete;

  // A console text; a bad one puts "Error!\n" (8 bytes with the NUL) into errorBuffer.
  virtual void SetFromText(const char* text, char* errorBuffer) = 0;
  // "name = value\n", cut to the buffer's capacity.
  virtual void Print(char* buffer, int32_t capacity) = 0;

  // Puts the variable back to its value at the end of construction, file value included.
  void RestoreInitialValue();

  Adjustable* newer = nullptr;
  Adjustable* older = nullptr;
  const char* name = nullptr;
  void* variable = nullptr;
  // The value after construction (32 bits at most), which a reset brings back.
  uint8_t initialValue[4] = {};
  uint8_t initialSize = 0;

 protected:
  // Called last by each kind's constructor, once the file's line (if any) has been read.
  void RememberInitialValue(size_t size);
  // The value text of the first line "<keyword><name> = <value>", or null when none matches.
  // A matching line without "=" after the name keeps the assertion for the start-up report.
  const char* FindValue(const char* keyword, int assertionLine) const;
  // Writes one line of the written-back tunables file when writing back is on.
  void WriteBack(const char* line) const;
};

class IntAdjustable : public Adjustable {
 public:
  IntAdjustable(const char* tunableName, int32_t* tunableVariable);
  ~IntAdjustable() override;
  void SetFromText(const char* text, char* errorBuffer) override;
  void Print(char* buffer, int32_t capacity) override;
  int32_t& value() const { return *static_cast<int32_t*>(variable); }
};

class FloatAdjustable : public Adjustable {
 public:
  FloatAdjustable(const char* tunableName, float* tunableVariable);
  ~FloatAdjustable() override;
  void SetFromText(const char* text, char* errorBuffer) override;
  void Print(char* buffer, int32_t capacity) override;
  float& value() const { return *static_cast<float*>(variable); }
};

// Three consecutive bytes red, green, blue; shown and written as signed bytes (200 as -56).
class RGBAdjustable : public Adjustable {
 public:
  RGBAdjustable(const char* tunableName, uint8_t* tunableVariable);
  ~RGBAdjustable() override;
  void SetFromText(const char* text, char* errorBuffer) override;
  void Print(char* buffer, int32_t capacity) override;
  uint8_t* rgb() const { return static_cast<uint8_t*>(variable); }
};

// One loaded line; lines longer than a pool block have a heap block of their own.
struct TunableLine {
  char* text;
  uint8_t ownBlock;
};

// Kept constant-initialised: tunables of any unit may be built before this unit's own
// initialisers run. The line table grows as needed, so a file of any length loads whole.
struct TunableStoreRecord {
  FILE* writeBack = nullptr;
  BlockPool pool;
  uint8_t poolReady = 0;
  uint8_t loaded = 0;
  int32_t lineCount = 0;
  TunableLine* lines = nullptr;
  int32_t lineCapacity = 0;
  uint8_t linesReleased = 0;
  // The first format error met before main, reported once main runs.
  char pendingError[256] = {};
  uint8_t errorPending = 0;
};

constexpr int32_t kTunablePoolBlockSize = 4000;

extern TunableStoreRecord TunableStore;
// Newest first; null before the first tunable.
extern Adjustable* TunableList;
// 1 at start: the tunables are not written back at exit.
extern int32_t TunablesReadOnly;

// Opens "adjust.dat" for writing back ("wt").
void OpenTunablesForWriting();
// Raises the format error that a tunable met before main, through the fatal path, once main
// runs; does nothing when every line was well formed. The start-up calls it first thing.
void ReportDeferredTunableErrors();

// Fills the store's lines from "adjust.dat", else from the scrambled "adjust.kdt".
void LoadTunablesFile();
// Appends one line to the store (in the pool, or a block of its own when longer).
void StoreTunableLine(const char* text, size_t length);
