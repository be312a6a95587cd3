// A game object for tests: the test sets its type code, persistence, hero answer and script,
// and every call it gets is recorded, in order, in one log shared by all stub objects
// ("tag.Call"). onCall runs after each recorded call, so a test can make an object act (empty
// the world from its Update, say). Header only: the test programs that use it link the game.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main/gameobj/gameobj/game_object.h"

class StubObject : public GameObject {
 public:
  explicit StubObject(std::string objectTag, Scripter* script = nullptr)
      : GameObject(script), tag(std::move(objectTag)) {}
  ~StubObject() override { Note("~"); }

  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  // The log as one text, entries separated by blanks.
  static std::string LogText() {
    std::string text;
    for (const std::string& entry : Log()) text += (text.empty() ? "" : " ") + entry;
    return text;
  }

  void Init() override {
    GameObject::Init();
    Note("Init");
  }
  void PostInit() override { Note("PostInit"); }
  void Update() override { Note("Update"); }
  void PreUpdate() override { Note("PreUpdate"); }
  void ForgetKilledObjects() override { Note("ForgetKilledObjects"); }
  void OnLocationEntered() override { Note("OnLocationEntered"); }
  void Restore() override { Note("Restore"); }
  void ReloadGraphics() override { Note("ReloadGraphics"); }
  void PreRender() override { Note("PreRender"); }
  void MarkDirty() override { Note("MarkDirty"); }
  void Draw2DPartial() override { Note("Draw2DPartial"); }
  void Draw2D() override { Note("Draw2D"); }
  void PreDraw3D() override { Note("PreDraw3D"); }
  void Draw3D() override { Note("Draw3D"); }
  void DrawAfter3D() override { Note("DrawAfter3D"); }
  void DrawOverlay2D() override { Note("DrawOverlay2D"); }
  int32_t IsActor() override { return actor; }
  int32_t GetTypeCode() override { return typeCode; }
  int32_t IsPersistent() override { return persistent; }
  int32_t IsHero() override { return hero; }
  int32_t ParseExtraKey(const char* key, const char* value, DStream&) override {
    Note(std::string("ParseExtraKey ") + key + "=" + value);
    return 1;
  }

  std::string tag;
  int32_t typeCode = kTypeGameObject;
  int32_t persistent = 0;
  int32_t hero = 0;
  int32_t actor = 0;
  std::function<void(StubObject& self, const std::string& call)> onCall;

 private:
  void Note(const std::string& call) {
    Log().push_back(tag + "." + call);
    if (onCall) onCall(*this, call);
  }
};
