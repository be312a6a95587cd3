// DataFile lookups (binary search of the sorted table) beside std::unordered_map finds of the
// same names, over a file of 2000 cached entries. Both keep the data file's contract: names are
// found whatever their case, so the map is keyed by lower-case names and each name looked up
// is folded first (at most 111 characters, into a stack buffer, as DataFile::Find does). The
// names looked up are in mixed case, as the game writes them ("Classes\Object00042.SCR").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/byte_order.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

constexpr int kEntries = 2000;
constexpr size_t kNameLimit = 111;
constexpr const char kPath[] = "/tmp/quarnel_data_file_bench.dat";

std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; ++i) {
    char name[64];
    snprintf(name, sizeof name, "classes\\object%05d.scr", i);
    names.push_back(name);
  }
  return names;  // already in byte-wise order
}

std::vector<std::string> LookedUpNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; ++i) {
    char name[64];
    snprintf(name, sizeof name, "Classes\\Object%05d.SCR", i);
    names.push_back(name);
  }
  return names;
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

// Lets the map be searched with a string_view over the folded name, with no allocation.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameMap = std::unordered_map<std::string, uint8_t*, NameHash, std::equal_to<>>;

uint8_t* MapFind(const NameMap& map, const char* name) {
  char folded[kNameLimit + 1];
  size_t length = 0;
  for (; length < kNameLimit && name[length] != '\0'; ++length) {
    char c = name[length];
    folded[length] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  auto found = map.find(std::string_view(folded, length));
  return found == map.end() ? nullptr : found->second;
}

struct Fixture {
  Fixture() : queries(LookedUpNames()) {
    std::vector<std::string> stored = StoredNames();
    WriteImage(stored);
    file.Open(kPath, "", 0);
    for (const std::string& name : stored) map[name] = file.GetPtr(name.c_str());
  }
  std::vector<std::string> queries;
  DataFile file;
  NameMap map;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_DataFileGetPtr(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.file.GetPtr(f.queries[i].c_str()));
    i = (i + 7919) % f.queries.size();
  }
}
BENCHMARK(BM_DataFileGetPtr);

void BM_UnorderedMapFoldedFind(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MapFind(f.map, f.queries[i].c_str()));
    i = (i + 7919) % f.queries.size();
  }
}
BENCHMARK(BM_UnorderedMapFoldedFind);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Both sides must find every name, or the figures compare different work.
  Fixture& f = Shared();
  for (const std::string& name : f.queries) {
    if (f.file.GetPtr(name.c_str()) == nullptr || MapFind(f.map, name.c_str()) == nullptr) {
      fprintf(stderr, "lookup of %s failed\n", name.c_str());
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  f.file.Close();
  remove(kPath);
  return 0;
}
