// WAV samples: the input is the entry "a.wav" of the sound data file. Its chunks are parsed on a
// block of exactly its size, then it is loaded as the sound task loads a sample and, when it
// loads, played through the mixer of a manual device, looping, for a few device buffers.
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_data.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/clip_output.h"
#include "main/sound/sound_clip.h"
#include "main/sound/wav_sample.h"
#include "platform/sound_device.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr int32_t kPulls = 6;
constexpr int32_t kPullFrames = 1024;

std::string TopFolder(const std::string&) { return ""; }

void Play(SoundClip& clip) {
  if (!clip.Loaded() || StartClipOutput(clip, 1.5, 0.3, 1) == 0) return;
  std::vector<int16_t> out(size_t(2) * kPullFrames);
  for (int32_t i = 0; i < kPulls; ++i) {
    PullSoundDevice(out.data(), kPullFrames);
    ServicePlayingClips();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(data, data + size);
  WavSample sample;
  ParseWav(block.data(), block.size(), &sample);
  const std::vector<FuzzFile> files = {
      {"a.wav", std::string(reinterpret_cast<const char*>(data), size)}};
  RunFuzzInput([&] {
    OpenFuzzDataFile(SoundDataFile, files, TopFolder);
    UseManualSoundDevice(kRate);
    OpenClipOutput(nullptr, nullptr);
    SoundClip clip;
    LoadWavSample(clip, "a.wav");
    Play(clip);
    FreeClipOutput(clip);
  });
  return 0;
}
