// Shared set-up of the data-file tests: a fresh current folder, since the file layer takes
// relative, lower-case paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/rdzen/stream.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

class InDataFolder : public InTempDirTest {
 protected:
  static std::string ReadAll(DStream& stream) {
    if (stream.kodw != kStreamOk) return "<closed>";
    std::string text(size_t(stream.Size()), '\0');
    stream.Read(text.data(), int32_t(text.size()));
    return text;
  }
};
