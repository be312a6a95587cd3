// The Delayer: holds a game object that is not yet in the world and adds it a number of ticks
// later; the ordinary way to start an effect, a floating text or a light late. The held object
// is the Delayer's alone until it is let in: saved right after the Delayer, deleted with it when
// it was never let in.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/registered_class.h"

class DStream;
class Scripter;
class VariableManager;

class Delayer : public GameObject {
  QUARNEL_REGISTERED_CLASS(Delayer)
 public:
  // Lets `held` (may be null) into the world on the (delay + 1)-th update; a negative delay is
  // taken as 0. The caller adds the Delayer to the world.
  Delayer(int32_t delay, GameObject* held);
  // The class registry's: no object; the delay and the link come from the save.
  static GameObject* DelayerFromScript(Scripter* script);
  // Deletes a held object that was never let in.
  ~Delayer() override;

  // The held object is initialised with the Delayer, once.
  void Init() override;
  void Update() override;
  int32_t GetTypeCode() override { return kTypeDelayer; }
  // Passed on to the held object; when it is marked for deletion the Delayer dies with it.
  void ForgetKilledObjects() override;
  void SaveHeader(DStream& text, DStream& blob) override;
  void SaveBody(DStream& text, DStream& blob) override;

  int32_t timeout = 0;
  GameObject* object = nullptr;

 private:
  explicit Delayer(Scripter* script) : GameObject(script) {}
  // Links the held object at the world list's head, initialised once; a marked one is deleted.
  void Release();
};
QUARNEL_DECLARE_CLASS_LIST(Delayer)

// A light of the colour (0..1) at the point with the radius that lives `ticks` ticks: held by
// a Delayer without an object, added to the world. No light when the pool has none left.
void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius, int32_t ticks);
