/*
 * Checks WAV reading at two levels. ParseWav gets blocks of memory built from a table of good and
 * damaged files, and its result code is compared along with the format and size of good samples.
 * LoadWavSample then takes entries by name from SoundDataFiles into a SoundClip, which works only
 * while a clip output such as ManualClipOutput exists. The WavLoad fixture owns the clip and frees
 * it after each test.
 */
#include "main/sound/wav_sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "main/sound/clip_output.h"
#include "main/sound/sound_clip.h"
#include "tests/support/raised_error.h"
#include "tests/support/sound_rig.h"
#include "tests/support/wav_writer.h"

namespace {

// Cuts a file short. The sizes used below add up as 12 bytes of RIFF header, 8 of chunk header and
// then the bytes of the body that are kept.
std::string Cut(std::string bytes, size_t size) { return bytes.substr(0, size); }

// A literal with its NUL bytes.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, which is dropped, while the NULs inside stay.
  // "RIFF\4\0\0\0WAV" gives 11 bytes; a conversion from a plain char pointer would stop after 5.
  return std::string(text, N - 1);
}

struct ParseCase {
  const char* what;
  std::string file;
  WavResult result;
  // The format and the size stay 0 in rows for refused files, where they are not compared.
  int32_t format = 0;
  uint32_t dataSize = 0;
};

std::vector<ParseCase> ParseCases() {
  // A good 16-byte fmt body, shared by the rows that damage something else.
  const std::string format16 = WavFormatBody(1, 22050, 16);
  // Sizes are counted in bytes, not frames: these 100 bytes give a dataSize of 100 in mono 8-bit
  // as in stereo 16-bit.
  const std::string samples(100, 'x');
  // A data chunk counts only after the fmt chunk, so the reversed order ends as kNoData. A data
  // size of 100000 is cut to the 100 bytes present. The size 0xFFFFFFF8 plus the 8 header bytes is
  // 0 in 32 bits, so a walk adding them that way would never leave that chunk; the expected answer
  // is kNoFormat, although a good fmt follows.
  return {
      {"mono 8-bit", WavOf(1, 22050, 8, samples), WavResult::kSample, kClipMono8, 100},
      {"mono 16-bit", WavOf(1, 22050, 16, samples), WavResult::kSample, kClipMono16, 100},
      {"stereo 8-bit", WavOf(2, 22050, 8, samples), WavResult::kSample, kClipStereo8, 100},
      {"stereo 16-bit", WavOf(2, 22050, 16, samples), WavResult::kSample, kClipStereo16, 100},
      {"fmt of 18 bytes", WavFile({{"fmt ", WavFormatBody(1, 22050, 16, 2)}, {"data", samples}}),
       WavResult::kSample, kClipMono16, 100},
      {"chunks around the fmt",
       WavFile({{"LIST", "abcdef"}, {"fmt ", format16}, {"fact", "1234"}, {"data", samples}}),
       WavResult::kSample, kClipMono16, 100},
      {"data past the end is cut", WavFile({{"fmt ", format16}, {"data", samples, 100000}}),
       WavResult::kSample, kClipMono16, 100},
      {"data before fmt", WavFile({{"data", samples}, {"fmt ", format16}}), WavResult::kNoData},
      {"no fmt", WavFile({{"data", samples}}), WavResult::kNoFormat},
      {"no data", WavFile({{"fmt ", format16}}), WavResult::kNoData},
      {"11 bytes", Bytes("RIFF\4\0\0\0WAV"), WavResult::kNotRiff},
      {"not RIFF", "RIFX" + WavOf(1, 22050, 16, samples).substr(4), WavResult::kNotRiff},
      {"not WAVE", Bytes("RIFF\4\0\0\0AVI LIST\0\0\0\0"), WavResult::kNotWave},
      {"fmt under 16 bytes", WavFile({{"fmt ", format16.substr(0, 14)}, {"data", samples}}),
       WavResult::kShortFormat},
      {"fmt cut by the end", Cut(WavFile({{"fmt ", format16}}), 12 + 8 + 10),
       WavResult::kShortFormat},
      {"rate 0", WavOf(1, 0, 16, samples), WavResult::kUnsupported},
      {"24 bits", WavOf(1, 22050, 24, samples), WavResult::kUnsupported},
      {"3 channels", WavOf(3, 22050, 16, samples), WavResult::kUnsupported},
      {"0 channels", WavOf(0, 22050, 16, samples), WavResult::kUnsupported},
      {"a chunk size that would wrap",
       WavFile({{"LIST", "", 0xFFFFFFF8}, {"fmt ", format16}, {"data", samples}}),
       WavResult::kNoFormat},
      {"a chunk past the end before fmt", WavFile({{"LIST", "ab", 4000}}), WavResult::kNoFormat},
      {"a chunk header cut", Cut(WavFile({{"LIST", ""}}), 12 + 7), WavResult::kNoFormat},
  };
}

TEST(WavParse, ChunksFormatsAndDamagedFiles) {
  for (const ParseCase& c : ParseCases()) {
    WavSample sample;
    const std::string& bytes = c.file;
    // A block of exactly the file's size, so that ASan sees any read past it.
    std::vector<uint8_t> block(bytes.begin(), bytes.end());
    WavResult result = ParseWav(block.data(), block.size(), &sample);
    EXPECT_EQ(result, c.result) << c.what;
    if (c.result != WavResult::kSample) continue;
    EXPECT_EQ(sample.format, c.format) << c.what;
    EXPECT_EQ(sample.dataSize, c.dataSize) << c.what;
    EXPECT_EQ(sample.rate, 22050) << c.what;
    // The sample points into the block instead of holding a copy, so it must end inside it and is
    // valid only as long as the block lives.
    ASSERT_LE(sample.data + sample.dataSize, block.data() + block.size()) << c.what;
  }
}

TEST(WavParse, EmptyAndNullBlocksAreNotRiff) {
  WavSample sample;
  EXPECT_EQ(ParseWav(nullptr, 0, &sample), WavResult::kNotRiff);
  // A real address with size 0: not even this one byte may be read.
  uint8_t none = 0;
  EXPECT_EQ(ParseWav(&none, 0, &sample), WavResult::kNotRiff);
}

class WavLoad : public ::testing::Test {
 protected:
  // Runs after the test body, when its local output and data files are already destroyed.
  void TearDown() override { FreeClipOutput(clip); }
  SoundClip clip;
};

TEST_F(WavLoad, DurationsFollowTheFormat) {
  struct Case {
    int channels, bits;
    size_t bytes;
    int32_t format;
  };
  const Case cases[] = {{1, 8, 22050, kClipMono8},
                        {2, 16, 88200, kClipStereo16},
                        {1, 16, 44100, kClipMono16},
                        {2, 8, 11025, kClipStereo8}};
  // Silence in both widths: 8-bit WAV samples are unsigned with their middle at 0x80, 16-bit ones
  // are signed around 0.
  SoundDataFiles files({{"mono8.wav", WavOf(1, 22050, 8, std::string(22050, '\x80'))},
                        {"stereo16.wav", WavOf(2, 22050, 16, std::string(88200, '\0'))},
                        {"mono16.wav", WavOf(1, 22050, 16, std::string(44100, '\0'))},
                        {"stereo8.wav", WavOf(2, 22050, 8, std::string(11025, '\x80'))}});
  ManualClipOutput output;
  const char* names[] = {"mono8.wav", "stereo16.wav", "mono16.wav", "stereo8.wav"};
  // Bytes divided by rate, channels and bytes per sample: 88200 / (22050 * 2 * 2) is 1 second,
  // 11025 / (22050 * 2) is 0.25.
  const float durations[] = {1.0f, 1.0f, 1.0f, 0.25f};
  for (int i = 0; i < 4; ++i) {
    LoadWavSample(clip, names[i]);
    ASSERT_TRUE(clip.Loaded()) << names[i];
    EXPECT_EQ(clip.format, cases[i].format) << names[i];
    EXPECT_EQ(clip.bufferLength, int32_t(cases[i].bytes)) << names[i];
    EXPECT_FLOAT_EQ(clip.Duration(), durations[i]) << names[i];
    EXPECT_EQ(clip.requestB, nullptr);
  }
}

TEST_F(WavLoad, SixteenBitSamplesAreInNativeOrder) {
  // WAV stores the low byte first: 01 02 is 0x0201 and FE FF is 0xFFFE, which is -2. The memcpy
  // below reads in the machine's own order, so a big-endian machine needs the bytes swapped on
  // loading.
  const std::string samples("\x01\x02\xFE\xFF", 4);
  SoundDataFiles files({{"two.wav", WavOf(1, 11025, 16, samples)}});
  ManualClipOutput output;
  // The entry is stored as "two.wav"; the lookup must ignore case.
  LoadWavSample(clip, "TWO.WAV");
  ASSERT_TRUE(clip.Loaded());
  int16_t values[2];
  memcpy(values, clip.buffers[0], 4);
  EXPECT_EQ(values[0], 0x0201);
  EXPECT_EQ(values[1], -2);
  EXPECT_EQ(clip.rate, 11025);
}

TEST_F(WavLoad, RefusedFilesLeaveTheClipUnloadedAndSayWhy) {
  struct Case {
    const char* name;
    const char* message;  // on standard error; "" for none
  };
  // A missing entry and data that is not RIFF at all are refused silently. A RIFF file that cannot
  // be used gets a line with its name.
  const Case cases[] = {
      {"missing.wav", ""},
      {"plain.wav", ""},
      {"avi.wav", "ERROR: Problem loading WAV (WAVE) file avi.wav\n"},
      {"deep.wav", "ERROR: Unsupported WAV format in deep.wav (1 channels, 24 bits, 22050 Hz)\n"},
      {"short.wav", "ERROR: Short WAV format chunk in short.wav\n"},
  };
  SoundDataFiles files({{"plain.wav", "plain text, not a RIFF file"},
                        {"avi.wav", Bytes("RIFF\4\0\0\0AVI ")},
                        {"deep.wav", WavOf(1, 22050, 24, "abc")},
                        {"short.wav", WavFile({{"fmt ", "0123456789"}, {"data", "ab"}})}});
  ManualClipOutput output;
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    LoadWavSample(clip, c.name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.name;
    EXPECT_FALSE(clip.Loaded()) << c.name;
    EXPECT_EQ(clip.buffers[0], nullptr) << c.name;
  }
}

TEST_F(WavLoad, ALoadedClipLoadsAnotherWithoutLeaking) {
  // "ab" is only half of a four-byte stereo 16-bit frame, and the clip still has to count as
  // loaded.
  SoundDataFiles files({{"a.wav", WavOf(1, 8000, 8, "abcd")}, {"b.wav", WavOf(2, 8000, 16, "ab")}});
  ManualClipOutput output;
  LoadWavSample(clip, "a.wav");
  ASSERT_TRUE(clip.Loaded());
  // No free in between: the load itself has to let go of the earlier sample.
  LoadWavSample(clip, "b.wav");
  ASSERT_TRUE(clip.Loaded());
  EXPECT_EQ(clip.format, kClipStereo16);
  // A failed load does not bring back or keep the earlier sample.
  LoadWavSample(clip, "missing.wav");
  EXPECT_FALSE(clip.Loaded());
}

TEST_F(WavLoad, WithoutTheDeviceNothingLoads) {
  SoundDataFiles files({{"a.wav", WavOf(1, 8000, 8, "abcd")}});
  // The entry exists; only the output is absent, as no ManualClipOutput is declared.
  LoadWavSample(clip, "a.wav");
  EXPECT_FALSE(clip.Loaded());
  EXPECT_EQ(clip.buffers[0], nullptr);
}

}  // namespace
