// The sound subsystem set up for a test: the sound and voice data files of its own entries, and
// the sound task over a manual device whose output the test pulls, so what the game plays is
// heard sample by sample without SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/data_file_writer.h"
#include "tests/support/sound_output.h"
#include "tests/support/temp_dir.h"

constexpr int32_t kManualRate = 44100;

// SoundDataFile and VoiceDataFile opened over files of these entries; closed when destroyed.
class SoundDataFiles {
 public:
  explicit SoundDataFiles(std::vector<DataFileFixtureEntry> sounds,
                          std::vector<DataFileFixtureEntry> voices = {});
  ~SoundDataFiles();
  SoundDataFiles(const SoundDataFiles&) = delete;
  SoundDataFiles& operator=(const SoundDataFiles&) = delete;
  std::string SoundPath() const { return dir_.File("sound.dat"); }

 private:
  TempDir dir_;
};

// The clips' output opened over a manual device with no task: the test thread runs the task's
// handlers itself, and each pull runs a service pass after every device buffer.
class ManualClipOutput {
 public:
  explicit ManualClipOutput(int32_t rate = kManualRate);
  ~ManualClipOutput();
  ManualClipOutput(const ManualClipOutput&) = delete;
  ManualClipOutput& operator=(const ManualClipOutput&) = delete;

  int32_t rate() const { return rate_; }
  PlayedSound Pull(int32_t frames);
  PlayedSound PullSeconds(double seconds);

 private:
  int32_t rate_;
};

// The sound task started over a manual device; the destructor frees the music and the channels
// and stops the task, as the game's shutdown does.
class ManualSoundTask {
 public:
  explicit ManualSoundTask(int32_t rate = kManualRate);
  ~ManualSoundTask();
  ManualSoundTask(const ManualSoundTask&) = delete;
  ManualSoundTask& operator=(const ManualSoundTask&) = delete;

  int started() const { return started_; }
  int32_t rate() const { return rate_; }
  // What the device plays next, a device buffer at a time with a service pass after each, as
  // a real device and the task take turns.
  PlayedSound Pull(int32_t frames);
  PlayedSound PullSeconds(double seconds);
  // Returns after a service pass that began from now on.
  void Settle();

 private:
  int32_t rate_;
  int started_ = 0;
};
