#include "core/ut/replace_file.h"

#include <cstdlib>
#include <filesystem>

#include "core/ozz_amiga/port.h"

namespace {

constexpr int kTempAttempts = 100;

// The file layer's form of a path, as PortFopen opens it.
class LayerPath {
 public:
  explicit LayerPath(const char* path) : text_(NormalisePath(path)) {}
  ~LayerPath() { free(text_); }
  LayerPath(const LayerPath&) = delete;
  LayerPath& operator=(const LayerPath&) = delete;
  const char* get() const { return text_; }

 private:
  char* text_;
};

}  // namespace

FILE* OpenReplacement(const char* path, std::string* tempName) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    *tempName = std::string(path) + ".$$$" + std::to_string(attempt);
    FILE* file = PortFopen(tempName->c_str(), "wx");
    if (file != nullptr) return file;
  }
  return nullptr;
}

void DiscardReplacement(FILE* file, const std::string& tempName) {
  if (file != nullptr) fclose(file);
  LayerPath temp(tempName.c_str());
  if (temp.get() != nullptr) std::remove(temp.get());
}

// The new bytes reach the disk before the rename makes them the file, so a power loss leaves
// the old file or the new one, never an empty one; the folder is synced after the rename so
// the new name itself survives. A folder that cannot be synced changes nothing: both
// versions are whole.
bool CommitReplacement(FILE* file, const std::string& tempName, const char* path) {
  bool written = fflush(file) == 0 && ferror(file) == 0;
  written = written && PortSyncFile(file) == 0;
  written = fclose(file) == 0 && written;
  LayerPath temp(tempName.c_str());
  LayerPath target(path);
  if (temp.get() == nullptr) return false;
  if (written && target.get() != nullptr && std::rename(temp.get(), target.get()) == 0) {
    PortSyncFolderOf(path);
    return true;
  }
  std::remove(temp.get());
  return false;
}

bool PathExists(const char* path) {
  LayerPath normalised(path);
  std::error_code ignored;
  return normalised.get() != nullptr && std::filesystem::exists(normalised.get(), ignored);
}

bool PathWritable(const char* path) {
  LayerPath normalised(path);
  if (normalised.get() == nullptr) return false;
  std::error_code error;
  auto status = std::filesystem::status(normalised.get(), error);
  if (error) return false;
  using std::filesystem::perms;
  return (status.permissions() & perms::owner_write) != perms::none;
}
