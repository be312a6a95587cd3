/*
 * Counts down once per update and then hands the held object over to the world, after which the
 * Delayer marks itself for deletion. Until then the object is in no list, so initialising, saving
 * and forgetting killed objects reach it only through the Delayer. A Delayer without an object is
 * simply a timer, which SpawnDelayedLight uses to keep a light alive.
 */
#include "main/weapons/delayer.h"

#include <algorithm>
#include <limits>

#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/game_weapons.h"
#include "renderapi/scene_lights.h"

QUARNEL_CLASS_ATTRIBUTES(Delayer, GameObject, [](AttributeList& list) {
  list.Int<&Delayer::timeout>("timeout");
  list.Link<&Delayer::object>("object");
})

Delayer::Delayer(int32_t delay, GameObject* held)
    : GameObject(nullptr), timeout(std::max(delay, 0)), object(held) {}

GameObject* Delayer::DelayerFromScript(Scripter* script) { return new Delayer(script); }

Delayer::~Delayer() {
  // Only an object outside the world list is deleted here. The head test is needed because the
  // sole object in the list has no neighbours either.
  if (object != nullptr && IsLiveObject(object) && object->prev == nullptr &&
      object->next == nullptr && WorldList.head != object)
    DestroyObject(object);
}

void Delayer::Init() {
  GameObject::Init();
  if (object != nullptr && object->initialised == 0) object->Init();
}

void Delayer::Release() {
  GameObject* held = object;
  // Cleared first, so the destructor does not take the object for its own again. The caller has
  // made sure it is not null.
  object = nullptr;
  if (held->to_kill != 0) return DestroyObject(held);
  if (held->initialised == 0) return AddObject(held);
  // An object already initialised through Init is linked by hand, so that it is not initialised
  // twice.
  LinkObjectAtHead(held);
  held->ReadNameID();
  held->PostInit();
}

void Delayer::Update() {
  // With a delay of 2 the timeout goes 1, 0, -1, and the third update lets the object in. The
  // guard keeps the smallest integer from overflowing.
  if (timeout > std::numeric_limits<int32_t>::min()) --timeout;
  if (timeout >= 0) return;
  if (object != nullptr) Release();
  to_kill = 1;
}

void Delayer::ForgetKilledObjects() {
  if (object == nullptr) return;
  object->ForgetKilledObjects();
  if (object->to_kill != 0) to_kill = 1;
}

void Delayer::SaveHeader(DStream& text, DStream& blob) {
  GameObject::SaveHeader(text, blob);
  if (object != nullptr) object->SaveHeader(text, blob);
}

void Delayer::SaveBody(DStream& text, DStream& blob) {
  GameObject::SaveBody(text, blob);
  if (object != nullptr) object->SaveBody(text, blob);
}

void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius, int32_t ticks) {
  auto* holder = new Delayer(ticks, nullptr);
  // The light is taken from the holder, so it lasts as long as the holder does. Without a light
  // the holder is still added and just runs out.
  if (OmniLight* light = holder->AddDynamicLight()) {
    light->colour[0] = colour[0];
    light->colour[1] = colour[1];
    light->colour[2] = colour[2];
    light->worldPosition = at;
    light->radius = radius;
  }
  AddObject(holder);
}

void GameWeapons::SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                                    int32_t ticks) {
  ::SpawnDelayedLight(colour, at, radius, ticks);
}
