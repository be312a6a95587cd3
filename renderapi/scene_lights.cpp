// The location's lights file, the light colours' console commands and the dynamic-light source.
#include "renderapi/scene_lights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/utility/console/console.h"
#include "renderapi/projected_shadows.h"

constinit SceneLightState SceneLights = {};

// ResetSceneLights repeats these values, so a change here must be made there too, or a reset would
// leave different lighting from a fresh start.
constinit ModelLightingState ModelLighting = {
    {0.3f, 0.3f, 0.3f}, {}, {0.5f, 0.5f, 0.5f}, {}, 0.0f, {}, {}, {1.0f, 0.3f, 0.7f}};

namespace {

// Not part of the reset: the game's pool installs it once, before main.
constinit DynamicLightSource dynamicLightSource = {nullptr, nullptr};

void ResetSceneLights() {
  SceneLights = SceneLightState{};
  ModelLighting = ModelLightingState{{0.3f, 0.3f, 0.3f}, {}, {0.5f, 0.5f, 0.5f}, {}, 0.0f, {}, {},
                                     {1.0f, 0.3f, 0.7f}};
}
const StateReset sceneLightsReset(ResetLayer::kRender, ResetSceneLights);

// Lines are at most 127 characters; a longer one is cut.
constexpr int32_t kLightLineSize = 128;

// Reads into a local array first, so a line with only two numbers returns false and leaves all of
// out as it was.
bool ReadTriple(const char* line, const char* format, float out[3]) {
  float value[3];
  if (sscanf(line, format, &value[0], &value[1], &value[2]) != 3) return false;
  std::copy(value, value + 3, out);
  return true;
}

void ReadLightLine(const char* line, OmniLight& light) {
  // Fields are stored as they read, so a line cut short keeps the rest of the record.
  sscanf(line, "pos: %f,%f,%f, color: %f,%f,%f, range: %f", &light.worldPosition.x,
         &light.worldPosition.y, &light.worldPosition.z, &light.colour[0], &light.colour[1],
         &light.colour[2], &light.radius);
}

// Truncated toward zero, held inside the 32-bit range (NaN gives 0).
int32_t TruncatedChannel(float component) {
  // The starting ambient of 0.3 scales to 76.5 and prints as 76.
  float scaled = component * 255.0f;
  // Only NaN differs from itself. It would also fail both range tests below and reach the cast,
  // where the result is undefined.
  if (!(scaled == scaled)) return 0;
  // 2147483520 is the largest float below 2^31, so anything that could overflow the cast is caught
  // here.
  if (scaled >= 2147483520.0f) return INT32_MAX;
  if (scaled <= -2147483648.0f) return INT32_MIN;
  return int32_t(scaled);
}

// "%d,%d,%d" sets the colour from 0-255 values; anything else prints it.
void ColourCommand(const char* text, float colour[3], const char* printFormat) {
  long value[3];
  if (sscanf(text, "%ld,%ld,%ld", &value[0], &value[1], &value[2]) == 3) {
    // Clamping comes before the division: "300,-5,128" stores 1.0, 0.0 and about 0.502.
    for (int32_t i = 0; i < 3; ++i) colour[i] = float(std::clamp(value[i], 0L, 255L)) / 255.0f;
    return;
  }
  TheConsole->Printf(printFormat, TruncatedChannel(colour[0]), TruncatedChannel(colour[1]),
                     TruncatedChannel(colour[2]));
}

void SetAmbientCommand(const char* text) {
  ColourCommand(text, ModelLighting.ambient, "ambient=%d,%d,%d\n");
}

void SetDirectionalCommand(const char* text) {
  ColourCommand(text, ModelLighting.directionalColour, "directional=%d,%d,%d\n");
}

ConsoleCommand setAmbientCommand("setAmbient", SetAmbientCommand);
ConsoleCommand setDirectionalCommand("setDirectional", SetDirectionalCommand);

}  // namespace

// The two function pointers are copied, so the caller's record need not outlive the call.
void SetDynamicLightSource(const DynamicLightSource& source) { dynamicLightSource = source; }

int32_t DynamicLightCount() {
  // A negative count from the source becomes 0, which makes DynamicLight refuse every index.
  return dynamicLightSource.count != nullptr ? std::max(dynamicLightSource.count(), 0) : 0;
}

OmniLight* DynamicLight(int32_t index) {
  if (dynamicLightSource.light == nullptr || index < 0 || index >= DynamicLightCount())
    return nullptr;
  return dynamicLightSource.light(index);
}

void ReadSceneLights(DStream& stream) {
  char line[kLightLineSize];
  // Each call overwrites the one line buffer, so a result must be used before the next call. When
  // ReadLine returns null the line is empty, the parse fails and the value it would have set
  // stays.
  auto next = [&]() -> const char* {
    if (stream.ReadLine(line, kLightLineSize) == nullptr) line[0] = '\0';
    return line;
  };
  int32_t count = 0;
  if (sscanf(next(), "omniNo=%d", &count) == 1)
    SceneLights.count = std::clamp(count, 0, kSceneLightCapacity);
  // One line is consumed per light even if it does not parse, which keeps the colour and shadow
  // lines below in their places.
  for (int32_t i = 0; i < SceneLights.count; ++i) ReadLightLine(next(), SceneLights.lights[i]);
  ReadTriple(next(), "ambient=%f,%f,%f", ModelLighting.ambient);
  ReadTriple(next(), "directionalColor=%f,%f,%f", ModelLighting.directionalColour);
  float shadowLight[3];
  if (ReadTriple(next(), "shadowLight=%f,%f,%f", shadowLight))
    SceneLights.shadowLightPosition = {shadowLight[0], shadowLight[1], shadowLight[2]};
  float intensity = 0.0f;
  if (sscanf(next(), "shadowIntensity=%f", &intensity) == 1) ShadowIntensity = intensity;
}

void LoadLights(const char* levelName) {
  if (levelName == nullptr) levelName = "";
  DStream stream;
  char name[256];
  if (trybBD != 0) {
    snprintf(name, sizeof name, "dat\\%s\\other\\%s.lts", levelName, levelName);
    stream.Open(name, 'r', 0);
  } else {
    snprintf(name, sizeof name, "%s.lts", levelName);
    LevelDataFile.OpenStream(stream, name);
  }
  // Cleared before the stream is checked, so a location without a file does not keep the previous
  // one's lights. It also covers a file whose first line is no count, since ReadSceneLights then
  // leaves the count alone.
  SceneLights.count = 0;
  if (stream.kodw != kStreamOk) return;
  ReadSceneLights(stream);
  stream.Close();
}
