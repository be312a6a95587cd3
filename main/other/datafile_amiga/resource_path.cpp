#include "main/other/datafile_amiga/resource_path.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"

namespace {

constinit char pathBuffer[kResourcePathSize] = {};

// Kind 8 hands back the previous result: a reset empties it, as at program start.
void ResetResourcePath() { memset(pathBuffer, 0, sizeof pathBuffer); }
const StateReset kResourcePathReset(ResetLayer::kData, ResetResourcePath);

// The form of each kind; null keeps the buffer. Kinds 6 and 7 take the name twice.
constexpr const char* kForms[] = {
    "icons\\%s.spr",
    "%s",
    "dat\\Common\\Other\\%s",
    "dat\\Common\\Scripts\\%s",
    "gfx_3d\\%s.msh",
    "gfx_3d\\textures\\%s",
    "%s.ar",
    "gfx_3d\\Effects\\%s\\%s.dsc",
    nullptr,
    "SaveGame\\%s.sav",
    "SaveGame\\%s.bmp",
};
constexpr int32_t kArchiveKind = 6;
constexpr const char kDevelopmentArchiveForm[] = "dat\\%s\\Other\\%s.ar";

}  // namespace

const char* ResourcePath(int32_t kind, const char* name) {
  if (kind < 0 || kind >= int32_t(sizeof kForms / sizeof kForms[0]) || kForms[kind] == nullptr)
    return pathBuffer;
  if (name == nullptr) name = "";
  std::string previous;
  if (name >= pathBuffer && name < pathBuffer + sizeof pathBuffer) {
    previous = name;  // the previous result, formatted into its own buffer
    name = previous.c_str();
  }
  const char* form = kind == kArchiveKind && trybBD ? kDevelopmentArchiveForm : kForms[kind];
  snprintf(pathBuffer, sizeof pathBuffer, form, name, name);
  return pathBuffer;
}
