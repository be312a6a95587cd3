// Stand-in for the projectiles' spawns: nothing is made; every call is noted with its
// arguments, angles, points and scales to two decimals ("SpawnGrenade" "h 0.50 0.00
// start 1.00 2.00 3.00 from 1 2 to 3 4 target 3.50 4.50 45.00"). Deleted by the real code.
#include <cstdio>
#include <string>

#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"
#include "main/weapons/game_weapons.h"
#include "main/weapons/missile_classes.h"

namespace {

// One call's argument text, built field by field.
class Arguments {
 public:
  // A null text is written as "(none)", because building a std::string from a null pointer is
  // undefined.
  Arguments& Text(const char* label, const char* value) {
    return Add(label, value != nullptr ? value : "(none)");
  }
  // The value is rounded to two decimals, so 250 under "scale" reads "scale 250.00" and smaller
  // differences do not show in the note.
  Arguments& Number(const char* label, float value) { return Add(label, Format("%.2f", value)); }
  // One label "h" covers both angles; a reader of the note tells the second from the first by
  // position only.
  Arguments& Angles(float heading, float second) {
    return Add("h", Format("%.2f", heading) + " " + Format("%.2f", second));
  }
  Arguments& Point(const char* label, const Vec3& p) {
    return Add(label, Format("%.2f", p.x) + " " + Format("%.2f", p.y) + " " + Format("%.2f", p.z));
  }
  // Adds two fields, each with the column before the row: cells (1, 2) and (3, 4) give "from 1 2
  // to 3 4".
  Arguments& Cells(AreaTile from, AreaTile to) {
    return Add("from", std::to_string(from.col) + " " + std::to_string(from.row))
        .Add("to", std::to_string(to.col) + " " + std::to_string(to.row));
  }
  Arguments& Integer(const char* label, int32_t value) { return Add(label, std::to_string(value)); }
  // Objects are told apart by name, not by address, so two with the same name read alike. A
  // non-null object is dereferenced and must still be alive; null becomes "(none)".
  Arguments& Object(const char* label, GameObject* object) {
    return Add(label, object != nullptr ? object->GetName() : "(none)");
  }
  // Notes the call; nothing is made.
  GameObject* Note(const char* call) const {
    // Ends a chain. The null answer lets a spawn return the whole chain as its own result, and the
    // text outlives this call because the temporary Arguments lasts until the caller's full
    // expression ends.
    NoteStandInCall(call, text_.c_str());
    return nullptr;
  }

 private:
  // snprintf stops at the buffer's 32 bytes, so a huge value is cut to 31 characters instead of
  // overrunning: the largest float would need 42 with its two decimals.
  static std::string Format(const char* format, float value) {
    char text[32];
    snprintf(text, sizeof text, format, double(value));
    return text;
  }
  // Each field goes through here. Values are not quoted, so a name containing spaces runs on into
  // the next label. The returned reference is what lets the calls chain on one temporary.
  Arguments& Add(const char* label, const std::string& value) {
    // The separating space is left out for the first field only: "h 0.50 0.00" starts the text,
    // and a following "start" field is appended as " start ...". The label is made a std::string
    // because two character pointers cannot be added.
    text_ += (text_.empty() ? "" : " ") + std::string(label) + " " + value;
    return *this;
  }
  std::string text_;
};

// Shared by the spawns that take two angles and a target but no attacker or weapon; those two
// arrive later through SetMissileOwner. The order of the chain is the order of the noted text, so
// moving a step changes the note of each spawn that uses it.
GameObject* Flight(const char* call, float heading, float second, const Vec3& start, AreaTile from,
                   AreaTile to, const Vec3& target) {
  return Arguments()
      .Angles(heading, second)
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Note(call);
}

// The counterpart of Flight for a spawn without angles that is given its attacker and weapon at
// once. Either may be null and is then noted as "(none)".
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

}  // namespace

// The name passed on is the only thing in the note that tells this spawn from the others that go
// through Flight.
GameObject* GameWeapons::SpawnRocket(float heading, float second, const Vec3& start, AreaTile from,
                                     AreaTile to, const Vec3& target) {
  return Flight("SpawnRocket", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnThrowingKnife(float heading, float second, const Vec3& start,
                                            AreaTile from, AreaTile to, const Vec3& target) {
  return Flight("SpawnThrowingKnife", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnGrenade(float heading, float second, const Vec3& start, AreaTile from,
                                      AreaTile to, const Vec3& target) {
  return Flight("SpawnGrenade", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnStunBomb(float heading, float second, const Vec3& start,
                                       AreaTile from, AreaTile to, const Vec3& target) {
  return Flight("SpawnStunBomb", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnGasGrenade(float heading, float second, const Vec3& start,
                                         AreaTile from, AreaTile to, const Vec3& target) {
  return Flight("SpawnGasGrenade", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnMolotov(float heading, float second, const Vec3& start, AreaTile from,
                                      AreaTile to, const Vec3& target) {
  return Flight("SpawnMolotov", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnCutterpillBullet(float heading, float second, const Vec3& start,
                                               AreaTile from, AreaTile to, const Vec3& target) {
  return Flight("SpawnCutterpillBullet", heading, second, start, from, to, target);
}
GameObject* GameWeapons::SpawnFlare(float heading, float second, const Vec3& start, AreaTile from,
                                    AreaTile to, const Vec3& target) {
  return Flight("SpawnFlare", heading, second, start, from, to, target);
}
// The chain is spelled out because the model comes after the target, and Flight has already ended
// its chain with Note by then.
GameObject* GameWeapons::SpawnStone(float heading, float second, const Vec3& start, AreaTile from,
                                    AreaTile to, const Vec3& target, const char* model) {
  return Arguments()
      .Angles(heading, second)
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Text("model", model)
      .Note("SpawnStone");
}
// Same fields in the same order as SpawnStone; only the noted call name differs.
GameObject* GameWeapons::SpawnPuszka(float heading, float second, const Vec3& start, AreaTile from,
                                     AreaTile to, const Vec3& target, const char* model) {
  return Arguments()
      .Angles(heading, second)
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Text("model", model)
      .Note("SpawnPuszka");
}
// Takes no angles, so the text begins with "start" instead of "h".
GameObject* GameWeapons::SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to,
                                          const Vec3& target) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Note("SpawnMissileMozg");
}
GameObject* GameWeapons::SpawnRV2(const Vec3& start, AreaTile from, AreaTile to,
                                  const Vec3& target) {
  return Arguments().Point("start", start).Cells(from, to).Point("target", target).Note("SpawnRV2");
}

// The spawns in this file answer null, so a missile handed in here was made elsewhere. It is taken
// by reference and has to exist, while attacker and weapon may be null.
void GameWeapons::SetMissileOwner(GameObject& missile, Actor* attacker, GameObject* weapon) {
  // Noted before the type is looked at, so the call is recorded even for an object that is no
  // Missile.
  Arguments()
      .Object("missile", &missile)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Note("SetMissileOwner");
  // The pointer form of dynamic_cast yields null for another kind of object, which is then left
  // unchanged. For a Missile both fields are overwritten, also with null, and only the pointers
  // are stored.
  if (auto* flying = dynamic_cast<Missile*>(&missile)) {
    flying->ftr = attacker;
    flying->wpn = weapon;
  }
}
void GameWeapons::SetRocketScale(GameObject* rocket, float scale) {
  // A null rocket, as SpawnRocket answers here, is dropped before the note, so no "SetRocketScale"
  // entry appears for it.
  if (rocket == nullptr) return;
  Arguments().Object("rocket", rocket).Number("scale", scale).Note("SetRocketScale");
  // The scale reaches the object only when it is a Missile; the note above is made either way.
  if (auto* flying = dynamic_cast<Missile*>(rocket)) flying->scale = scale;
}

GameObject* GameWeapons::SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                              const Vec3& target, Actor* attacker,
                                              GameObject* weapon) {
  return Armed("SpawnMissileTrucizna", start, from, to, target, attacker, weapon);
}
// Carries the fields of Armed plus the request, which has to be added before Note closes the
// chain.
GameObject* GameWeapons::SpawnKula(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker, GameObject* weapon,
                                   int32_t request) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Integer("request", request)
      .Note("SpawnKula");
}
// The four parameters follow the weapon in signature order. Only ms is a float and gets two
// decimals: kind 1, life 20, ms 2.5 and speed 3 end the text with "kind 1 life 20 ms 2.50 speed
// 3".
GameObject* GameWeapons::SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to,
                                             const Vec3& target, Actor* attacker,
                                             GameObject* weapon, int32_t kind, int32_t life,
                                             float ms, int32_t speed) {
  return Arguments()
      .Point("start", start)
      .Cells(from, to)
      .Point("target", target)
      .Object("by", attacker)
      .Object("weapon", weapon)
      .Integer("kind", kind)
      .Integer("life", life)
      .Number("ms", ms)
      .Integer("speed", speed)
      .Note("SpawnKulaWithParams");
}
