// The sound's game objects: the looping ambient sound and the delayed sound, and the game's sound
// seam that makes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/object_save.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/looping_sound.h"
#include "main/sound/objects/snd_delayed.h"
#include "main/sound/objects/sound.h"
#include "main/sound/sound_channel.h"
#include "main/sound/sound_task.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/sound_rig.h"
#include "tests/support/wav_writer.h"

namespace {

// A loud click at the start of each 0.1 s pass.
std::string Click() {
  // Two bytes for each 16-bit mono frame, all silent at first.
  std::string samples(size_t(0.1 * kManualRate) * 2, '\0');
  // Only the high byte of each little-endian sample is set, giving 0x6000 or 24576. That is far
  // above the threshold of 10000 used to find the clicks.
  for (int i = 0; i < 40; ++i) samples[2 * i + 1] = char(0x60);
  return WavOf(1, kManualRate, 16, samples);
}

class SoundObjects : public GameObjectTest {
 protected:
  // One logic tick: the object's update, the table's, then a tick of sound.
  PlayedSound Tick(ManualSoundTask& task, GameObject& object) {
    // The object goes first so that it can renew its channel before the table's update counts
    // against it.
    object.Update();
    UpdateSounds();
    return task.Pull(kManualRate / 30);
  }
  const SoundChannel* ChannelOf(const void* owner) {
    // A channel counts as the owner's only while it holds a clip; null means that the owner has no
    // sound in the table.
    for (int32_t i = 0; i < kSoundTableChannels; ++i)
      if (TableChannel(i).clip != nullptr && TableChannel(i).owner == owner)
        return &TableChannel(i);
    return nullptr;
  }
};

TEST_F(SoundObjects, TheFactorysLoopingSoundIsUnnamedSilentAndOff) {
  LoopingSound sound(nullptr);
  EXPECT_STREQ(sound.GetName(), "unnamed");
  EXPECT_STREQ(sound.GetClassName(), "LoopingSound");
  EXPECT_EQ(sound.GetTypeCode(), kTypeLoopingSound);
  EXPECT_EQ(sound.IsEnabled(), 0);
  // Updating a sound that is off must take no channel.
  sound.Update();
  EXPECT_EQ(ChannelOf(&sound), nullptr);
}

TEST_F(SoundObjects, AnAmbientSoundLoopsWhileOnAndFallsSilentWithinThreeTicksWhenOff) {
  SoundDataFiles files({{"fountain.wav", Click()}});
  ManualSoundTask task;
  // Made through the seam, the sound is already on, unlike the one built from a null pointer
  // above.
  GameObject* made = Sound().NewLoopingSound("fountain", "fountain", ZeroVec3);
  ASSERT_NE(made, nullptr);
  auto& ambient = static_cast<LoopingSound&>(*made);
  EXPECT_STREQ(ambient.GetName(), "fountain");
  EXPECT_EQ(ambient.IsEnabled(), 1);
  PlayedSound played = Tick(task, ambient);
  // Twelve ticks of a thirtieth of a second make 0.4 s, which is four passes of 0.1 s. Each click
  // must begin on the exact frame of its pass, so a loop may neither lose nor add a frame.
  for (int i = 0; i < 11; ++i) played.Append(Tick(task, ambient));
  for (int pass = 0; pass < 4; ++pass)
    EXPECT_EQ(FindOnset(played, pass * played.FramesOf(0.1), 10000), pass * played.FramesOf(0.1));
  // A level change in progress stops the refresh: the channel's three updates end the sound.
  LevelChangeActive = 1;
  for (int i = 0; i < 3; ++i) Tick(task, ambient);
  task.Settle();
  EXPECT_EQ(FindOnset(task.PullSeconds(0.2), 0), -1);
  LevelChangeActive = 0;
  const PlayedSound restarted = Tick(task, ambient);
  ASSERT_NE(ChannelOf(&ambient), nullptr);
  EXPECT_EQ(FindOnset(restarted, 0, 10000), 0);  // from its beginning again
  // Switched off, it is silent at once; its destructor stops whatever it still has.
  ambient.Disable();
  EXPECT_EQ(ChannelOf(&ambient), nullptr);
  ambient.Enable();
  ambient.Update();
  EXPECT_NE(ChannelOf(&ambient), nullptr);
  delete made;
  EXPECT_EQ(SoundPlayingCount, 0);
}

TEST_F(SoundObjects, NamesAreCutToTheirFields) {
  // Longer than each of the fields, so every copy has to be cut and still leave room for the
  // terminating zero.
  const std::string longName(300, 'n');
  LoopingSound sound(longName.c_str(), longName.c_str(), ZeroVec3);
  EXPECT_EQ(strlen(sound.GetName()), sizeof sound.name - 1);
  EXPECT_EQ(strlen(sound.soundName), sizeof sound.soundName - 1);
  SndDelayed delayed(longName.c_str(), ZeroVec3, 1.0f, 1);
  EXPECT_EQ(strlen(delayed.soundName), sizeof delayed.soundName - 1);
}

TEST_F(SoundObjects, ADelayedSoundPlaysOnItsNthUpdateAndGoes) {
  struct Case {
    int32_t delay, playsOn;
  };
  // A delay of 3 plays on the third update. 0 and -5 act like 1, so a delay that is not positive
  // still needs one update.
  for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-5, 1}}) {
    EXPECT_EQ(Sound().PlaySoundDelayed("bell", c.delay, {1, 2, 3}, 1.0f), 1);
    GameObject* head = WorldObjectListHead();
    ASSERT_NE(head, nullptr);
    auto* delayed = dynamic_cast<SndDelayed*>(head);
    ASSERT_NE(delayed, nullptr) << "linked at the head of the world list";
    EXPECT_EQ(delayed->initialised, 0);
    // The delayed sound has no type code or class name of its own and reports those of a plain
    // object.
    EXPECT_EQ(delayed->GetTypeCode(), kTypeGameObject);
    EXPECT_STREQ(delayed->GetClassName(), "GameObject");
    for (int32_t update = 1; update <= c.playsOn; ++update) {
      // Checked before each update, so a sound that starts too early fails on the update where it
      // happens.
      EXPECT_EQ(TableChannel(0).clip, nullptr) << c.delay << " " << update;
      delayed->Update();
    }
    // Playing only marks the object. It stays in the world list until DeleteKilledObjects takes it
    // out, which leaves the list empty for the next case.
    EXPECT_EQ(delayed->to_kill, 1) << c.delay;
    EXPECT_NE(TableChannel(0).clip, nullptr) << c.delay;
    UpdateSounds();  // sound is off here: the next update frees the channel
    DeleteKilledObjects();
    EXPECT_EQ(WorldObjectListHead(), nullptr);
  }
  // The first recorded call belongs to the first case, with its delay of 3.
  EXPECT_EQ(StandInCalls().front(), "PlaySoundDelayed(bell 3)");
}

TEST_F(SoundObjects, ADelayedSoundIsLeftOutOfSaves) {
  auto* plain = new GameObject(nullptr);
  auto* delayed = new SndDelayed("bell", ZeroVec3, 1.0f, 50);
  // The two are linked by hand, so the list to be written is exactly these objects.
  plain->next = delayed;
  delayed->prev = plain;
  Written both = Write([&](DStream& text, DStream& blob) { WriteObjectList(plain, text, blob); });
  // Unlinked, the plain object is written alone. Equal text and blob show that the delayed sound
  // left no trace in either, not even a count.
  plain->next = nullptr;
  Written alone = Write([&](DStream& text, DStream& blob) { WriteObjectList(plain, text, blob); });
  EXPECT_EQ(both.text, alone.text);
  EXPECT_EQ(both.blob, alone.blob);
  delete delayed;
  delete plain;
}

TEST_F(SoundObjects, TheSeamAnswersTheActiveMusicSlot) {
  TheMusicPlayer.activeSlot = 3;
  EXPECT_EQ(Sound().ActiveMusicSlot(TheMusicPlayer), 3);
  EXPECT_EQ(Sound().SoundsPlaying(), 0);
  // The test supplies no sound data, yet the started sound is counted until everything is stopped.
  Sound().StartSound("anything", ZeroVec3, 1.0f);
  EXPECT_EQ(Sound().SoundsPlaying(), 1);
  Sound().StopAllSounds();
  EXPECT_EQ(Sound().SoundsPlaying(), 0);
}

}  // namespace
