/*
 * Saves an actor's place as key=value lines, reads them back and moves the values between the
 * actor and its shadow. MakeShadow copies position, heading and map out of the actor, Write and
 * ParseKey carry them through text, and ApplyShadow puts them back. The keys in Write and ParseKey
 * must match.
 */
#include "main/gameobj/actor/actor_shadow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/rdzen/stream.h"
#include "core/ut/save_record.h"
#include "main/gameobj/actor/actor.h"

namespace {

// "%f" of the largest float is 46 characters.
constexpr int32_t kShadowLine = 80;

void WriteFloatLine(DStream& out, const char* key, float value) {
  char line[kShadowLine];
  snprintf(line, sizeof line, "%s=%f\n", key, double(value));
  out.WriteText(line);
}

}  // namespace

void ActorShadow::Write(DStream& out) {
  ObjectShadow::Write(out);
  WriteFloatLine(out, "x", x);
  WriteFloatLine(out, "y", y);
  WriteFloatLine(out, "z", z);
  WriteFloatLine(out, "angle", angle);
  char line[kShadowLine];
  snprintf(line, sizeof line, "map=%d\n", map);
  out.WriteText(line);
}

// Returns 1 when the key was consumed and 0 when it is unknown, with the base class asked first. A
// new field needs a line in Write and a case here.
int32_t ActorShadow::ParseKey(const char* key, const char* value) {
  if (ObjectShadow::ParseKey(key, value) != 0) return 1;
  if (key == nullptr || value == nullptr) return 0;
  struct FloatKey {
    const char* name;
    float ActorShadow::*field;
  };
  static constexpr FloatKey kFloats[] = {{"x", &ActorShadow::x},
                                         {"y", &ActorShadow::y},
                                         {"z", &ActorShadow::z},
                                         {"angle", &ActorShadow::angle}};
  for (const FloatKey& entry : kFloats) {
    if (strcmp(key, entry.name) != 0) continue;
    this->*entry.field = save_record::NarrowToFloat(save_record::ParseDecimal(value));
    return 1;
  }
  if (strcmp(key, "map") != 0) return 0;
  // Clamped before narrowing: 3000000000 becomes 2147483647 and does not wrap to a negative map.
  map = int32_t(std::clamp<int64_t>(save_record::ParseSigned(value), INT32_MIN, INT32_MAX));
  return 1;
}

// The caller receives a new object and owns it.
ObjectShadow* Actor::MakeShadow() {
  auto* shadow = new ActorShadow;
  snprintf(shadow->name, sizeof shadow->name, "%s", GetName());
  shadow->x = *x;
  shadow->y = *y;
  shadow->z = *z;
  shadow->angle = *angle;
  shadow->map = walk.actMap;
  return shadow;
}

void Actor::ApplyShadow(ObjectShadow* shadow) {
  if (shadow == nullptr || shadow->IsActorShadow() == 0) return;
  auto* own = dynamic_cast<ActorShadow*>(shadow);
  // A shadow of another kind leaves the actor as it is.
  if (own == nullptr) return;
  *x = own->x;
  *y = own->y;
  *z = own->z;
  *angle = own->angle;
  walk.actMap = own->map;
}
