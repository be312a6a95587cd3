// Reads an open VfsFile the ways the game's text readers do: lines into buffers of several
// sizes (trimmed as the INI reader trims them), scanf conversions, block reads and seeks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ozz_amiga/vfs.h"

inline void CheckLine(const char* line, int32_t capacity, const char* what) {
  if (line != nullptr && strlen(line) >= size_t(capacity)) {
    fprintf(stderr, "fuzz: %s gave %zu characters into %d bytes\n", what, strlen(line), capacity);
    abort();
  }
}

inline void ReadVfsFile(VfsFile& file) {
  char line[300];
  for (int32_t capacity : {300, 2, 1, 17}) {
    file.Seek(0, 0);
    for (int32_t n = 0; n < 10000; ++n) {
      char* got = file.GetLine(line, capacity);
      CheckLine(got, capacity, "VfsFile::GetLine");
      if (got == nullptr) break;
      TrimLine(got);
    }
  }
  file.Seek(0, 0);
  for (int32_t n = 0; n < 1000 && !file.Eof(); ++n) {
    int i = 0;
    float f = 0;
    char word[64] = {};
    char set[16] = {};
    int count = 0;
    if (file.Scanf("%d %f %63s %15[^,\n]%n", &i, &f, word, set, &count) <= 0 &&
        file.GetChar() == -1)
      break;
  }
  file.Seek(-3, 2);
  uint8_t block[700];
  file.Read(block, 7);
  file.Seek(2, 0);
  file.UngetChar('x');
  file.Read(block, int32_t(sizeof block));
  file.Seek(5, 1);
  file.Tell();
  file.Read(block, int32_t(sizeof block));
}
