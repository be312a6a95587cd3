/*
 * Brings up the real sound code over a manual device and undoes it in the destructors. Output is
 * pulled in device-sized pieces with a service pass after each, so the code under test can refill
 * between them. One rig has the sound task do that pass and waits for it; the other runs it on the
 * calling thread. The device setting and the data files are globals, so two rigs must not overlap.
 */
#include "tests/support/sound_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/clip_output.h"
#include "main/sound/music_player.h"
#include "main/sound/sound_task.h"
#include "platform/sound_device.h"

namespace {

constexpr int32_t kDeviceBufferFrames = 1024;
constexpr auto kSettleLimit = std::chrono::seconds(20);

// ASSERT_EQ returns from the enclosing function and needs it to be void, which a constructor is
// not. A failure ends this helper alone; the constructor carries on.
void OpenFixture(DataFile& file, const std::string& path,
                 std::vector<DataFileFixtureEntry> entries) {
  WriteFixtureFile(path, DataFileImage(std::move(entries)));
  ASSERT_EQ(file.Open(path.c_str(), "", 0), 1) << path;
}

}  // namespace

SoundDataFiles::SoundDataFiles(std::vector<DataFileFixtureEntry> sounds,
                               std::vector<DataFileFixtureEntry> voices) {
  OpenFixture(SoundDataFile, dir_.File("sound.dat"), std::move(sounds));
  OpenFixture(VoiceDataFile, dir_.File("voice.dat"), std::move(voices));
}

// The files are closed here, before the dir_ member is destroyed and removes the directory holding
// them.
SoundDataFiles::~SoundDataFiles() {
  SoundDataFile.Close();
  VoiceDataFile.Close();
}

ManualSoundTask::ManualSoundTask(int32_t rate) : rate_(rate) {
  // The manual device is chosen before the task starts; the destructor stops the task before it
  // gives the device up.
  UseManualSoundDevice(rate);
  started_ = StartSoundTask();
}

ManualSoundTask::~ManualSoundTask() {
  TheMusicPlayer.StopAll();
  StopSoundTask();
  UseManualSoundDevice(0);
}

void ManualSoundTask::Settle() {
  if (!started_) return;
  // Read before the wake-up is sent. If 5 passes have begun, the fifth may be half done, so the
  // loop waits until 6 are done: the sixth began after this point.
  const uint64_t begun = SoundServicePassesBegun();
  SoundMessage wake;
  SendSoundCommand(wake);
  const auto limit = std::chrono::steady_clock::now() + kSettleLimit;
  while (SoundServicePassesDone() <= begun) {
    // A stuck task becomes a test failure after the limit instead of a hang.
    if (std::chrono::steady_clock::now() > limit) {
      ADD_FAILURE() << "the sound task ran no service pass";
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

PlayedSound ManualSoundTask::Pull(int32_t frames) {
  PlayedSound sound;
  sound.rate = rate_;
  // 2500 frames are pulled as 1024, 1024 and 452, each followed by a settled pass.
  for (int32_t at = 0; at < frames; at += kDeviceBufferFrames) {
    sound.Append(PullPlayed(std::min(kDeviceBufferFrames, frames - at), rate_));
    Settle();
  }
  return sound;
}

PlayedSound ManualSoundTask::PullSeconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame, as the cast alone would cut the fraction off.
  return Pull(int32_t(seconds * rate_ + 0.5));
}

ManualClipOutput::ManualClipOutput(int32_t rate) : rate_(rate) {
  UseManualSoundDevice(rate);
  EXPECT_EQ(OpenClipOutput(nullptr, nullptr), 0);
}

ManualClipOutput::~ManualClipOutput() {
  CloseClipOutput();
  UseManualSoundDevice(0);
}

PlayedSound ManualClipOutput::Pull(int32_t frames) {
  PlayedSound sound;
  sound.rate = rate_;
  for (int32_t at = 0; at < frames; at += kDeviceBufferFrames) {
    sound.Append(PullPlayed(std::min(kDeviceBufferFrames, frames - at), rate_));
    // Runs on this thread, so the pass is complete on return and needs no waiting.
    ServicePlayingClips();
  }
  return sound;
}

PlayedSound ManualClipOutput::PullSeconds(double seconds) {
  return Pull(int32_t(seconds * rate_ + 0.5));
}
