#include "fuzz/support/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"

namespace {

// The lowest free descriptor: it moves up when the work kept one open.
int LowestFreeDescriptor() {
  int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return fd;
}

void ReportLeakedBlocks(int64_t before) {
  fprintf(stderr, "fuzz: the input left %lld Sterta block(s) behind\n",
          static_cast<long long>(Sterta::aktlb - before));
  Log report;
  report.file = stderr;
  report.active = 1;
  Sterta::ReportBlocks(report);
  report.file = nullptr;  // not ours to close
  report.active = 0;
}

void RemoveWorkFolder();

// Relative names opened there are folded to lower case by the file layer; the folder's own
// absolute path keeps its case. Never destroyed: the exit handler that removes the folder runs
// after the static destructors.
const std::string& WorkFolder() {
  static const std::string* folder = [] {
    auto* pattern =
        new std::string((std::filesystem::temp_directory_path() / "quarnel-fuzz-XXXXXX").string());
    if (mkdtemp(pattern->data()) == nullptr) {
      perror("fuzz: mkdtemp");
      abort();
    }
    std::filesystem::current_path(*pattern);
    atexit(RemoveWorkFolder);
    return pattern;
  }();
  return *folder;
}

void RemoveWorkFolder() {
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(WorkFolder(), ignored);
}

}  // namespace

void RunFuzzInput(const std::function<void()>& work) {
  WorkFolder();
  ResetAllSubsystemState();
  const int64_t blocksBefore = Sterta::aktlb;
  const int descriptorBefore = LowestFreeDescriptor();
  try {
    work();
  } catch (const Exception&) {
    // The game's fatal error path: a clean refusal of the input.
  }
  ResetAllSubsystemState();
  if (Sterta::aktlb != blocksBefore) {
    ReportLeakedBlocks(blocksBefore);
    abort();
  }
  if (LowestFreeDescriptor() != descriptorBefore) {
    fprintf(stderr, "fuzz: the input left file descriptor %d open\n", descriptorBefore);
    abort();
  }
}

const std::string& FuzzWorkFolder() { return WorkFolder(); }

std::string WriteFuzzFile(const std::string& name, std::string_view bytes) {
  std::string path = WorkFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    abort();
  }
  return path;
}

void RemoveFuzzFile(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(WorkFolder() + "/" + name, ignored);
}

std::vector<FuzzFile> SplitFuzzFiles(std::string_view input, const std::string& firstName) {
  constexpr size_t kMaxFileName = 64;  // far below any file system's limit
  std::vector<FuzzFile> files{{firstName, {}}};
  size_t at = 0;
  while (at < input.size()) {
    size_t end = input.find('\n', at);
    size_t next = end == std::string_view::npos ? input.size() : end + 1;
    std::string_view line = input.substr(at, next - at);
    if (!line.empty() && line[0] == '\x01') {
      std::string name;
      for (char c : line.substr(1)) {
        if (name.size() < kMaxFileName &&
            (isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'))
          name += char(tolower(static_cast<unsigned char>(c)));
      }
      files.push_back({name.empty() ? "f" + std::to_string(files.size()) : name, {}});
    } else {
      files.back().text.append(line);
    }
    at = next;
  }
  return files;
}
