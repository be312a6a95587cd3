// SMJPEG movies: the input's first byte chooses the line doubling (bit 0), the rest is the movie
// file. It is opened, every frame decoded as fast as it goes (real time off) into a buffer of
// the header's size (twice the rows when doubling) and the sound read from the ring as the sound
// task reads it: after every frame, and from the decoder's wait when the ring is full. The
// decoder's waits return at once: read on this thread, a ring holding less than the piece asked
// for waits out the sound task's stall limit (two seconds) at every read.
#include <time.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/sound/smjpeg_decoder.h"
#include "platform/timer.h"

namespace {

// More steps than a movie of MAX_LEN bytes has frames.
constexpr int32_t kMaxSteps = 20000;
constexpr int32_t kSoundPiece = 8192;

std::vector<uint8_t> sound(kSoundPiece);

int NoWait(const timespec*, timespec* remaining) {
  if (remaining != nullptr) *remaining = {0, 0};
  return 0;
}

void TakeSound(SmjpegDecoder& decoder) {
  while (decoder.RingCount() > 0) decoder.ReadAudio(sound.data(), kSoundPiece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  const bool doubling = (input.Byte() & 1) != 0;
  const std::string path = WriteFuzzFile("a.mjpg", input.Rest());
  RunFuzzInput([&] {
    // Set inside: the subsystems' reset around each input puts the system's sleep back.
    TimerSetSleep(NoWait);
    auto decoder = std::make_unique<SmjpegDecoder>();
    if (decoder->Open(path.c_str()) != 0) return;
    std::vector<uint8_t> rgb(size_t(decoder->Width()) * size_t(decoder->Height()) * 3 *
                             (doubling ? 2 : 1));
    decoder->SetOutput(rgb.data(), nullptr);
    decoder->SetLineDoubling(doubling ? 1 : 0);
    decoder->SetWaitHook(
        [](void* user) {
          TakeSound(*static_cast<SmjpegDecoder*>(user));
          return false;
        },
        decoder.get());
    decoder->Start(0);
    for (int32_t step = 0; step < kMaxSteps && !decoder->Done(); ++step) {
      decoder->Advance(1, 1);
      TakeSound(*decoder);
    }
    decoder->FinishAudio();
    decoder->Close();
  });
  RemoveFuzzFile("a.mjpg");
  return 0;
}
