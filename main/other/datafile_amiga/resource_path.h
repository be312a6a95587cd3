// Resource names to paths of files or data-file entries, by kind.
#pragma once

#include <cstdint>

constexpr int kResourcePathSize = 2000;

// The path in one static buffer that every call overwrites (cut to fit). Kind 8, and any
// kind not listed, returns the buffer as the previous call left it.
const char* ResourcePath(int32_t kind, const char* name);
