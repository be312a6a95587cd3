// Ogg Vorbis files encoded in code with libvorbisenc, for the sound tests, the fuzz seeds and the
// sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The interleaved 16-bit frames encoded at the given quality (-0.1 .. 1.0).
std::string OggOf(int channels, int rate, const std::vector<int16_t>& frames, float quality = 0.4f);
// A sine tone, the same on every channel.
std::string OggTone(int channels, int rate, double hertz, double seconds, double amplitude);
