/*
 * Turns each spawn request into one line of text and hands it to the sink, so a caller's sequence
 * of calls can be compared as strings. Each override builds a temporary Arguments, chains its
 * fields in the order they should read, closes it with Call and passes the result on at once. No
 * object is made: the spawns that return a pointer return null, so the code under test has to cope
 * with getting none. The sink is called without a check, and an empty std::function would throw
 * there.
 */
#include "tests/support/beam_spawn_notes.h"

#include <cstdio>

#include "main/gameobj/actor/actor.h"

namespace {

// One call's argument text, built field by field.
class Arguments {
 public:
  // The field methods return the same object, so a whole note is one expression on a temporary
  // that lives until the sink has returned.
  Arguments& Number(const char* label, float value) { return Add(label, Format(value)); }
  Arguments& Integer(const char* label, int32_t value) { return Add(label, std::to_string(value)); }
  // A null pointer becomes "(none)" before any std::string is built from it, since constructing
  // one from null is undefined.
  Arguments& Text(const char* label, const char* value) {
    return Add(label, value != nullptr ? value : "(none)");
  }
  Arguments& Point(const char* label, const Vec3& p) {
    return Add(label, Format(p.x) + " " + Format(p.y) + " " + Format(p.z));
  }
  // Column comes before row in both cells: from (1, 2) to (3, 4) reads "from 1 2 to 3 4".
  Arguments& Cells(AreaTile from, AreaTile to) {
    return Add("from", std::to_string(from.col) + " " + std::to_string(from.row))
        .Add("to", std::to_string(to.col) + " " + std::to_string(to.row));
  }
  // A null object takes the null path of Text, so it reads "(none)" just as an object whose name
  // is null does.
  Arguments& Object(const char* label, GameObject* object) {
    return Text(label, object != nullptr ? object->GetName() : nullptr);
  }
  // start, cells and, when given, the target point, then attacker and weapon.
  Arguments& Beam(const Vec3& start, AreaTile from, AreaTile to, const Vec3* target,
                  GameObject* attacker, GameObject* weapon) {
    // The statements append to the same text, so their order is the order of the fields in the
    // note.
    Point("start", start).Cells(from, to);
    if (target != nullptr) Point("target", *target);
    return Object("by", attacker).Object("weapon", weapon);
  }
  // With no fields added the result is just the name and empty brackets.
  std::string Call(const char* name) const { return std::string(name) + "(" + text_ + ")"; }

 private:
  // Two fixed decimals keep notes comparable as text: -0.8f gives "-0.80". snprintf stops at 31
  // characters, so a huge value is cut short rather than written past the buffer.
  static std::string Format(float value) {
    char text[32];
    snprintf(text, sizeof text, "%.2f", double(value));
    return text;
  }
  // The separating space is left out only while the text is empty, so a note neither starts nor
  // ends with a separator.
  Arguments& Add(const char* label, const std::string& value) {
    text_ += (text_.empty() ? "" : " ") + std::string(label) + " " + value;
    return *this;
  }
  std::string text_;
};

}  // namespace

GameObject* BeamSpawnNotes::SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to,
                                         const Vec3& target, Actor* attacker, GameObject* weapon) {
  sink_(Arguments().Beam(start, from, to, &target, attacker, weapon).Call("SpawnFlamePG"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to,
                                         const Vec3& target, Actor* attacker, GameObject* weapon) {
  sink_(Arguments().Beam(start, from, to, &target, attacker, weapon).Call("SpawnBlaster"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                     GameObject* weapon) {
  // The null target leaves the "target" field out altogether; it does not print as "(none)".
  sink_(Arguments().Beam(start, from, to, nullptr, attacker, weapon).Call("SpawnIon"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                     GameObject* weapon) {
  sink_(Arguments().Beam(start, from, to, nullptr, attacker, weapon).Call("SpawnGaz"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                     GameObject* weapon) {
  sink_(Arguments().Beam(start, from, to, nullptr, attacker, weapon).Call("SpawnLuk"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnLaser(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, Actor* attacker, GameObject* weapon,
                                       const char* linkPoint) {
  // The link point goes in after the common beam fields under the label "bone", and a null one is
  // noted as "(none)".
  sink_(Arguments()
            .Beam(start, from, to, &target, attacker, weapon)
            .Text("bone", linkPoint)
            .Call("SpawnLaser"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnFlame(const Vec3& start, AreaTile from, AreaTile to,
                                       Actor* attacker, GameObject* weapon, int32_t extraTicks,
                                       int32_t mode, float angle, float emitDistance) {
  sink_(Arguments()
            .Beam(start, from, to, nullptr, attacker, weapon)
            .Integer("ticks", extraTicks)
            .Integer("mode", mode)
            .Number("angle", angle)
            .Number("distance", emitDistance)
            .Call("SpawnFlame"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from,
                                       AreaTile to) {
  // Attacker and weapon come before the cells here, following the parameter order, and there is no
  // start point, so Beam does not fit.
  sink_(Arguments()
            .Object("by", attacker)
            .Object("weapon", weapon)
            .Cells(from, to)
            .Call("SpawnEBeam"));
  return nullptr;
}
GameObject* BeamSpawnNotes::SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                                         AreaTile to) {
  sink_(Arguments()
            .Object("by", attacker)
            .Object("weapon", weapon)
            .Cells(from, to)
            .Call("SpawnLStrike"));
  return nullptr;
}
void BeamSpawnNotes::SpawnFala(int32_t col, int32_t row) {
  // The column is labelled "cell": SpawnFala(3, 4) is noted as "SpawnFala(cell 3 row 4)".
  sink_(Arguments().Integer("cell", col).Integer("row", row).Call("SpawnFala"));
}
void BeamSpawnNotes::SpawnNapalm() { sink_("SpawnNapalm()"); }
void BeamSpawnNotes::PlayFreezerSound(const Vec3& position) {
  sink_(Arguments().Point("at", position).Call("PlayFreezerSound"));
}
