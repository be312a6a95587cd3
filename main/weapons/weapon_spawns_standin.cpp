// Stand-in for the beams' and flames' spawns: nothing is made; every call is noted with its
// arguments, points and numbers to two decimals ("SpawnIon" "start 1.00 2.00 3.00 from 1 2
// to 3 4 by rider weapon gun"). Deleted by the real code.
#include <cstdio>
#include <string>

#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"
#include "main/weapons/game_weapons.h"

namespace {

// One call's argument text, built field by field.
class Arguments {
 public:
  Arguments& Text(const char* label, const char* value) {
    return Add(label, value != nullptr ? value : "(none)");
  }
  Arguments& Number(const char* label, float value) { return Add(label, Format("%.2f", value)); }
  Arguments& Point(const char* label, const Vec3& p) {
    return Add(label, Format("%.2f", p.x) + " " + Format("%.2f", p.y) + " " + Format("%.2f", p.z));
  }
  Arguments& Cells(AreaTile from, AreaTile to) {
    return Add("from", std::to_string(from.col) + " " + std::to_string(from.row))
        .Add("to", std::to_string(to.col) + " " + std::to_string(to.row));
  }
  Arguments& Integer(const char* label, int32_t value) { return Add(label, std::to_string(value)); }
  Arguments& Object(const char* label, GameObject* object) {
    return Add(label, object != nullptr ? object->GetName() : "(none)");
  }
  // Notes the call; nothing is made.
  GameObject* Note(const char* call) const {
    NoteStandInCall(call, text_.c_str());
    return nullptr;
  }

 private:
  static std::string Format(const char* format, float value) {
    char text[32];
    snprintf(text, sizeof text, format, double(value));
    return text;
  }
  Arguments& Add(const char* label, const std::string& value) {
    text_ += (text_.empty() ? "" : " ") + std::string(label) + " " + value;
    return *this;
  }
  std::string text_;
};

GameObject* Armed(const char* call, const Vec3& start, AreaTile from, AreaTile to,
                  const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Note(call);
}

GameObject* Beam(const char* call, const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                 GameObject* weapon) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Note(call);
}

}  // namespace

GameObject* GameWeapons::SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Armed("SpawnFlamePG", start, from, to, target, attacker, weapon);
}
GameObject* GameWeapons::SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Armed("SpawnBlaster", start, from, to, target, attacker, weapon);
}
GameObject* GameWeapons::SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                  GameObject* weapon) {
  return Beam("SpawnIon", start, from, to, attacker, weapon);
}
GameObject* GameWeapons::SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                  GameObject* weapon) {
  return Beam("SpawnGaz", start, from, to, attacker, weapon);
}
GameObject* GameWeapons::SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                  GameObject* weapon) {
  return Beam("SpawnLuk", start, from, to, attacker, weapon);
}
GameObject* GameWeapons::SpawnLaser(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, Actor* attacker, GameObject* weapon,
                                    const char* linkPoint) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Text("link", linkPoint)
      .Note("SpawnLaser");
}
GameObject* GameWeapons::SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                    GameObject* weapon, int32_t extraTicks, int32_t flag,
                                    float first, float second) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Integer("ticks", extraTicks)
      .Integer("flag", flag)
      .Number("a", first)
      .Number("b", second)
      .Note("SpawnFlame");
}
GameObject* GameWeapons::SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from,
                                    AreaTile to) {
  return Arguments()
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Cells(from, to)
      .Note("SpawnEBeam");
}
GameObject* GameWeapons::SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                                      AreaTile to) {
  return Arguments()
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Cells(from, to)
      .Note("SpawnLStrike");
}

void GameWeapons::SpawnFala(int32_t col, int32_t row) {
  char text[32];
  snprintf(text, sizeof text, "%d, %d", col, row);
  NoteStandInCall("SpawnFala", text);
}
