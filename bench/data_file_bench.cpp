// DataFile lookups (binary search of the sorted table, name folded to lower case) beside
// std::unordered_map finds of the same names, over a file of 2000 cached entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/byte_order.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

constexpr int kEntries = 2000;
constexpr const char kPath[] = "/tmp/quarnel_data_file_bench.dat";

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; ++i) {
    char name[64];
    snprintf(name, sizeof name, "classes\\object%05d.scr", i);
    names.push_back(name);
  }
  return names;  // already in byte-wise order
}

void WriteImage(const std::vector<std::string>& names) {
  size_t count = names.size() + 1;
  std::string bytes(32 + count * 128, '\0');
  StoreLE32(&bytes[0], uint32_t(count));
  for (size_t i = 0; i < count; ++i) {
    size_t record = 32 + i * 128;
    StoreLE32(&bytes[record], uint32_t(bytes.size()));
    if (i == names.size()) break;
    StoreLE32(&bytes[record + 4], 16);
    names[i].copy(&bytes[record + 16], 111);
    bytes.append(48, 'x');
  }
  FILE* out = fopen(kPath, "wb");
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
}

struct Fixture {
  Fixture() : names(Names()) {
    WriteImage(names);
    file.Open(kPath, "", 0);
    for (const std::string& name : names) map[name] = file.GetPtr(name.c_str());
  }
  std::vector<std::string> names;
  DataFile file;
  std::unordered_map<std::string, uint8_t*> map;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_DataFileGetPtr(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.file.GetPtr(f.names[i].c_str()));
    i = (i + 7919) % f.names.size();
  }
}
BENCHMARK(BM_DataFileGetPtr);

void BM_UnorderedMapFind(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.map.find(f.names[i]));
    i = (i + 7919) % f.names.size();
  }
}
BENCHMARK(BM_UnorderedMapFind);

}  // namespace

BENCHMARK_MAIN();
