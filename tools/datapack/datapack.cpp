// Builds a packed data file from a source directory: datapack OUTPUT SOURCE_DIRECTORY.
#include <cstdio>

#include "core/rdzen/log.h"
#include "main/other/datafile_amiga/data_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s OUTPUT SOURCE_DIRECTORY\n", argv[0]);
    return 2;
  }
  try {
    DataFile::Build(argv[1], argv[2]);
  } catch (const Exception&) {
    fprintf(stderr, "%s", KernelErrorText);
    return 1;
  }
  return 0;
}
