/*
 * Encodes 16-bit frames to Ogg Vorbis through EncodeVorbis; a tone is generated first and takes
 * the same path at OggOf's default quality.
 */
#include "tests/support/ogg_writer.h"

#include "tests/support/wav_writer.h"
#include "tools/vorbis_encoder.h"

std::string OggOf(int channels, int rate, const std::vector<int16_t>& frames, float quality) {
  return EncodeVorbis(channels, rate, frames, quality);
}

std::string OggTone(int channels, int rate, double hertz, double seconds, double amplitude) {
  return OggOf(channels, rate, ToneFrames(channels, rate, hertz, seconds, amplitude));
}
