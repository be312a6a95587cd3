// DStream's read-ahead and line reading beside the C library's buffered stdio; the bounded
// ByteReader and DStream's typed fields beside an unchecked decode of the same fields.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/stream.h"

namespace {

constexpr int32_t kFileSize = 4 << 20;

// A 4 MB file of 40-character CR LF lines in the current directory, made once.
const char* BenchFile() {
  // The lambda initialises a static, so the first caller writes the file and later calls only
  // return its name.
  static const char* name = [] {
    const char* path = "stream_bench.tmp";
    FILE* f = fopen(path, "wb");
    std::string line(38, 'x');
    line += "\r\n";
    // The step is a whole line and 4,194,304 is not a multiple of 40, so the loop writes 104,858
    // lines, or 4,194,320 bytes: 16 more than kFileSize.
    for (int32_t at = 0; at < kFileSize; at += 40) fwrite(line.data(), 1, 40, f);
    fclose(f);
    return path;
  }();
  return name;
}

void DStreamPieces(benchmark::State& state) {
  const int32_t piece = int32_t(state.range(0));
  std::vector<uint8_t> out(static_cast<size_t>(piece));
  for (auto _ : state) {
    DStream s("bench");
    s.Open(BenchFile(), 'r', 1);
    // Reads whole pieces only, up to kFileSize. The registered sizes all divide it, so a pass
    // makes 1,048,576 calls for 4-byte pieces and 64 for 65,536-byte ones.
    for (int32_t at = 0; at + piece <= kFileSize; at += piece) s.Read(out.data(), piece);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

// Opens the file anew in each iteration, as DStreamPieces does, so both sides pay for opening it.
// A pass ends at the first short fread.
void StdioPieces(benchmark::State& state) {
  const size_t piece = size_t(state.range(0));
  std::vector<uint8_t> out(piece);
  for (auto _ : state) {
    FILE* f = fopen(BenchFile(), "rb");
    while (fread(out.data(), 1, piece, f) == piece) benchmark::DoNotOptimize(out.data());
    fclose(f);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

void DStreamLines(benchmark::State& state) {
  char line[1024];
  for (auto _ : state) {
    DStream s("bench");
    s.Open(BenchFile(), 'r', 1);
    while (s.ReadLine(line, sizeof line) != nullptr) benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

void StdioLines(benchmark::State& state) {
  // Room for a 40-character line and its terminator, so each fgets returns one whole line, CR LF
  // included.
  char line[1024];
  for (auto _ : state) {
    FILE* f = fopen(BenchFile(), "rb");
    while (fgets(line, sizeof line, f) != nullptr) benchmark::DoNotOptimize(line);
    fclose(f);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

// 4 MB of records {u32, u16, u16, f32}, as a loader's table; each case sums the fields.
const std::vector<uint8_t>& Records() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out(static_cast<size_t>(kFileSize));
    // The cast keeps the low eight bits: 7, 138, then 269 - 256 = 13. The content is fixed, so the
    // three decoders work on identical bytes.
    for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(i * 131 + 7);
    return out;
  }();
  return bytes;
}
// 4 + 2 + 2 + 4 bytes. The buffer holds 349,525 records with 4 bytes left over, which each loop's
// end test leaves unread.
constexpr size_t kRecordSize = 12;

void UncheckedFields(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Records();
  for (auto _ : state) {
    uint64_t sum = 0;
    float total = 0;
    // The bounds test is made once per record here; the loads below use the fixed offsets 0, 4, 6
    // and 8.
    for (const uint8_t* at = bytes.data(); at + kRecordSize <= bytes.data() + bytes.size();
         at += kRecordSize) {
      sum += LoadLE32(at) + LoadLE16(at + 4) + LoadLE16(at + 6);
      total += LoadField<float>(at + 8, ByteOrder::kLittle);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

void ByteReaderFields(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Records();
  for (auto _ : state) {
    ByteReader r(bytes.data(), bytes.size());
    uint64_t sum = 0;
    float total = 0;
    while (r.Has(kRecordSize)) {
      sum += r.U32LE() + r.U16LE() + r.U16LE();
      total += r.F32LE();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

void DStreamTypedFields(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Records();
  for (auto _ : state) {
    DStream s("bench");
    // Reads from the buffer in memory, so no file access enters the time; the vector is static and
    // outlives the stream.
    s.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
    uint64_t sum = 0;
    float total = 0;
    while (s.Size() - s.Tell() >= int32_t(kRecordSize)) {
      sum += s.ReadLE<uint32_t>() + s.ReadLE<uint16_t>() + s.ReadLE<uint16_t>();
      total += s.ReadLE<float>();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

}  // namespace

BENCHMARK(UncheckedFields);
BENCHMARK(ByteReaderFields);
BENCHMARK(DStreamTypedFields);
BENCHMARK(DStreamPieces)->Arg(4)->Arg(64)->Arg(4096)->Arg(65536);
BENCHMARK(StdioPieces)->Arg(4)->Arg(64)->Arg(4096)->Arg(65536);
BENCHMARK(DStreamLines);
BENCHMARK(StdioLines);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Comes after the runs because BenchFile() would not write the file again. If a filter skipped
  // the file cases, this call creates it and then removes it.
  unlink(BenchFile());
  return 0;
}
