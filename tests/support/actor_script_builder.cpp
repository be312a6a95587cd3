/*
 * Collects the pieces of an actor script in four lists and joins them into one text on request.
 * The typed setters format a single statement each and pass it to InitLine, and every adder
 * returns the builder so that calls chain. Nothing is assembled before Text, which fixes the order
 * of the sections; call order therefore matters only among pieces of the same list.
 */
#include "tests/support/actor_script_builder.h"

#include <algorithm>
#include <cstdio>

namespace {

// Fixed notation with six decimals, so 1.5 becomes "1.500000" and 0.0000001 becomes "0.000000".
// The buffer holds 31 characters, which keeps values below about 1e23 whole.
std::string Float(float value) {
  char text[32];
  snprintf(text, sizeof text, "%.6f", double(value));
  return text;
}

// The text goes in unescaped, so it must not hold a double quote itself.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

ActorScriptBuilder& ActorScriptBuilder::Mesh(const std::string& name) {
  return InitLine("meshFile = " + Quoted(name) + ";");
}
ActorScriptBuilder& ActorScriptBuilder::At(float x, float y, float z) {
  return InitLine("x = " + Float(x) + "; y = " + Float(y) + "; z = " + Float(z) + ";");
}
ActorScriptBuilder& ActorScriptBuilder::RotSpeed(float speed) {
  return InitLine("rotSpeed = " + Float(speed) + ";");
}
ActorScriptBuilder& ActorScriptBuilder::NameID(int value) {
  return InitLine("nameID = " + std::to_string(value) + ";");
}
ActorScriptBuilder& ActorScriptBuilder::Animation(int state, const std::string& kind,
                                                  const std::string& name) {
  return InitLine("RegisterAnimation(" + std::to_string(state) + ", " + Quoted(kind) + ", " +
                  Quoted(name) + ");");
}
ActorScriptBuilder& ActorScriptBuilder::Idle(int state, const std::string& name, int weight) {
  return InitLine("RegisterIdleAnimation(" + std::to_string(state) + ", " + Quoted(name) + ", " +
                  std::to_string(weight) + ");");
}
ActorScriptBuilder& ActorScriptBuilder::WalkSpeed(const std::string& kind, float speed) {
  return InitLine("ActorSetWalkSpeed(" + Quoted(kind) + ", " + Float(speed) + ");");
}
ActorScriptBuilder& ActorScriptBuilder::InitLine(const std::string& statement) {
  initLines_.push_back(statement);
  return *this;
}
ActorScriptBuilder& ActorScriptBuilder::Declare(const std::string& declaration) {
  declarations_.push_back(declaration);
  return *this;
}
ActorScriptBuilder& ActorScriptBuilder::Function(const std::string& name, const std::string& body) {
  functions_.push_back("function " + name + "() { " + body + " };");
  return *this;
}
ActorScriptBuilder& ActorScriptBuilder::Without(const std::string& variable) {
  without_.push_back(variable);
  return *this;
}

// Reads the lists without changing them, so it can be called again after more pieces are added.
std::string ActorScriptBuilder::Text() const {
  std::string text;
  const char* bound[][2] = {{"float", "x"},     {"float", "y"},         {"float", "z"},
                            {"float", "angle"}, {"float", "rotSpeed"},  {"int", "sex"},
                            {"int", "nameID"},  {"string", "meshFile"}, {"string", "spriteFile"}};
  // Names are compared exactly, and one outside this table has no effect. Only the declaration is
  // dropped: after Without("x"), an assignment made by At still stands in "init".
  for (const auto& variable : bound)
    if (std::find(without_.begin(), without_.end(), variable[1]) == without_.end())
      text += std::string(variable[0]) + " " + variable[1] + ";\n";
  for (const std::string& declaration : declarations_) text += declaration + "\n";
  text += "function init() {\n";
  for (const std::string& line : initLines_) text += "  " + line + "\n";
  text += "};\n";
  for (const std::string& function : functions_) text += function + "\n";
  return text;
}
