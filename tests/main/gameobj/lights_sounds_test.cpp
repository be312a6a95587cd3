// The dynamic light pool, an object's lights and an object's own sounds.
#include <vector>

#include "main/gameobj/gameobj/dynamic_lights.h"
#include "renderapi/scene_lights.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/sound_double.h"

namespace {

using Lights = GameObjectTest;
using ObjectSounds = GameObjectTest;

// Index of the record in the pool, found through the first allocation after Init.
int32_t RecordIndex(OmniLight* light, OmniLight* record127) {
  return int32_t(light - record127) + 127;
}

}  // namespace

TEST_F(Lights, ThePoolHandsOutRecord127FirstAndAReleasedLightNext) {
  OmniLight* first = DynamicLightPool::Alloc();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->specular, 0.0f);
  std::vector<OmniLight*> taken = {first};
  for (int i = 1; i < kDynamicLights; ++i) taken.push_back(DynamicLightPool::Alloc());
  EXPECT_EQ(RecordIndex(taken[1], first), 126);
  EXPECT_EQ(RecordIndex(taken[127], first), 0);
  EXPECT_EQ(DynamicLightPool::Alloc(), nullptr);  // the 129th
  EXPECT_EQ(DynamicLightPool::UsedCount(), 128);
  DynamicLightPool::Release(taken[40]);
  EXPECT_EQ(DynamicLightPool::Alloc(), taken[40]);
}

TEST_F(Lights, ReleasingALightNotInUseChangesNothing) {
  OmniLight* a = DynamicLightPool::Alloc();
  OmniLight* b = DynamicLightPool::Alloc();
  OmniLight foreign = {};
  for (OmniLight* stray : {static_cast<OmniLight*>(nullptr), &foreign}) {
    DynamicLightPool::Release(stray);
    EXPECT_EQ(DynamicLightPool::UsedCount(), 2);
  }
  DynamicLightPool::Release(a);
  DynamicLightPool::Release(a);  // twice: the second is ignored
  EXPECT_EQ(DynamicLightPool::UsedCount(), 1);
  EXPECT_EQ(DynamicLightPool::Used(0), b);
  // One light is never handed to two holders.
  OmniLight* c = DynamicLightPool::Alloc();
  OmniLight* d = DynamicLightPool::Alloc();
  EXPECT_EQ(c, a);
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
}

TEST_F(Lights, AnObjectHoldsSixteenAndGivesBackExactlyItsOwn) {
  auto* holder = new GameObject(nullptr);
  GameObject other(nullptr);
  OmniLight* othersLight = other.AddDynamicLight();
  std::vector<OmniLight*> held;
  for (int i = 0; i < kObjectLights; ++i) held.push_back(holder->AddDynamicLight());
  EXPECT_EQ(held.back()->specular, 1.0f);
  EXPECT_EQ(holder->AddDynamicLight(), nullptr);
  EXPECT_EQ(DynamicLightPool::UsedCount(), 17);
  holder->RemoveDynamicLight(othersLight);  // not its own: nothing happens
  EXPECT_EQ(holder->lightCount, 16);
  holder->RemoveDynamicLight(held[3]);
  EXPECT_EQ(holder->lightCount, 15);
  EXPECT_EQ(holder->lights[3], held[15]);
  delete holder;
  EXPECT_EQ(DynamicLightPool::UsedCount(), 1);
  EXPECT_EQ(DynamicLightPool::Used(0), othersLight);
}

TEST_F(Lights, AnObjectGetsNoLightFromAnEmptyPool) {
  std::vector<OmniLight*> all;
  while (OmniLight* light = DynamicLightPool::Alloc()) all.push_back(light);
  GameObject object(nullptr);
  EXPECT_EQ(object.AddDynamicLight(), nullptr);
  EXPECT_EQ(object.lightCount, 0);
}

TEST_F(ObjectSounds, ASoundTooQuietToStartTakesNoRecord) {
  TestSound sound;
  GameObject object(nullptr);
  sound.listenerVolume = 0.1f;
  object.PlaySound("door", 0);
  EXPECT_EQ(object.soundCount, 0);
  EXPECT_EQ(sound.ClipsHeld(), 0);
  sound.listenerVolume = 0.11f;
  object.PlaySound("door", 0);
  EXPECT_EQ(object.soundCount, 1);
}

TEST_F(ObjectSounds, FinishedSoundsLeaveTheUsedRecordsContiguous) {
  TestSound sound;
  sound.clipsPlay = true;
  GameObject object(nullptr);
  for (int i = 0; i < 3; ++i) object.PlaySound("step", 0);
  SoundClip* third = object.sounds[2].clip;
  sound.FinishClip(object.sounds[0]);
  sound.FinishClip(object.sounds[1]);
  object.UpdateSounds();
  EXPECT_EQ(object.soundCount, 1);
  EXPECT_EQ(object.sounds[0].clip, third);
  EXPECT_EQ(object.sounds[1].clip, nullptr);
  EXPECT_EQ(object.sounds[1].finished, 0);  // cleared, not just freed
  EXPECT_EQ(sound.ClipsHeld(), 1);
  // The moved record is advanced in the same call: a finished last sound goes at once.
  sound.FinishClip(object.sounds[0]);
  object.PlaySound("step", 0);
  sound.FinishClip(object.sounds[1]);
  object.UpdateSounds();
  EXPECT_EQ(object.soundCount, 0);
  EXPECT_EQ(sound.ClipsHeld(), 0);
}

TEST_F(ObjectSounds, SixteenAtMostAndDestructionStopsThemAll) {
  TestSound sound;
  sound.clipsPlay = true;
  auto* object = new GameObject(nullptr);
  for (int i = 0; i < 20; ++i) object->PlaySound("hum", 0);
  EXPECT_EQ(object->soundCount, 16);
  EXPECT_EQ(sound.ClipsHeld(), 16);
  delete object;
  EXPECT_EQ(sound.ClipsHeld(), 0);
}

// Without a test's double the game's own sound, a stand-in, behaves as sound off: a started
// sound is dropped by the next update.
TEST_F(ObjectSounds, WithSoundOffASoundLastsOneUpdate) {
  GameObject object(nullptr);
  object.PlaySound("door", 0);
  EXPECT_EQ(object.soundCount, 1);
  object.UpdateSounds();
  EXPECT_EQ(object.soundCount, 0);
}
