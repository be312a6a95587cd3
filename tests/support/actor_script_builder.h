// Actor scripts for tests: the variables an actor binds (x, y, z, angle, rotSpeed, sex) and
// the ones Init reads (meshFile, spriteFile), an "init" that places the actor, names its model
// and registers its animations, idles and walk speeds through the natives, and any further
// declarations and functions.
#pragma once

#include <string>
#include <vector>

class ActorScriptBuilder {
 public:
  ActorScriptBuilder& Mesh(const std::string& name);
  ActorScriptBuilder& At(float x, float y, float z);
  ActorScriptBuilder& RotSpeed(float speed);
  ActorScriptBuilder& NameID(int value);
  ActorScriptBuilder& Animation(int state, const std::string& kind, const std::string& name);
  ActorScriptBuilder& Idle(int state, const std::string& name, int weight);
  ActorScriptBuilder& WalkSpeed(const std::string& kind, float speed);
  // A statement of "init", after the registrations above that precede it.
  ActorScriptBuilder& InitLine(const std::string& statement);
  ActorScriptBuilder& Declare(const std::string& declaration);
  ActorScriptBuilder& Function(const std::string& name, const std::string& body);
  // Leaves out one bound variable, for the construction's failure.
  ActorScriptBuilder& Without(const std::string& variable);

  std::string Text() const;

 private:
  std::vector<std::string> initLines_;
  std::vector<std::string> declarations_;
  std::vector<std::string> functions_;
  std::vector<std::string> without_;
};
