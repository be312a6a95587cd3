// Sounds of the current object, random sounds on the floor, ambient loops and movies.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/input.h"
#include "core/random_source.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"
#include "main/sound/objects/sound.h"

namespace {

constexpr int32_t kMostRandomSounds = 11;
constexpr size_t kSoundNameLength = 51;
constexpr int32_t kBlackFrames = 3;
constexpr int32_t kInputEvents = 1000;
constexpr double kMovieTickRate = 30.0;

Vec3 FloorPoint(int32_t x, int32_t y) {
  Vec3 point{float(x), float(y), 0.0f};
  ScreenToFloor(&point.x, &point.y, &point.z, 0.0f);
  return point;
}

// The names of a comma-separated list (empty entries skipped), at most eleven, each cut to 51
// characters.
int32_t SplitSoundList(const char* list, std::string (&names)[kMostRandomSounds]) {
  int32_t count = 0;
  for (const char* at = list; *at != '\0' && count < kMostRandomSounds;) {
    size_t length = strcspn(at, ",");
    if (length > 0) names[count++].assign(at, std::min(length, kSoundNameLength));
    at += length;
    if (*at == ',') ++at;
  }
  return count;
}

// The black frames around a movie go through the level change's screen calls.
void BlackFrames() {
  for (int32_t i = 0; i < kBlackFrames; ++i) {
    TransitionCalls().clearScreen();
    TransitionCalls().present();
  }
}

}  // namespace

ScriptValue NativePlaySound(const ScriptValue* args) {
  NativeArgs in(args);
  const char* sound = in.String();
  int32_t loop = in.OptionalInt(0);
  if (in.Ok() && CurrentScriptObject != nullptr) CurrentScriptObject->PlaySound(sound, loop);
  return NativeNone();
}

// One chance in `chance` (every time without one); the generator is then seeded with the tick
// count, so calls within one tick choose alike.
ScriptValue NativePlayRandomSound2D(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t x = in.Int();
  int32_t y = in.Int();
  const char* list = in.String();
  int32_t chance = in.OptionalInt(0);
  if (!in.Ok()) return NativeNone();
  if (chance > 0 && GameRandom() % chance != 0) return NativeNone();
  SeedGameRandom(uint32_t(GameClock.LogicTickCount));
  const Vec3 point = FloorPoint(x, y);
  std::string names[kMostRandomSounds];
  int32_t count = SplitSoundList(list, names);
  if (count == 0) return NativeNone();
  int32_t chosen = count == 1 ? 0 : GameRandom() % count;
  Sound().StartSound(names[chosen].c_str(), point, 1.0f);
  return NativeNone();
}

ScriptValue NativeAmbient_New(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t x = in.Int();
  int32_t y = in.Int();
  const char* sound = in.String();
  if (!in.Ok() || NamedObject(name) != nullptr) return NativeNone();
  if (GameObject* ambient = Sound().NewLoopingSound(name, sound, FloorPoint(x, y)))
    AddObject(ambient);
  return NativeNone();
}

// The time the movie took is not caught up: input pacing restarts and the main loop restarts
// its tick clock.
ScriptValue NativeAVI_Play(const ScriptValue* args) {
  NativeArgs in(args);
  const char* movie = in.String();
  int32_t a = in.Int();
  int32_t b = in.Int();
  int32_t c = in.Int();
  if (!in.Ok()) return NativeNone();
  BlackFrames();
  Sound().PlayMovie(movie, a, b, c);
  BlackFrames();
  InitInputTimer(kInputEvents, kMovieTickRate);
  while (PollInputFrame() != 0) {
  }
  GameClock.ClockRestartRequested = 1;
  return NativeNone();
}
