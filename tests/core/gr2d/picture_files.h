// Picture fixtures kept beside the tests (made by data/make_fixtures.sh) and a lower-case
// scratch folder: the file layer folds every path to lower case.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(QUARNEL_TEST_SOURCE_DIR) / "core" / "gr2d" / "data" / name;
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class LowerCaseScratch {
 public:
  LowerCaseScratch() : path_("/tmp/quarnel-gr2d-" + std::to_string(long(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~LowerCaseScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
