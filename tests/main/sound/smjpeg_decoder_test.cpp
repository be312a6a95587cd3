// The SMJPEG decoder on movies built in code: the header and its errors, the data chunks walked
// by stamp, the frame clock on the test clock (late chunks dropped, early frames waited for or
// left for the next call), the sound chunks in the ring, line doubling and repositioning.
#include "main/sound/smjpeg_decoder.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/movie_capture.h"
#include "tests/support/smjpeg_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_clock.h"

namespace {

// Both sizes are multiples of 16, so a picture fills whole JPEG blocks with either full or halved
// chroma.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// The count includes ".", ".." and the descriptor that opendir itself holds. These are the same at
// every call, so a count means something only when compared with another one.
int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// The writer is returned by value with just the header described, and a test adds its own chunks
// before taking the bytes. "NONE" sound is plain PCM, so what a test writes can be compared with
// what it hears.
SmjpegWriter Movie() {
  SmjpegWriter w;
  w.Video(kWidth, kHeight).Sound(22050, 16, 2, "NONE");
  return w;
}

// Interleaved samples of a tone, the channels a little apart.
std::vector<int16_t> Tone(size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    // The integer division gives samples 0 and 1 the same frame, hence the same phase, and the
    // right one lies 300 higher. The peak is 8300, well inside 16 bits.
    const size_t frame = i / 2;
    samples[i] = int16_t(8000 * std::sin(0.05 * double(frame)) + double(i % 2) * 300);
  }
  return samples;
}

// Consecutive values make a lost, repeated or shifted sample visible: Ramp(8, 100) is 100 to 107.
std::vector<int16_t> Ramp(size_t count, int16_t from) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = int16_t(from + int16_t(i));
  return samples;
}

// The member order matters: path_ is built from dir_, and destruction runs backwards, so the
// decoder goes before the directory that holds its movie.
class SmjpegDecoderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    WriteMovieFile(path_, bytes);
    return path_;
  }
  // Each call writes over the same file, so a test can open a row of movies with one decoder and
  // expect the one path in the error texts.
  int Open(const std::string& bytes) { return decoder_.Open(Write(bytes).c_str()); }

  TempDir dir_;
  std::string path_ = dir_.File("Movie.mjpg");
  SmjpegDecoder decoder_;
};

TEST_F(SmjpegDecoderTest, RefusesBadHeadersWithTheirTexts) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    std::string text;  // "%s" stands for the path
  };
  // Some cases cut this movie by byte count. The magic takes the first 8 bytes, so 6 bytes fail as
  // another kind of file, while exactly 8 pass the magic and fail as a short header.
  const std::string valid = Movie().Bytes();
  const Case cases[] = {
      {"another magic", [&] { return std::string("\x00\x0BSMJPEG", 8) + valid.substr(8); },
       "%s is not an SMJPEG animation"},
      {"shorter than the magic", [&] { return valid.substr(0, 6); },
       "%s is not an SMJPEG animation"},
      {"version 1", [] { return SmjpegWriter().Version(1).Bytes(); },
       "Unknown SMJPEG file version (1)"},
      {"no version", [&] { return valid.substr(0, 8); }, "Short read while loading header"},
      {"no HEND", [&] { return valid.substr(0, valid.find("HEND")); },
       "Short read while loading header"},
      {"a header chunk past the end", [&] { return valid.substr(0, 30); },
       "Short read while loading header"},
      {"a video header of 8 bytes",
       [] { return SmjpegWriter().HeaderChunk("_VID", std::string(8, '\0')).Bytes(); },
       "Short read while loading header"},
      {"width 0", [] { return SmjpegWriter().Video(0, 240).Bytes(); },
       "Unusable SMJPEG video size (0x240)"},
      {"width 2049", [] { return SmjpegWriter().Video(2049, 240).Bytes(); },
       "Unusable SMJPEG video size (2049x240)"},
      {"height 65535", [] { return SmjpegWriter().Video(320, 65535).Bytes(); },
       "Unusable SMJPEG video size (320x65535)"},
  };
  // The baseline is taken before the first Open. A refused movie whose file was left open would
  // raise the later count by one.
  const int descriptors = OpenDescriptors();
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.bytes()), -1) << c.what;
    EXPECT_EQ(decoder_.ErrorCode(), -1) << c.what;
    std::string text = c.text;
    // The two wrong-magic texts name the file, so its path replaces the placeholder there; the
    // other texts are compared as written.
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path_);
    EXPECT_EQ(decoder_.ErrorText(), text) << c.what;
    EXPECT_EQ(OpenDescriptors(), descriptors) << c.what << ": the file stays open";
  }
  EXPECT_EQ(decoder_.Open(dir_.File("missing.mjpg").c_str()), -1);
  EXPECT_EQ(std::string(decoder_.ErrorText()),
            "Couldn't open " + dir_.File("missing.mjpg") + ": No such file or directory");
}

// An unknown encoding turns off its own stream and no more. Open still returns 0 and the error
// code stays 0, so the warning can be told from a failure only by the text being set.
TEST_F(SmjpegDecoderTest, WarnsOfUnknownEncodingsAndPlaysWithoutThem) {
  EXPECT_EQ(Open(SmjpegWriter().Video(kWidth, kHeight).Sound(22050, 16, 2, "MP3 ").Bytes()), 0);
  EXPECT_EQ(decoder_.ErrorCode(), 0);
  EXPECT_STREQ(decoder_.ErrorText(), "Warning: Unknown audio encoding (MP3 )\n");
  EXPECT_FALSE(decoder_.HasAudio());
  EXPECT_TRUE(decoder_.HasVideo());

  std::vector<uint8_t> picture = TestCard(kWidth, kHeight, 0);
  EXPECT_EQ(Open(SmjpegWriter()
                     .Video(kWidth, kHeight, 1, "PNG ")
                     .Sound(22050, 16, 2, "APCM")
                     .Picture(0, picture)
                     .Samples(0, Ramp(100, 0))
                     .Bytes()),
            0);
  // The exact match also shows that this Open replaced the audio warning left by the one before.
  EXPECT_STREQ(decoder_.ErrorText(), "Warning: Unknown video encoding (PNG )\n");
  EXPECT_FALSE(decoder_.HasVideo());
  EXPECT_TRUE(decoder_.HasAudio());
  // The picture chunk is skipped and still counts as the frame asked for.
  CapturedFrames shown(decoder_);
  decoder_.Start(0);
  EXPECT_EQ(decoder_.Advance(1, 1), 1);
  EXPECT_TRUE(shown.frames().empty());
}

// The sound header is 13 bytes: 0x5622 is 22050 in big-endian order, 0x10 is 16 bits, then 1
// channel, "NONE" and 5 bytes more. Those 5 must be stepped over by the chunk's length, or "_VID"
// would be looked for in the wrong place.
TEST_F(SmjpegDecoderTest, ReadsTheHeaderFieldsInsideTheirChunks) {
  // An unknown header chunk is skipped, and a longer "_SND" keeps its fields at the front.
  const std::string bytes = SmjpegWriter()
                                .HeaderChunk("_TXT", "made by hand")
                                .HeaderChunk("_SND", std::string("\x56\x22\x10\x01NONEextra", 13))
                                .Video(320, 240, 7)
                                .Bytes();
  ASSERT_EQ(Open(bytes), 0) << decoder_.ErrorText();
  EXPECT_TRUE(decoder_.HasAudio());
  EXPECT_EQ(decoder_.Channels(), 1);
  EXPECT_EQ(decoder_.Width(), 320);
  EXPECT_EQ(decoder_.Height(), 240);
  // A loop that runs until Done would therefore not read anything if Start were left out after
  // Open.
  EXPECT_TRUE(decoder_.Done()) << "done until Start";
}

TEST_F(SmjpegDecoderTest, DecodesPicturesInChunkOrderAndEndsAtDone) {
  SmjpegWriter w = Movie();
  std::vector<std::string> jpegs;
  for (int32_t i = 0; i < 3; ++i) {
    // The encoded bytes are kept so that each shown frame can be compared with a separate decode
    // of the very same data.
    jpegs.push_back(EncodeJpeg(TestCard(kWidth, kHeight, i), kWidth, kHeight));
    w.Frame(uint32_t(i * 100), jpegs.back());
  }
  // This chunk stands between the last picture and "DONE", so the end is found only if an unknown
  // kind is passed over by its length.
  w.Chunk("txtD", 250, "a chunk of another kind");
  ASSERT_EQ(Open(w.Bytes()), 0);
  CapturedFrames shown(decoder_);
  // With Start(0) the stamps do not hold the movie back, which is why no test clock is needed
  // here.
  decoder_.Start(0);
  // The result is 1 when the two frames asked for were reached. The next call finds one frame and
  // then the end, so it returns 0 although it has shown a picture.
  EXPECT_EQ(decoder_.Advance(2, 1), 1);
  EXPECT_EQ(shown.frames().size(), 2u);
  EXPECT_EQ(decoder_.Timestamp(), 100u);
  EXPECT_EQ(decoder_.Advance(2, 1), 0) << "one frame left, then DONE";
  EXPECT_TRUE(decoder_.Done());
  ASSERT_EQ(shown.frames().size(), 3u);
  EXPECT_EQ(decoder_.Advance(1, 1), 0);
  // Playing reads the 4 bytes of "DONE" too, so the position is the file's full size; a seek past
  // the last chunk stops before them.
  EXPECT_EQ(decoder_.Tell(), int64_t(w.Bytes().size()));
  // Each picture is the library's own decode of its chunk, read from memory; and that is the
  // card within JPEG's loss.
  for (size_t i = 0; i < jpegs.size(); ++i)
    EXPECT_EQ(shown.frames()[i], DecodeJpeg(jpegs[i])) << "frame " << i;
  const std::vector<uint8_t> card = TestCard(kWidth, kHeight, 2);
  // Comparing two decodes would not notice a picture that both got wrong, so the last frame is
  // also held against its source: 64 x 48 x 3 = 9216 values, less than 10 levels off on average.
  int64_t total = 0;
  for (size_t i = 0; i < card.size(); ++i)
    total += std::abs(int32_t(shown.frames()[2][i]) - card[i]);
  EXPECT_LT(double(total) / double(card.size()), 10.0);
}

// The frame clock: a chunk more than 90 ms late goes unread, sound as well as pictures; an early
// frame sleeps until 10 ms before its stamp when it is more than 10 ms ahead.
TEST_F(SmjpegDecoderTest, KeepsTheMovieInStepWithTheClock) {
  struct Case {
    const char* what;
    int64_t elapsed;  // when Advance reads the chunk stamped 1000
    bool decoded;
    // The sleeps add up to the time until 990 and are cut into pieces of at most 100 ms. At 700
    // there are 290 ms to wait, so 100, 100 and 90; at 989 a single one is left.
    std::vector<int64_t> sleeps;
  };
  const Case cases[] = {
      {"1091 ms: late", 1091, false, {}},   {"1090 ms: in time", 1090, true, {}},
      {"990 ms: 10 ahead", 990, true, {}},  {"989 ms: 11 ahead", 989, true, {1}},
      {"985 ms: 15 ahead", 985, true, {5}}, {"700 ms: 300 ahead", 700, true, {100, 100, 90}},
  };
  for (const Case& c : cases) {
    TestClock clock;
    SmjpegWriter w = Movie();
    w.Picture(1000, TestCard(kWidth, kHeight, 1));
    ASSERT_EQ(Open(w.Bytes()), 0);
    CapturedFrames shown(decoder_);
    // Start takes the present moment as the movie's time 0, so the clock has to be moved on after
    // it for the elapsed time to count.
    decoder_.Start(1);
    clock.AdvanceMs(c.elapsed);
    decoder_.Advance(1, 1);
    EXPECT_EQ(shown.frames().size(), c.decoded ? 1u : 0u) << c.what;
    EXPECT_EQ(clock.Sleeps(), c.sleeps) << c.what;
  }
}

TEST_F(SmjpegDecoderTest, DropsLateSoundAndKeepsSoundInTime) {
  TestClock clock;
  SmjpegWriter w = Movie();
  // The ramps begin at 1 and at 100, so the samples heard tell which of the two chunks was kept.
  w.Samples(0, Ramp(8, 1)).Samples(1000, Ramp(8, 100)).Picture(1000, TestCard(kWidth, kHeight, 0));
  ASSERT_EQ(Open(w.Bytes()), 0);
  CapturedFrames shown(decoder_);
  decoder_.Start(1);
  clock.AdvanceMs(1000);
  EXPECT_EQ(decoder_.Advance(1, 1), 1);
  EXPECT_EQ(decoder_.RingCount(), 1) << "the chunk stamped 0 was 1000 ms late";
  std::vector<int16_t> heard(8);
  decoder_.ReadAudio(reinterpret_cast<uint8_t*>(heard.data()), 16);
  EXPECT_EQ(heard, Ramp(8, 100));
}

TEST_F(SmjpegDecoderTest, AnEarlyFrameNotWaitedForIsReadAgainNextTime) {
  TestClock clock;
  SmjpegWriter w = Movie();
  w.Picture(0, TestCard(kWidth, kHeight, 0)).Picture(500, TestCard(kWidth, kHeight, 1));
  ASSERT_EQ(Open(w.Bytes()), 0);
  CapturedFrames shown(decoder_);
  decoder_.Start(1);
  // The second argument 0 asks not to wait. The frame stamped 0 is due at once; the one stamped
  // 500 is not, so the next call returns 0 with the position back at the start of its chunk.
  EXPECT_EQ(decoder_.Advance(1, 0), 1);
  const int64_t before = decoder_.Tell();
  EXPECT_EQ(before, int64_t(w.ChunkOffset(1)));
  EXPECT_EQ(decoder_.Advance(1, 0), 0);
  EXPECT_EQ(decoder_.Tell(), before);
  // This separates "not yet" from "at the end", since Advance returns 0 for both.
  EXPECT_FALSE(decoder_.Done());
  clock.AdvanceMs(500);
  EXPECT_EQ(decoder_.Advance(1, 0), 1);
  EXPECT_EQ(shown.frames().size(), 2u);
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(SmjpegDecoderTest, TheWaitHookEndsALongSleep) {
  // A frame stamped an hour ahead (a damaged stamp) is slept for in pieces; the player's hook
  // stops it between two of them and the frame is left unread.
  TestClock clock;
  SmjpegWriter w = Movie();
  w.Picture(3600 * 1000, TestCard(kWidth, kHeight, 0));
  ASSERT_EQ(Open(w.Bytes()), 0);
  CapturedFrames shown(decoder_);
  int calls = 0;
  // The hook is a plain function, so its counter comes through the user pointer. It runs after
  // each piece of sleep and returns true at the third call, where the full wait would take 36,000
  // pieces.
  decoder_.SetWaitHook([](void* user) { return ++*static_cast<int*>(user) == 3; }, &calls);
  decoder_.Start(1);
  EXPECT_EQ(decoder_.Advance(1, 1), 0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(clock.Sleeps(), (std::vector<int64_t>{100, 100, 100}));
  EXPECT_EQ(decoder_.Tell(), int64_t(w.ChunkOffset(0)));
  EXPECT_TRUE(shown.frames().empty());
}

TEST_F(SmjpegDecoderTest, SeeksToTheFirstChunkStampedAtOrAfterTheTarget) {
  SmjpegWriter w = Movie();
  // The two chunks stamped 0 check that a target equal to a repeated stamp lands on the first of
  // them.
  for (uint32_t ms : {0u, 0u, 400u, 500u, 600u}) w.Samples(ms, Ramp(4, 0));
  ASSERT_EQ(Open(w.Bytes()), 0);
  EXPECT_EQ(decoder_.Tell(), int64_t(w.DataOffset())) << "Open rewinds to the first chunk";
  struct Case {
    int32_t target;
    size_t chunk;
  };
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{400, 2}, Case{450, 3}, Case{600, 4}}) {
    EXPECT_EQ(decoder_.SeekTime(c.target), 0);
    EXPECT_EQ(decoder_.Tell(), int64_t(w.ChunkOffset(c.chunk))) << "target " << c.target;
    // A seek by time leaves the decoder stopped, and Start has to be called before it reads on.
    EXPECT_TRUE(decoder_.Done());
  }
  // Past every chunk the reader stops at "DONE", left unread.
  EXPECT_EQ(decoder_.SeekTime(601), 0);
  // "DONE" is 4 bytes long.
  EXPECT_EQ(decoder_.Tell(), int64_t(w.Bytes().size() - 4));
  EXPECT_EQ(decoder_.Rewind(), 0);
  EXPECT_EQ(decoder_.Tell(), int64_t(w.DataOffset()));
  // SeekOffset moves to a byte and starts reading again, the ring untouched.
  decoder_.Start(0);
  // The movie has no pictures, so asking for one frame runs through all five sound chunks to the
  // end.
  decoder_.Advance(1, 1);
  EXPECT_EQ(decoder_.RingCount(), 5);
  decoder_.SeekOffset(int64_t(w.ChunkOffset(4)));
  EXPECT_FALSE(decoder_.Done());
  EXPECT_EQ(decoder_.RingCount(), 5);
}

TEST_F(SmjpegDecoderTest, StoresPcmUnchangedAndCutsItAtOneSlot) {
  SmjpegWriter w = Movie();
  // The second chunk is 6000 bytes but a slot holds 4096, so 2048 of its 3000 samples are kept and
  // 952 are lost. PCM is cut, unlike "APCM", which goes on into further slots.
  w.Samples(0, Ramp(6, 7)).Samples(0, Ramp(3000, 0));
  ASSERT_EQ(Open(w.Bytes()), 0);
  decoder_.Start(0);
  decoder_.Advance(1, 1);
  ASSERT_EQ(decoder_.RingCount(), 2);
  // The buffer is 10 samples longer than the stored sound and filled with -1, a value in neither
  // ramp, so any write past the sound would show.
  std::vector<int16_t> heard(6 + 2048 + 10, -1);
  decoder_.ReadAudio(reinterpret_cast<uint8_t*>(heard.data()), int32_t(heard.size() * 2));
  std::vector<int16_t> expected = Ramp(6, 7);
  const std::vector<int16_t> second = Ramp(2048, 0);
  expected.insert(expected.end(), second.begin(), second.end());
  expected.resize(heard.size(), -1);
  EXPECT_EQ(heard, expected) << "4096 bytes of the second chunk kept, the buffer's rest untouched";
}

TEST_F(SmjpegDecoderTest, AStereoApcmChunkOf108BytesGives400BytesOfSamples) {
  SmjpegWriter w;
  w.Sound(22050, 16, 2, "APCM");
  const std::vector<int16_t> tone = Tone(200);
  w.Samples(0, tone);
  ASSERT_EQ(Open(w.Bytes()), 0);
  decoder_.Start(0);
  decoder_.Advance(1, 1);
  ASSERT_EQ(decoder_.RingCount(), 1);
  std::vector<int16_t> heard(200);
  decoder_.ReadAudio(reinterpret_cast<uint8_t*>(heard.data()), 400);
  // The same as decoding the chunk's codes straight, left and right alternating.
  AdpcmState encoder[2], states[2];
  std::vector<int16_t> expected(200);
  const std::string data = ApcmChunkData(tone, 2, encoder);
  // Two samples share a byte, so 200 samples take 100 bytes, and each of the two channels puts 4
  // bytes of state in front. The decode below starts after those 8.
  ASSERT_EQ(data.size(), 108u);
  AdpcmDecode(reinterpret_cast<const uint8_t*>(data.data()) + 8, expected.data(), 200, 2, states);
  EXPECT_EQ(heard, expected);
}

TEST_F(SmjpegDecoderTest, SpreadsALongApcmChunkOverSlots) {
  // 3000 code bytes of stereo make 6000 samples: two full slots and one of 3808 bytes, the
  // channels' states carried across them.
  SmjpegWriter w;
  w.Sound(22050, 16, 2, "APCM");
  const std::vector<int16_t> tone = Tone(6000);
  // The 4-sample chunk at the end gets a slot of its own instead of filling up the 3808-byte one,
  // which makes four.
  w.Samples(0, tone).Samples(0, Tone(4));
  ASSERT_EQ(Open(w.Bytes()), 0);
  decoder_.Start(0);
  decoder_.Advance(1, 1);
  ASSERT_EQ(decoder_.RingCount(), 4);
  std::vector<int16_t> heard(6004);
  decoder_.ReadAudio(reinterpret_cast<uint8_t*>(heard.data()), int32_t(heard.size() * 2));
  AdpcmState encoder[2], states[2];
  std::vector<int16_t> expected(6000);
  const std::string data = ApcmChunkData(tone, 2, encoder);
  AdpcmDecode(reinterpret_cast<const uint8_t*>(data.data()) + 8, expected.data(), 6000, 2, states);
  // The short chunk's 4 samples were read only to empty the ring; the comparison covers the long
  // one.
  heard.resize(6000);
  EXPECT_EQ(heard, expected);
}

TEST_F(SmjpegDecoderTest, AMovieWithoutSoundLeavesTheBufferAlone) {
  SmjpegWriter w;
  w.Video(kWidth, kHeight).Picture(0, TestCard(kWidth, kHeight, 0));
  ASSERT_EQ(Open(w.Bytes()), 0);
  CapturedFrames shown(decoder_);
  decoder_.Start(0);
  EXPECT_EQ(decoder_.Advance(1, 1), 1);
  // The filler is not silence, so the test would notice zeros being written. A caller that wants
  // silence from such a movie has to clear its buffer itself.
  std::vector<uint8_t> buffer(64, 0x5A);
  decoder_.ReadAudio(buffer.data(), 64);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0x5A));
}

// Distinct greys reveal the copying order: doubling in place from the top would put row 0 over row
// 1 before row 1 had been read.
TEST_F(SmjpegDecoderTest, LineDoublingFillsTwiceTheRowsFromTheLastUp) {
  // Rows of distinct grey levels: after doubling rows 2i and 2i + 1 both hold row i.
  std::vector<uint8_t> stripes(size_t(kWidth) * kHeight * 3);
  // The brightest row is 47 x 5 = 235, which still fits a byte.
  for (int32_t y = 0; y < kHeight; ++y)
    memset(&stripes[size_t(y) * kWidth * 3], y * 5, size_t(kWidth) * 3);
  SmjpegWriter w;
  w.Video(kWidth, kHeight).Picture(0, stripes, 100);
  ASSERT_EQ(Open(w.Bytes()), 0);
  CapturedFrames plain(decoder_);
  decoder_.Start(0);
  decoder_.Advance(1, 1);
  ASSERT_EQ(plain.frames().size(), 1u);
  // The plain decode is the reference, not the stripes, so JPEG loss plays no part. It is copied
  // before a second capture is set up on the same decoder.
  const std::vector<uint8_t> single = plain.frames()[0];

  ASSERT_EQ(decoder_.Rewind(), 0);
  CapturedFrames doubled(decoder_, true);
  decoder_.SetLineDoubling(1);
  decoder_.Start(0);
  decoder_.Advance(1, 1);
  ASSERT_EQ(doubled.frames().size(), 1u);
  const size_t row = size_t(kWidth) * 3;
  // Row 5 of the plain picture, for example, must appear as rows 10 and 11.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t copy = 0; copy < 2; ++copy)
      EXPECT_EQ(0, memcmp(&doubled.frames()[0][(2 * y + copy) * row], &single[y * row], row))
          << "row " << 2 * y + copy;
}

}  // namespace
