#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

// Lower case throughout: the file layer folds every path it opens to lower case.
TempDir::TempDir() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned seed = unsigned(getpid()) * 2654435761u ^ unsigned(time(nullptr));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "/tmp/quarnel-test-";
    for (int i = 0; i < 10; ++i) name += kLetters[rand_r(&seed) % (sizeof kLetters - 1)];
    if (mkdir(name.c_str(), 0700) == 0) {
      path_ = name;
      return;
    }
  }
  path_ = "/tmp";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
