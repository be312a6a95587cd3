/*
 * Logs attack calls as text and forwards them to the WeaponDouble base class. Each override
 * formats its arguments and passes the line to Note, which serves both the sink and the stored
 * list. Rolls are logged after forwarding because their line includes the result; the other calls
 * are logged before it.
 */
#include "tests/support/attack_watch.h"

#include <utility>

#include "main/gameobj/actor/fighter.h"
#include "main/weapons/weapon.h"

namespace {

// A null object has a printable name too, so an attack without an attacker can be logged.
std::string Name(GameObject* object) { return object != nullptr ? object->GetName() : "(none)"; }

std::string Cells(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow) {
  return std::to_string(fromCol) + "," + std::to_string(fromRow) + "->" + std::to_string(toCol) +
         "," + std::to_string(toRow);
}

}  // namespace

// The sink must come first: the move on the next line leaves the string's contents unspecified.
void AttackWatch::Note(std::string call) {
  if (sink) sink(call);
  calls_.push_back(std::move(call));
}

std::string AttackWatch::CallText() const {
  std::string text;
  for (const std::string& call : calls_) text += (text.empty() ? "" : "; ") + call;
  return text;
}

int32_t AttackWatch::RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                                int32_t toCol, int32_t toRow) {
  const int32_t rolled = WeaponDouble::RollAttack(weapon, attacker, fromCol, fromRow, toCol, toRow);
  // The weapon's fields are read only after the base call has returned, and the miss flag counts
  // only when the roll was non-zero.
  std::string outcome = rolled == 0              ? "none"
                        : weapon.missedShot != 0 ? "miss"
                                                 : "hit " + std::to_string(weapon.explosionPower);
  if (rolled != 0 && weapon.criticalShot != 0) outcome += " critical";
  Note("roll " + Name(&weapon) + " by " + Name(attacker) + " " +
       Cells(fromCol, fromRow, toCol, toRow) + " " + outcome);
  return rolled;
}

// Logged before forwarding, so calls that the resolution itself triggers appear after this line.
int32_t AttackWatch::ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol,
                                   int32_t fromRow, int32_t toCol, int32_t toRow, int32_t apply) {
  Note("resolve " + Name(&weapon) + " by " + Name(attacker) + " " +
       Cells(fromCol, fromRow, toCol, toRow) + " flag " + std::to_string(apply));
  return WeaponDouble::ResolveAttack(weapon, attacker, fromCol, fromRow, toCol, toRow, apply);
}

void AttackWatch::PlaceBomb(Weapon& weapon, int32_t col, int32_t row) {
  Note("bomb " + Name(&weapon) + " " + std::to_string(col) + "," + std::to_string(row));
  WeaponDouble::PlaceBomb(weapon, col, row);
}

// The object has already been made when this is asked; a match only changes which one is returned.
GameObject* AttackWatch::Spawned(const char* spawn, GameObject* made) {
  auto found = spawned.find(spawn);
  return found != spawned.end() ? found->second : made;
}

// The spawn is noted even when the test supplies the answer. A name mapped to null counts as an
// answer too, and returns null without reaching the base class.
GameObject* AttackWatch::Projectile(const char* spawn, const std::string& arguments,
                                    const std::function<GameObject*()>& below) {
  Note(std::string(spawn) + "(" + arguments + ")");
  auto found = spawned.find(spawn);
  return found != spawned.end() ? found->second : WeaponDouble::Projectile(spawn, arguments, below);
}
