/*
 * Writes an input's files into a fresh source folder, packs that folder into one data file and
 * opens the result, so the input's bytes go through both the packer and the reader.
 */
#include "fuzz/support/fuzz_data.h"

#include <filesystem>

#include "main/other/datafile_amiga/data_file.h"

void OpenFuzzDataFile(DataFile& file, const std::vector<FuzzFile>& files,
                      std::string (*folder)(const std::string& name)) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(FuzzWorkFolder()) / "common_src";
  const fs::path packed = fs::path(FuzzWorkFolder()) / "common.dat";
  std::error_code ignored;
  // Without this, sources written for an earlier input would be packed into this one's data file
  // too.
  fs::remove_all(source, ignored);
  fs::remove(packed, ignored);
  for (const FuzzFile& f : files) {
    const std::string name = f.name[0] == '.' ? "f" + f.name : f.name;  // never "." or ".."
    const std::string sub = folder(name);
    fs::create_directories(source / sub);
    WriteFuzzFile((fs::path("common_src") / sub / name).string(), f.text);
  }
  DataFile::Build(packed.c_str(), source.c_str());
  file.Open(packed.c_str(), "", 0);
}

void OpenFuzzCommonData(const std::vector<FuzzFile>& files,
                        std::string (*folder)(const std::string& name)) {
  OpenFuzzDataFile(CommonDataFile, files, folder);
}
