// Fighter scripts for tests: the actor's variables (ActorScriptBuilder) and the 25 statistics a
// fighter binds, each set to a chosen value by "init" (the actor's Init runs it), plus any
// further variables with their values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/actor_script_builder.h"

class FighterScriptBuilder {
 public:
  // hp and max_hp 30, walk_range 5, accuracy 75, luck 10, charSize 1; every other statistic 0.
  FighterScriptBuilder();

  // Sets a statistic (or a variable added with Variable) to the value; floats keep fractions.
  FighterScriptBuilder& Set(const std::string& name, double value);
  // A further variable of the script ("int", "float" or "string" type) with its value; a
  // string's value is the text of `value`.
  FighterScriptBuilder& Variable(const std::string& type, const std::string& name,
                                 const std::string& value);
  // Leaves out one statistic or actor variable, for the construction's failure.
  FighterScriptBuilder& Without(const std::string& variable);
  // The actor part: model, animations, more init lines, functions.
  ActorScriptBuilder& Actor() { return actor_; }

  std::string Text() const;

  // The statistics in their binding order, with their script types.
  static const std::vector<std::pair<std::string, std::string>>& Statistics();

 private:
  struct Value {
    std::string type, name, text;
  };
  Value* Find(const std::string& name);

  ActorScriptBuilder actor_;
  std::vector<Value> values_;
  std::vector<std::string> without_;
};
