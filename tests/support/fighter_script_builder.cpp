/*
 * Builds the text of a fighter script from a list of values that are kept as already formatted
 * text. The constructor fills the list with each statistic at zero and then sets a few defaults;
 * Set changes an entry, Variable adds one, and Without only records a name to leave out. Nothing
 * is joined until Text, which adds a declaration and an init line for each remaining value to a
 * copy of the actor's script.
 */
#include "tests/support/fighter_script_builder.h"

#include <algorithm>
#include <cstdio>

namespace {

// Formats by script type: 75 becomes "75.000000" for a float and "75" otherwise, where the cast
// drops any fraction.
std::string Number(const std::string& type, double value) {
  char text[48];
  if (type == "float")
    snprintf(text, sizeof text, "%.6f", value);
  else
    snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& FighterScriptBuilder::Statistics() {
  static const std::vector<std::pair<std::string, std::string>> statistics = {
      {"int", "classType"},       {"int", "hp"},           {"int", "max_hp"},
      {"int", "walk_range"},      {"float", "accuracy"},   {"float", "luck"},
      {"float", "counterAttack"}, {"int", "rage"},         {"int", "max_rage"},
      {"int", "experience"},      {"int", "level"},        {"int", "calmness"},
      {"int", "armor"},           {"int", "charSize"},     {"int", "movable"},
      {"int", "explosive"},       {"int", "actRot"},       {"int", "aiMode"},
      {"int", "moveLock"},        {"int", "attackLock"},   {"int", "avoidEnumerate"},
      {"int", "aicPlayerDist"},   {"int", "aicGuardDist"}, {"int", "aicAttack"},
      {"int", "aicDefense"}};
  return statistics;
}

FighterScriptBuilder::FighterScriptBuilder() {
  for (const auto& [type, name] : Statistics()) values_.push_back({type, name, Number(type, 0)});
  Set("hp", 30).Set("max_hp", 30).Set("walk_range", 5).Set("accuracy", 75).Set("luck", 10);
  Set("charSize", 1);
}

FighterScriptBuilder::Value* FighterScriptBuilder::Find(const std::string& name) {
  for (Value& value : values_)
    if (value.name == name) return &value;
  return nullptr;
}

FighterScriptBuilder& FighterScriptBuilder::Set(const std::string& name, double value) {
  // A name not in the list changes nothing, so an added variable needs its Variable call before
  // Set.
  if (Value* found = Find(name)) found->text = Number(found->type, value);
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::Variable(const std::string& type,
                                                     const std::string& name,
                                                     const std::string& value) {
  values_.push_back({type, name, type == "string" ? "\"" + value + "\"" : value});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::Without(const std::string& variable) {
  without_.push_back(variable);
  // The name goes to both parts, since it may belong to a value held here or to the actor's own
  // variables.
  actor_.Without(variable);
  return *this;
}

std::string FighterScriptBuilder::Text() const {
  // Working on a copy lets Text run again without declaring the values twice.
  ActorScriptBuilder script = actor_;
  for (const Value& value : values_) {
    if (std::find(without_.begin(), without_.end(), value.name) != without_.end()) continue;
    script.Declare(value.type + " " + value.name + ";");
    script.InitLine(value.name + " = " + value.text + ";");
  }
  return script.Text();
}
