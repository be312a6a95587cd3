// The tunables file in both forms: the input is read as "adjust.dat" (text) and, in a second
// run, as "adjust.kdt" (scrambled records). Tunables are made for three fixed names and for
// every "int", "float" and "rgba" line loaded, and shown. Unless a line was malformed (a fatal
// error at start-up), the values are written back to "adjust.dat"; reading that file again
// must give every integer and colour tunable the value it had, and setting from text must work.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/utility/adjust/adjustable.h"

namespace {

constexpr size_t kMaxTunables = 24;

struct Wanted {
  char kind;  // 'i', 'f' or 'c'
  std::string name;
};

// The fixed names, then the word after the keyword of each loaded line.
std::vector<Wanted> NamesFromLines() {
  std::vector<Wanted> wanted{{'i', "speed"}, {'f', "gravity"}, {'c', "colour"}};
  for (int32_t i = 0; i < TunableStore.lineCount && wanted.size() < kMaxTunables; ++i) {
    const char* line = TunableStore.lines[i].text;
    char kind = strncmp(line, "int ", 4) == 0     ? 'i'
                : strncmp(line, "float ", 6) == 0 ? 'f'
                : strncmp(line, "rgba ", 5) == 0  ? 'c'
                                                  : '\0';
    if (kind == 0) continue;
    const char* name = strchr(line, ' ') + 1;
    size_t length = strcspn(name, " \t\n;=");
    if (length > 0) wanted.push_back({kind, std::string(name, length)});
  }
  return wanted;
}

struct Variables {
  int32_t ints[kMaxTunables] = {};
  float floats[kMaxTunables] = {};
  uint8_t colours[kMaxTunables][3] = {};
};

using Tunables = std::vector<std::unique_ptr<Adjustable>>;

std::unique_ptr<Adjustable> Make(const Wanted& w, Variables& v, size_t i) {
  if (w.kind == 'i') return std::make_unique<IntAdjustable>(w.name.c_str(), &v.ints[i]);
  if (w.kind == 'f') return std::make_unique<FloatAdjustable>(w.name.c_str(), &v.floats[i]);
  return std::make_unique<RGBAdjustable>(w.name.c_str(), v.colours[i]);
}

// Makes the tunables; the first one loads the file. An empty list is filled from the lines.
void Build(std::vector<Wanted>& wanted, Variables& v, Tunables& made) {
  TunableStore.loaded = 0;
  made.push_back(Make(Wanted{'i', "speed"}, v, 0));
  if (wanted.empty()) wanted = NamesFromLines();
  for (size_t i = 1; i < wanted.size(); ++i) made.push_back(Make(wanted[i], v, i));
}

// Loads the input and writes the values back; returns with `written` false after a fatal error.
void LoadAndWriteBack(const std::string& bytes, const char* fileName, std::vector<Wanted>& wanted,
                      Variables& first, bool& written) {
  RemoveFuzzFile("adjust.dat");
  RemoveFuzzFile("adjust.kdt");
  WriteFuzzFile(fileName, bytes);
  Tunables made;
  Build(wanted, first, made);
  for (auto& tunable : made) {
    char shown[64];
    tunable->Print(shown, sizeof shown);
    tunable->Print(shown, 1);
  }
  ReportDeferredTunableErrors();
  RemoveFuzzFile("adjust.dat");
  RemoveFuzzFile("adjust.kdt");
  TunablesReadOnly = 0;
  while (!made.empty()) made.pop_back();  // newest first, each writing its line
  if (TunableStore.writeBack != nullptr) fclose(TunableStore.writeBack);
  TunableStore.writeBack = nullptr;
  written = true;
}

void ReadBack(std::vector<Wanted> wanted, const Variables& first) {
  Variables again;
  Tunables made;
  Build(wanted, again, made);
  if (TunableStore.errorPending) {
    fprintf(stderr, "fuzz: the written-back tunables file is malformed\n");
    abort();
  }
  for (size_t i = 0; i < wanted.size(); ++i) {
    const bool same = wanted[i].kind == 'i'   ? again.ints[i] == first.ints[i]
                      : wanted[i].kind == 'c' ? memcmp(again.colours[i], first.colours[i], 3) == 0
                                              : true;
    if (!same) {
      fprintf(stderr, "fuzz: tunable %s does not read back its written value\n",
              wanted[i].name.c_str());
      abort();
    }
  }
  for (auto& tunable : made) {
    char error[16] = {};
    tunable->SetFromText("0x10", error);
    tunable->SetFromText("1,2", error);
    tunable->SetFromText("-3.5e2", error);
  }
}

void Run(const std::string& bytes, const char* fileName) {
  std::vector<Wanted> wanted;
  Variables first;
  bool written = false;
  RunFuzzInput([&] { LoadAndWriteBack(bytes, fileName, wanted, first, written); });
  if (written) RunFuzzInput([&] { ReadBack(wanted, first); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Run(bytes, "adjust.dat");
  Run(bytes, "adjust.kdt");
  return 0;
}
