// Shared set-up of the data-file tests: a fresh current folder, since the file layer takes
// relative, lower-case paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/rdzen/stream.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"

class InDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  static std::string ReadAll(DStream& stream) {
    if (stream.kodw != kStreamOk) return "<closed>";
    std::string text(size_t(stream.Size()), '\0');
    stream.Read(text.data(), int32_t(text.size()));
    return text;
  }

  TempDir dir_;
  std::filesystem::path previous_;
};
