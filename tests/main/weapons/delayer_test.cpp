// The Delayer: the tick its object joins the world, negative delays, a Delayer without an object,
// the held object initialised once, dying with a held object marked for deletion, the held object
// deleted with a Delayer that never let it in (a level change included, which the sanitizers
// check), the save of both, and the delayed light.
#include "main/weapons/delayer.h"

#include <gtest/gtest.h>

#include <string>

#include "main/gameobj/gameobj/dynamic_lights.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/weapons/text_effect.h"
#include "renderapi/scene_lights.h"
#include "tests/main/weapons/weapon_fixture.h"

namespace {

// An object that counts its initialisations and notes its updates.
class Probe : public GameObject {
 public:
  Probe() : GameObject(nullptr) {}
  void Init() override {
    GameObject::Init();
    ++inits;
  }
  void Update() override { ++updates; }
  int32_t inits = 0, updates = 0;
};

class DelayerTest : public WeaponTest {
 protected:
  // One tick of the world as the game tick runs it: updates, forgetting, deletions.
  static void Tick() {
    for (WorldPass pass; GameObject* o = pass.Next();)
      if (o->enabled != 0 && o->to_kill == 0) o->Update();
    for (WorldPass pass; GameObject* o = pass.Next();) o->ForgetKilledObjects();
    DeleteKilledObjects();
  }
  static bool Listed(const GameObject* object) {
    for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next)
      if (o == object) return true;
    return false;
  }
};

// Delay d lets the object in on the (d + 1)-th update, one tick after the Delayer itself joined;
// a negative delay counts as 0. The Delayer is gone at the end of that tick.
TEST_F(DelayerTest, TheObjectJoinsOnTheUpdateAfterItsDelay) {
  for (int32_t delay : {0, 3, -5}) {
    SCOPED_TRACE(delay);
    ClearWorld(0);
    auto* probe = new Probe;
    auto* delayer = new Delayer(delay, probe);
    EXPECT_EQ(delayer->timeout, delay < 0 ? 0 : delay);
    AddObject(delayer);
    EXPECT_EQ(probe->inits, 1);  // with its holder
    const int32_t wait = delay < 0 ? 0 : delay;
    for (int32_t tick = 0; tick < wait; ++tick) {
      Tick();
      EXPECT_FALSE(Listed(probe)) << tick;
    }
    Tick();
    EXPECT_TRUE(Listed(probe));
    EXPECT_FALSE(IsLiveObject(delayer));
    EXPECT_EQ(probe->inits, 1);  // once, though it joined the world later
    EXPECT_EQ(probe->updates, 0);
    Tick();
    EXPECT_EQ(probe->updates, 1);
  }
}

TEST_F(DelayerTest, ADelayerWithoutAnObjectIsDeletedAfterItsDelay) {
  auto* delayer = new Delayer(2, nullptr);
  AddObject(delayer);
  Tick();
  Tick();
  EXPECT_TRUE(IsLiveObject(delayer));
  Tick();
  EXPECT_FALSE(IsLiveObject(delayer));
  EXPECT_EQ(WorldObjectListHead(), nullptr);
}

// A held object marked for deletion takes its Delayer with it in the same tick; an object marked
// when it is let in is deleted instead of joining. The sanitizers see any held object left over.
TEST_F(DelayerTest, AMarkedHeldObjectDiesWithItsDelayer) {
  auto* probe = new Probe;
  auto* delayer = new Delayer(5, probe);
  AddObject(delayer);
  probe->to_kill = 1;
  Tick();
  EXPECT_FALSE(IsLiveObject(delayer));
  EXPECT_FALSE(IsLiveObject(probe));

  auto* late = new Probe;
  auto* holder = new Delayer(0, late);
  AddObject(holder);
  late->to_kill = 1;
  holder->Update();  // released now, already marked: deleted, never listed
  EXPECT_EQ(holder->object, nullptr);
  EXPECT_FALSE(IsLiveObject(late));
  EXPECT_EQ(holder->to_kill, 1);
}

// A Delayer deleted before its delay ran out deletes the object it still holds: leaving a
// location while a text waits leaves nothing behind.
TEST_F(DelayerTest, ALevelChangeWhileATextWaitsLeavesNothing) {
  Fighter* fighter = Make("hero");
  const float colour[3] = {1.0f, 1.0f, 1.0f};
  SpawnTextEffect(*fighter, "level up", colour, 0.8f, 75);
  auto* delayer = dynamic_cast<Delayer*>(WorldObjectListHead());
  ASSERT_NE(delayer, nullptr);
  GameObject* text = delayer->object;
  ClearWorld(0);
  EXPECT_FALSE(IsLiveObject(delayer));
  EXPECT_FALSE(IsLiveObject(text));
}

// The light lives on a Delayer without an object for its ticks, then goes back to the pool.
TEST_F(DelayerTest, ADelayedLightShinesForItsTicks) {
  const int32_t before = DynamicLightPool::UsedCount();
  const float colour[3] = {1.0f, 0.2f, 0.0f};
  SpawnDelayedLight(colour, {1.0f, 2.0f, 3.0f}, 7.0f, 1);
  ASSERT_EQ(DynamicLightPool::UsedCount(), before + 1);
  const OmniLight* light = nullptr;
  for (int32_t i = 0; i < DynamicLightPool::UsedCount(); ++i)
    if (DynamicLightPool::Used(i)->radius == 7.0f) light = DynamicLightPool::Used(i);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->colour[1], 0.2f);
  EXPECT_EQ(light->worldPosition.z, 3.0f);
  EXPECT_EQ(light->radius, 7.0f);
  Tick();
  EXPECT_EQ(DynamicLightPool::UsedCount(), before + 1);
  Tick();
  EXPECT_EQ(DynamicLightPool::UsedCount(), before);
}

// Saved, the held object follows its Delayer's header and body.
TEST_F(DelayerTest, TheHeldObjectIsSavedRightAfterItsDelayer) {
  const float colour[3] = {0.0f, 1.0f, 0.0f};
  Fighter* fighter = Make("hero");
  auto* text = new TextEffect(*fighter, "waits", colour);
  auto* delayer = new Delayer(40, text);
  Written out = Write([&](DStream& t, DStream& blob) {
    delayer->SaveHeader(t, blob);
    delayer->SaveBody(t, blob);
  });
  const std::string headers = "class: Delayer\r\nid: " + std::to_string(delayer->id) +
                              "\r\nclass: TextEffect\r\nid: " + std::to_string(text->id) + "\r\n";
  EXPECT_EQ(out.text.substr(0, headers.size()), headers);
  const size_t second = out.text.find("id: " + std::to_string(text->id), headers.size());
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(out.text.find("txt=", second), std::string::npos);
  EXPECT_NE(out.text.find("timeout=40"), std::string::npos);
  delete delayer;  // and the text with it
  EXPECT_FALSE(IsLiveObject(text));
}

}  // namespace
