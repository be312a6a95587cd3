/*
 * Swaps the data files of a started game: an input's files are packed as a location's data file,
 * or laid over the sample's common sources and packed as the common data file, which is then
 * reopened. KeepSampleCommonData has to run before the first replacement, because that overwrites
 * the packed file the restore needs. A flag shared by replacement and restore lets the restore
 * return at once when nothing was replaced.
 */
#include "fuzz/support/game_data.h"

#include <filesystem>
#include <fstream>

#include "core/rdzen/log.h"
#include "fuzz/support/game_state.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommonData = "dat/common/other.dat";
constexpr const char* kSampleCommonData = "sample-common-other.dat";

bool commonReplaced = false;

fs::path InGameFolder(const fs::path& path) { return fs::path(FuzzWorkFolder()) / path; }

void OpenCommonData() {
  if (!CommonDataFile.Open("dat\\Common\\other.dat", "dat\\Common\\Other", 0))
    RaiseError("The common data file does not open");
}

void WriteFiles(const fs::path& source, const std::vector<FuzzFile>& files,
                std::string (*folder)(const std::string& name)) {
  for (const FuzzFile& f : files) {
    const std::string name = f.name[0] == '.' ? "f" + f.name : f.name;  // never "." or ".."
    const fs::path at = source / (folder != nullptr ? folder(name) : "") / name;
    fs::create_directories(at.parent_path());
    std::ofstream(at, std::ios::binary | std::ios::trunc)
        .write(f.text.data(), std::streamsize(f.text.size()));
  }
}

// The sample's common sources, unpacked once from its data file.
const fs::path& CommonSources() {
  // Filled at the first replacement, while the common data file still holds the sample; later
  // calls reuse the folder whatever is open by then.
  static const fs::path source = [] {
    fs::path at = InGameFolder("common_src");
    for (int32_t i = 0; i < CommonDataFile.entryCount; ++i) {
      const DataFileEntry& entry = CommonDataFile.entries[i];
      if (entry.name[0] == '\0') continue;
      uint8_t* block = nullptr;
      int32_t size = 0;
      if (!CommonDataFile.Find(entry.name, &block, &size, 1) || block == nullptr) continue;
      std::string name = entry.name;
      // An entry "a\b\name" becomes the path "a/b/name", so its folders exist on disk for the next
      // build.
      for (char& c : name)
        if (c == '\\') c = '/';
      fs::create_directories((at / name).parent_path());
      std::ofstream(at / name, std::ios::binary).write(reinterpret_cast<char*>(block), size);
    }
    return at;
  }();
  return source;
}

}  // namespace

void WriteLocationData(const std::string& location, const std::vector<FuzzFile>& files) {
  const fs::path source = InGameFolder("location_src");
  std::error_code ignored;
  fs::remove_all(source, ignored);
  fs::create_directories(source);
  WriteFiles(source, files, nullptr);
  DataFile::Build(InGameFolder(fs::path("dat") / location / "other.dat").c_str(), source.c_str());
}

void ReplaceCommonData(const std::vector<FuzzFile>& files,
                       std::string (*folder)(const std::string& name)) {
  const fs::path& sample = CommonSources();
  const fs::path source = InGameFolder("scene_src");
  std::error_code ignored;
  fs::remove_all(source, ignored);
  fs::copy(sample, source, fs::copy_options::recursive);
  // A file at the same path as a sample source overwrites it; the other sample sources stay in the
  // pack.
  WriteFiles(source, files, folder);
  // Set before the close and the build: if either of the next steps raises, the restore still
  // knows it has to put the sample back.
  commonReplaced = true;
  CommonDataFile.Close();
  DataFile::Build(InGameFolder(kCommonData).c_str(), source.c_str());
  OpenCommonData();
}

void KeepSampleCommonData() {
  std::error_code error;
  fs::copy_file(InGameFolder(kCommonData), InGameFolder(kSampleCommonData), error);
  if (error) GameFinding("cannot keep the sample's common data: " + error.message());
}

void RestoreCommonData() {
  if (!commonReplaced) return;
  commonReplaced = false;
  CommonDataFile.Close();
  fs::copy_file(InGameFolder(kSampleCommonData), InGameFolder(kCommonData),
                fs::copy_options::overwrite_existing);
  // A finding here, where OpenCommonData raises an error: the sample's own file is back in place,
  // so the input's content is no excuse.
  if (!CommonDataFile.Open("dat\\Common\\other.dat", "dat\\Common\\Other", 0))
    GameFinding("the sample's common data does not open again");
}
