// Ogg Vorbis streams: the input's first byte chooses a one-shot or a looping play, the rest is
// the stream. It is opened as the sound task opens a track (vorbisfile over our memory
// callbacks) and, when it opens, played through the mixer of a manual device, each buffer the
// device finishes decoded again, for a bounded number of device buffers.
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/sound/clip_output.h"
#include "main/sound/ogg_stream.h"
#include "main/sound/sound_clip.h"
#include "platform/sound_device.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr int32_t kPulls = 24;
constexpr int32_t kPullFrames = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const int32_t loop = int32_t(in.Below(2));
  const std::string_view stream = in.Rest();
  // A block of exactly the stream's size, so that ASan sees any read past it.
  std::vector<uint8_t> block(stream.begin(), stream.end());
  RunFuzzInput([&] {
    UseManualSoundDevice(kRate);
    OpenClipOutput(nullptr, nullptr);
    SoundClip clip;
    OpenOggStream(clip, block.data(), int32_t(block.size()));
    if (clip.Loaded() && StartClipOutput(clip, 1.0, -0.5, loop) == 1) {
      std::vector<int16_t> out(size_t(2) * kPullFrames);
      for (int32_t i = 0; i < kPulls && clip.IsPlaying(); ++i) {
        PullSoundDevice(out.data(), kPullFrames);
        ServicePlayingClips();
      }
    }
    FreeClipOutput(clip);
  });
  return 0;
}
