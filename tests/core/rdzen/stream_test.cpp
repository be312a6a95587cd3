/*
 * Exercises DStream over files, memory blocks and the full device, checking bytes, position, size,
 * error code and the shared kernel error text. A test opens a stream with a one-letter mode or
 * over memory, moves data, and compares the result with a generated pattern or a string kept
 * alongside. With reporting off an error only sets kodw, which then blocks later transfers; with
 * it on the same error also raises an Exception and fills the kernel text. File transfers pass
 * through a 16,384-byte buffer, so many lengths sit just around that number, and written bytes are
 * compared on disk only after a close, a reopening or the destructor has flushed them.
 */
#include "core/rdzen/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "tests/support/capture.h"

namespace {

// Runs each test in a fresh temporary directory: the file layer folds paths to lower case,
// so tests use short relative names.
class StreamTest : public InTempDirTest {
 protected:
  // The base class goes first so the test is already in its temporary directory. The error text is
  // global and would otherwise carry over from an earlier test.
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
  }

  // The temporary ofstream is destroyed at the end of the statement, so the bytes are on disk when
  // this returns.
  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Bytes whose value follows their offset, so a misplaced block shows.
  static std::string Pattern(size_t length) {
    // Multiplying by 7 alone would repeat every 256 bytes. The i / 251 term breaks that: offset 0
    // gives 0 and offset 256 gives 1, and bytes one buffer (16,384) apart differ by 65 or 66, so a
    // block read from the wrong buffer load cannot match.
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
  }
};

// Built from the recorded length rather than the terminator, so a length that disagrees with the
// text shows up as a mismatch.
std::string Collected() { return std::string(KernelErrorText, size_t(KernelErrorTextLength)); }

// Each way of provoking an error, run once with reporting off and once with it on.
struct ErrorCase {
  // Only labels a failing case in the test output.
  const char* what;
  int32_t code;
  const char* text;
  // A plain function pointer, so the lambdas below cannot capture and must reach their data at
  // namespace scope.
  void (*provoke)(DStream& s, int32_t report);
};

// Memory streams read this block in place, as the direct pointer test shows, so it has to outlive
// each stream opened on it.
const uint8_t kBlock[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// Codes 23 and 24 each cover several causes, so the text is what tells those cases apart. Both
// tests run the whole table in the same directory, which is why each case makes the files it needs
// afresh.
const ErrorCase kErrorCases[] = {
    {"closed after failed open", 20, "proba korzystania z zamknietego strumienia",
     [](DStream& s, int32_t report) {
       // The open runs with reporting off even in the raising pass. Otherwise it would raise code
       // 25 itself and the read, which is to give code 20, would never run.
       s.Open("missing.bin", 'r', 0);
       s.report = report;
       uint8_t b[4];
       s.Read(b, 4);
     }},
    {"read past the end", 21, "odczyt poza strumieniem",
     [](DStream& s, int32_t report) {
       // The destination has room for all 9 bytes because a refused read still zero-fills the full
       // length asked for.
       s.OpenMemory(kBlock, 8, report);
       uint8_t b[9];
       s.Read(b, 9);
     }},
    {"write past the end", 22, "zapis poza strumieniem",
     [](DStream& s, int32_t report) {
       s.Open("new.bin", 'c', report);
       // The new file is empty, so position 1 lies past its end. Position 0 would be a valid
       // append.
       s.Seek(1);
       s.Write("x", 1);
     }},
    {"read in mode w", 23, "proba odczytu ze strumienia otwartego w trybie 'w'",
     [](DStream& s, int32_t report) {
       s.Open("new.bin", 'c', report);
       uint8_t b[1];
       s.Read(b, 1);
     }},
    {"file shorter than its size", 23, "wystapil blad podczas odczytu danych",
     [](DStream& s, int32_t report) {
       // Rewritten to 100 bytes on each run, since the previous run left the file cut to 10.
       std::ofstream("short.bin", std::ios::binary) << std::string(100, 'a');
       s.Open("short.bin", 'r', report);
       // The stream took its size, 100, at opening. The read of 50 therefore passes the range
       // check and fails only when the file delivers 10 bytes.
       std::filesystem::resize_file("short.bin", 10);
       uint8_t b[50];
       s.Read(b, 50);
     }},
    {"write in mode r", 24, "proba zapisu do strumienia otwartego w trybie 'r'",
     [](DStream& s, int32_t report) {
       s.OpenMemory(kBlock, 8, report);
       s.Write("x", 1);
     }},
    {"short write", 24, "wystapil blad podczas zapisu danych",
     [](DStream& s, int32_t report) {
       // Writes to /dev/full fail with no space left. The 20,000 bytes exceed the 16,384-byte
       // buffer, so the failure comes inside Write; a short piece would wait in the buffer until
       // the close.
       s.Open("/dev/full", 'w', report);
       std::vector<uint8_t> big(20000, 1);
       s.Write(big.data(), int32_t(big.size()));
     }},
    {"resize failed", 24, "wystapil blad podczas zmiany rozmiaru pliku",
     [](DStream& s, int32_t report) {
       // The device opens for writing but cannot be resized, so Truncate is the call that fails.
       s.Open("/dev/full", 'w', report);
       s.Truncate();
     }},
    {"open failed", 25, "brak dostepu do pliku \"missing.bin\"",
     [](DStream& s, int32_t report) { s.Open("missing.bin", 'r', report); }},
};

}  // namespace

TEST_F(StreamTest, ConstructorsMakeClosedStreams) {
  DStream unnamed;
  EXPECT_STREQ(unnamed.name, "");
  EXPECT_EQ(unnamed.report, 1);
  EXPECT_EQ(unnamed.kodw, kStreamClosed);
  EXPECT_EQ(unnamed.fd, -1);
  EXPECT_EQ(unnamed.buffer, nullptr);
  // The name is cut to its first 23 characters.
  DStream named("a-name-much-longer-than-twenty-three");
  EXPECT_STREQ(named.name, "a-name-much-longer-than");
}

TEST_F(StreamTest, ErrorsWithReportingOffOnlySetTheCode) {
  for (const ErrorCase& c : kErrorCases) {
    ClearErrorText();
    DStream s("t");
    c.provoke(s, 0);
    EXPECT_EQ(s.kodw, c.code) << c.what;
    EXPECT_EQ(KernelErrorTextLength, 0) << c.what;
  }
}

TEST_F(StreamTest, ErrorsWithReportingOnRaiseTheKernelError) {
  for (const ErrorCase& c : kErrorCases) {
    ClearErrorText();
    DStream s("t");
    // Reporting must not replace the code: kodw on the stream and the global KernelErrorCode are
    // both set by the time the exception arrives.
    EXPECT_THROW(c.provoke(s, 1), Exception) << c.what;
    EXPECT_EQ(s.kodw, c.code) << c.what;
    EXPECT_EQ(KernelErrorCode, c.code) << c.what;
    EXPECT_EQ(Collected(), std::string("stream \"t\" : ") + c.text + "\n") << c.what;
  }
}

TEST_F(StreamTest, ErrorWithoutTextShowsTheCode) {
  DStream s("we");
  // With no text given, the message falls back to the number.
  EXPECT_THROW(s.Error(21, nullptr), Exception);
  EXPECT_EQ(Collected(), "stream \"we\" : kodw=21\n");
}

TEST_F(StreamTest, LongNameInOpenFailureIsCut) {
  std::string longName(600, 'n');
  DStream s("t");
  s.Open(longName.c_str(), 'r', 0);
  EXPECT_EQ(s.kodw, kStreamOpenFailed);
  EXPECT_THROW(s.Open(longName.c_str(), 'r', 1), Exception);
  std::string text = std::string("brak dostepu do pliku \"") + longName + "\"";
  // The message body is cut at 407 characters before the newline is added. The fixed words and
  // opening quote take 23 of them, leaving 384 of the 600 name characters and no closing quote.
  EXPECT_EQ(Collected(), "stream \"t\" : " + text.substr(0, 407) + "\n");
}

TEST_F(StreamTest, FailedReadsZeroTheDestinationEvenWhenTheyRaise) {
  // The closed case needs no preparation, because a new stream is closed and has reporting on.
  struct Case {
    const char* what;
    void (*prepare)(DStream& s);
  } cases[] = {
      {"closed", [](DStream& s) {}},
      {"outside",
       [](DStream& s) {
         s.OpenMemory(kBlock, 8, 1);
         // Two bytes are left at position 6 but four are asked for. The read is refused as a
         // whole, so even the two that exist are not delivered.
         s.Seek(6);
       }},
      {"mode w", [](DStream& s) { s.Open("new.bin", 'c', 1); }},
  };
  for (const Case& c : cases) {
    DStream s("t");
    c.prepare(s);
    uint8_t out[4];
    memset(out, 0xAA, sizeof out);
    EXPECT_THROW(s.Read(out, 4), Exception) << c.what;
    for (uint8_t b : out) EXPECT_EQ(b, 0) << c.what;
  }
}

TEST_F(StreamTest, ShortBufferedReadKeepsDeliveredBytesAndZeroesTheRest) {
  WriteFile("data.bin", Pattern(40000));
  DStream s("t");
  s.Open("data.bin", 'r', 1);
  uint8_t first[10];
  s.Read(first, 10);  // fills the read-ahead buffer with 16,384 bytes
  // Cut below what is already buffered. The stream still holds bytes up to 16,384 and still
  // believes in a size of 40,000, so the next read is not refused as out of range.
  std::filesystem::resize_file("data.bin", 16000);
  std::vector<uint8_t> out(17000, 0xAA);
  EXPECT_THROW(s.Read(out.data(), int32_t(out.size())), Exception);
  // The buffer supplies 16384 - 10 = 16,374 bytes, the last 384 of which are no longer in the
  // file. The other 626 of the 17,000 cannot be had and must be zero.
  std::string expected = Pattern(40000).substr(10, 16384 - 10);
  EXPECT_EQ(std::string(out.begin(), out.begin() + long(expected.size())), expected);
  for (size_t i = expected.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  // A failed read leaves the position where it began, although part of the data was delivered.
  EXPECT_EQ(s.Tell(), 10);
}

TEST_F(StreamTest, HugeAndNegativeLengthsAreOutsideTheStream) {
  std::vector<uint8_t> block(16, 7);
  std::vector<uint8_t> out(16, 0xAA);
  // Position plus length would overflow 32 bits in cases such as 10 + INT32_MAX, so a check by
  // plain addition could let them through. The last case shows that a length of zero is still
  // refused when the position, 17, is past the size, 16.
  struct Case {
    int32_t position;
    int32_t length;
  } cases[] = {{10, INT32_MAX}, {1, INT32_MAX - 0}, {0, -1},
               {4, INT32_MIN},  {INT32_MAX, 1},     {-1, 1},
               {17, 0}};
  for (const Case& c : cases) {
    DStream s("t");
    s.OpenMemory(block.data(), 16, 0);
    s.Seek(c.position);
    // Lengths beyond the destination are rejected before anything is touched.
    s.Read(c.length > 16 ? nullptr : out.data(), c.length);
    EXPECT_EQ(s.kodw, kStreamReadOutside) << c.position << " " << c.length;
  }
  DStream w("t");
  w.Open("new.bin", 'c', 0);
  // A negative length counts as outside the stream, not as an empty write.
  w.Write("x", -1);
  EXPECT_EQ(w.kodw, kStreamWriteOutside);
}

TEST_F(StreamTest, NegativeMemorySizeMakesAnEmptyStream) {
  DStream s("t");
  s.OpenMemory(kBlock, -5, 0);
  EXPECT_EQ(s.Size(), 0);
  uint8_t b;
  s.Read(&b, 1);
  EXPECT_EQ(s.kodw, kStreamReadOutside);
}

TEST_F(StreamTest, ReadingExactlyToTheEndSucceedsAndOneMoreFails) {
  DStream s("t");
  s.OpenMemory(kBlock, 8, 0);
  // Position equal to size is a valid state: the read that reaches it succeeds, and only the next
  // byte is refused.
  uint8_t out[8];
  s.Read(out, 8);
  EXPECT_EQ(s.kodw, kStreamOk);
  EXPECT_EQ(memcmp(out, kBlock, 8), 0);
  EXPECT_EQ(s.Tell(), 8);
  uint8_t more = 0xAA;
  s.Read(&more, 1);
  EXPECT_EQ(s.kodw, kStreamReadOutside);
  EXPECT_EQ(more, 0);
  // An earlier unreported error blocks further reads until the stream is closed.
  s.Seek(0);
  s.Read(out, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(s.kodw, kStreamReadOutside);
}

TEST_F(StreamTest, WritingAtTheEndAppendsAndBeyondFails) {
  DStream s("t");
  s.Open("new.bin", 'c', 0);
  s.Write("abc", 3);
  EXPECT_EQ(s.Size(), 3);
  s.Seek(3);
  s.Write("de", 2);
  EXPECT_EQ(s.Size(), 5);
  // The size is 5, so position 7 would leave a gap. The write is refused, and the close still
  // saves the five bytes accepted earlier.
  s.Seek(7);
  s.Write("x", 1);
  EXPECT_EQ(s.kodw, kStreamWriteOutside);
  s.Close();
  EXPECT_EQ(ReadWholeFile("new.bin"), "abcde");
}

TEST_F(StreamTest, TellOnAClosedStreamRecordsTheCode) {
  DStream s("t");
  s.Open("missing.bin", 'r', 0);
  EXPECT_EQ(s.kodw, kStreamOpenFailed);
  // Tell needs an open stream, so it returns 0 and replaces the open failure code with the closed
  // one. Code that wants the reason for a failed open must read kodw first.
  EXPECT_EQ(s.Tell(), 0);
  EXPECT_EQ(s.kodw, kStreamClosed);
  EXPECT_EQ(s.Size(), 0);
  DStream reported("t");
  EXPECT_THROW(reported.Tell(), Exception);
  EXPECT_EQ(KernelErrorCode, kStreamClosed);
}

TEST_F(StreamTest, BufferedReadsAcrossTheBlockBoundary) {
  const std::string data = Pattern(70000);
  WriteFile("data.bin", data);
  // Lengths one below, equal to and one above the 16,384-byte buffer, so reads end just before, on
  // and just after its edge. The single read of 70,000 spans more than four buffers.
  const std::vector<std::vector<int32_t>> sequences = {
      {16383, 1, 16384, 1, 16383},   {1, 16384, 16383, 2},         {16384, 16384, 16385},
      {100, 16283, 1, 16383, 16384}, {16383, 16383, 16383, 16383}, {70000},
  };
  for (const auto& sequence : sequences) {
    DStream s("t");
    s.Open("data.bin", 'r', 1);
    ASSERT_NE(s.buffer, nullptr);
    int32_t at = 0;
    for (int32_t length : sequence) {
      std::string out(size_t(length), '\0');
      s.Read(out.data(), length);
      ASSERT_EQ(out, data.substr(size_t(at), size_t(length))) << at << "+" << length;
      at += length;
      ASSERT_EQ(s.Tell(), at);
    }
  }
}

TEST_F(StreamTest, SeekInsideAndOutsideTheReadBuffer) {
  const std::string data = Pattern(50000);
  WriteFile("data.bin", data);
  DStream s("t");
  s.Open("data.bin", 'r', 1);
  char b[600];
  s.Read(b, 1);  // buffer now holds [0, 16384)
  // The read at 16000 takes 384 bytes up to the buffer edge and 116 beyond it. Then come jumps
  // back and far ahead, a read ending exactly at the file's end (49500 + 500), and a return to the
  // start.
  for (int32_t at : {16000, 5, 30000, 16300, 49500, 0}) {
    s.Seek(at);
    s.Read(b, 500);
    ASSERT_EQ(std::string(b, 500), data.substr(size_t(at), 500)) << at;
  }
}

TEST_F(StreamTest, BufferedWritesAcrossTheBlockBoundary) {
  struct Piece {
    int32_t seek;  // -1: write where the last one ended
    int32_t length;
  };
  // The later sequences go back into data already written. In the last one the piece at 29990
  // overwrites 10 bytes and then extends the file from 30,000 to 30,010.
  const std::vector<std::vector<Piece>> sequences = {
      {{-1, 16383}, {-1, 1}, {-1, 16384}, {-1, 5}},
      {{-1, 1}, {-1, 16384}, {-1, 16383}},
      {{-1, 16384}, {-1, 16384}},
      {{-1, 10000}, {-1, 10000}, {3, 20}, {-1, 16383}, {40, 1}},
      {{-1, 30000}, {100, 16384}, {29990, 20}},
  };
  int n = 0;
  for (const auto& sequence : sequences) {
    std::string name = "out" + std::to_string(n++) + ".bin";
    std::string expected;
    DStream s("t");
    s.Open(name.c_str(), 'c', 1);
    int32_t at = 0;
    for (const Piece& p : sequence) {
      if (p.seek >= 0) {
        at = p.seek;
        s.Seek(at);
      }
      // The bytes are taken from the pattern at the piece's file offset, not from its start, so a
      // piece of length 1 at 16383 holds the pattern's byte 16383 and a misplaced write shows.
      std::string bytes = Pattern(size_t(p.length) + size_t(at)).substr(size_t(at));
      for (char& c : bytes) c = char(c ^ n);
      s.Write(bytes.data(), p.length);
      // The model grows only when a piece ends past the current size; a write inside the file must
      // leave Size unchanged.
      if (expected.size() < size_t(at + p.length)) expected.resize(size_t(at + p.length));
      expected.replace(size_t(at), bytes.size(), bytes);
      at += p.length;
      ASSERT_EQ(s.Tell(), at);
      ASSERT_EQ(s.Size(), int32_t(expected.size()));
    }
    s.Close();
    EXPECT_EQ(ReadWholeFile(name), expected) << name;
  }
}

// Mode 'w' neither creates nor empties a file, while 'c' does both. Either letter case is
// accepted.
TEST_F(StreamTest, ModeWOpensOnlyExistingFilesAndKeepsTheirBytes) {
  DStream s("t");
  s.Open("absent.bin", 'w', 0);
  EXPECT_EQ(s.kodw, kStreamOpenFailed);
  EXPECT_FALSE(std::filesystem::exists("absent.bin"));

  WriteFile("kept.bin", "0123456789");
  s.Open("kept.bin", 'W', 1);
  EXPECT_EQ(s.Size(), 10);
  s.Write("ab", 2);
  s.Close();
  EXPECT_EQ(ReadWholeFile("kept.bin"), "ab23456789");

  s.Open("kept.bin", 'c', 1);
  EXPECT_EQ(s.Size(), 0);
  s.Write("xy", 2);
  s.Close();
  EXPECT_EQ(ReadWholeFile("kept.bin"), "xy");

  // A new file is made like any program's: 0666 less the umask.
  struct Case {
    mode_t umask;
    mode_t bits;
  } cases[] = {{022, 0644}, {077, 0600}, {0, 0666}, {027, 0640}};
  for (const Case& c : cases) {
    // Permission bits are set only when a file is created, so the one from the previous case has
    // to go.
    std::remove("made.bin");
    mode_t previous = umask(c.umask);
    s.Open("made.bin", 'C', 1);
    // The umask belongs to the whole process, so it is put back straight after the open, before
    // any check.
    umask(previous);
    EXPECT_EQ(s.kodw, kStreamOk);
    s.Close();
    struct stat status;
    ASSERT_EQ(stat("made.bin", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, c.bits) << std::oct << c.umask;
  }
}

TEST_F(StreamTest, OpenGoesThroughTheFileLayer) {
  std::filesystem::create_directory("dat");
  WriteFile("dat/file.txt", "hello");
  DStream s("t");
  // Backslashes and capitals must lead to dat/file.txt, which a case-sensitive file system would
  // not find under the name as given.
  s.Open(".\\DAT\\File.TXT", 'r', 1);
  char out[5];
  s.Read(out, 5);
  EXPECT_EQ(std::string(out, 5), "hello");
}

TEST_F(StreamTest, TruncateCutsTheFileAtThePosition) {
  DStream s("t");
  s.Open("cut.bin", 'c', 1);
  s.Write(Pattern(100).data(), 100);
  s.Seek(10);
  // Size and the closed file must both end at 10; none of the other 90 bytes may come back when
  // the stream flushes.
  s.Truncate();
  EXPECT_EQ(s.Size(), 10);
  s.Close();
  EXPECT_EQ(ReadWholeFile("cut.bin"), Pattern(10));
}

TEST_F(StreamTest, DestructorNeverThrowsAndReleasesTheDescriptor) {
  auto openDescriptors = [] {
    // Listing the directory opens a descriptor of its own. It is counted both before and after, so
    // it cancels out.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  auto before = openDescriptors();
  {
    DStream s("wy");
    s.Open("/dev/full", 'w', 1);
    s.Write("pending", 7);  // held in the write-behind buffer; the flush at close fails
  }
  // The inner block has ended, so the destructor has run. It swallowed the exception, yet the
  // failed flush is still recorded in the kernel code and text.
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(KernelErrorCode, kStreamWriteFailed);
  EXPECT_EQ(Collected(), "stream \"wy\" : wystapil blad podczas zapisu danych\n");
}

TEST_F(StreamTest, ExplicitCloseReportsAFailedFlush) {
  DStream s("wy");
  s.Open("/dev/full", 'w', 1);
  s.Write("pending", 7);
  // The first Close raises and leaves the write failure in kodw; it takes a second call to bring
  // the stream to the closed state.
  EXPECT_THROW(s.Close(), Exception);
  EXPECT_EQ(s.kodw, kStreamWriteFailed);
  s.Close();  // the failed stream still closes
  EXPECT_EQ(s.kodw, kStreamClosed);
  EXPECT_EQ(s.fd, -1);
}

TEST_F(StreamTest, CloseKeepsTheBufferForTheNextOpen) {
  WriteFile("a.bin", "abc");
  DStream s("t");
  s.Open("a.bin", 'r', 1);
  uint8_t* buffer = s.buffer;
  ASSERT_NE(buffer, nullptr);
  s.Close();
  // The buffer stays with the stream across Close and is used again by the next Open, so buffer
  // being set does not mean the stream is open.
  EXPECT_EQ(s.buffer, buffer);
  EXPECT_EQ(s.kodw, kStreamClosed);
  EXPECT_EQ(s.report, 1);
  s.Open("a.bin", 'r', 1);
  EXPECT_EQ(s.buffer, buffer);
}

TEST_F(StreamTest, DirectPointerOnlyForReadableBytes) {
  DStream s("t");
  const uint8_t* direct = nullptr;
  s.OpenMemory(kBlock, 8, 1);
  s.Seek(3);
  // Returns how many bytes can be read in place from the current position, here 8 - 3 = 5, without
  // moving it.
  EXPECT_EQ(s.GetDirectPtr(&direct), 5);
  EXPECT_EQ(direct, kBlock + 3);
  s.Seek(8);
  EXPECT_EQ(s.GetDirectPtr(&direct), 0);

  WriteFile("a.bin", Pattern(20000));
  s.Open("a.bin", 'r', 1);
  EXPECT_EQ(s.GetDirectPtr(&direct), 0);  // nothing buffered yet
  uint8_t b[10];
  s.Read(b, 10);
  // Only what is left in the buffer is offered, 16,374 bytes, not the 19,990 left in the file. A
  // caller must be ready to go on with Read.
  EXPECT_EQ(s.GetDirectPtr(&direct), 16384 - 10);
  EXPECT_EQ(direct, s.buffer + 10);
  EXPECT_EQ(s.Tell(), 10);

  s.Open("new.bin", 'c', 1);
  s.Write("abc", 3);
  s.Seek(0);
  // Three bytes lie after the position, but a stream open for writing never offers them for
  // reading.
  EXPECT_EQ(s.GetDirectPtr(&direct), 0);
}

TEST_F(StreamTest, ReadLineTurnsLineEndsIntoNewlines) {
  const std::string text = "abc\r\nunix\nlone\rmiddle\r\n" + std::string(150, 'x') + "\r\n\r\nlast";
  // Both CR LF and a bare LF become one newline, a CR inside a line is kept, and a last line with
  // no end comes back without a newline.
  const std::vector<std::string> expected = {
      "abc\n", "unix\n", "lone\rmiddle\n", std::string(150, 'x') + "\n", "\n", "last"};
  WriteFile("lines.txt", text);
  for (bool fromFile : {false, true}) {
    DStream s("t");
    if (fromFile)
      s.Open("lines.txt", 'r', 1);
    else
      s.OpenMemory(text.data(), int32_t(text.size()), 1);
    char line[300];
    for (const std::string& want : expected) {
      ASSERT_NE(s.ReadLine(line, sizeof line), nullptr);
      EXPECT_EQ(std::string(line), want) << fromFile;
    }
    // At the end the result is null and the line is emptied, so text from the previous call does
    // not linger.
    EXPECT_EQ(s.ReadLine(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "");
  }
}

TEST_F(StreamTest, ReadLineCutsLongLinesAndDropsTheRest) {
  const std::string text = std::string(200, 'a') + "\r\nnext\rz";
  DStream s("t");
  s.OpenMemory(text.data(), int32_t(text.size()), 1);
  char line[16];
  ASSERT_NE(s.ReadLine(line, sizeof line), nullptr);
  // Fifteen characters and the terminator fill the 16 bytes, with no newline to mark the cut. The
  // other 185 letters and the line end are skipped, so the next call starts at "next".
  EXPECT_EQ(std::string(line), std::string(15, 'a'));
  ASSERT_NE(s.ReadLine(line, sizeof line), nullptr);
  EXPECT_EQ(std::string(line), "next\rz");  // no line end: every character stays
  EXPECT_EQ(s.ReadLine(line, 1), nullptr);
  EXPECT_EQ(s.ReadLine(line, 0), nullptr);

  const std::string lone = "abc\r";
  // A CR as the very last byte counts as a line end, unlike one with text after it.
  s.OpenMemory(lone.data(), 4, 1);
  ASSERT_NE(s.ReadLine(line, sizeof line), nullptr);
  EXPECT_EQ(std::string(line), "abc\n");
}

TEST_F(StreamTest, ReadLineStopsOnAFailedStream) {
  DStream s("t");
  s.OpenMemory(kBlock, 8, 0);
  // The bad position must end the call with null and the read error's code.
  s.Seek(-3);
  char line[16];
  EXPECT_EQ(s.ReadLine(line, sizeof line), nullptr);
  EXPECT_EQ(s.kodw, kStreamReadOutside);
}

TEST_F(StreamTest, WriteTextWritesCrLf) {
  DStream s("t");
  s.Open("text.txt", 'c', 1);
  s.WriteText("a\nb");
  // Each newline is expanded by itself, so two in a row give two CR LF pairs.
  s.WriteText("\n\nend\n");
  s.Close();
  EXPECT_EQ(ReadWholeFile("text.txt"), "a\r\nb\r\n\r\nend\r\n");
}

TEST_F(StreamTest, CopyFromMovesEveryByte) {
  const std::string data = Pattern(40000);
  DStream we("we");
  DStream wy("wy");
  we.OpenMemory(data.data(), int32_t(data.size()), 1);
  wy.Open("copy.bin", 'c', 1);
  // 40,000 bytes are more than two full buffers, so the copy cannot be served by one buffer load.
  wy.CopyFrom(we, int32_t(data.size()));
  wy.Close();
  EXPECT_EQ(ReadWholeFile("copy.bin"), data);
}

TEST_F(StreamTest, ClearErrorKeepsClosedStreamsClosed) {
  DStream s("t");
  // Clearing an error must not make a stream without a source look usable, so the closed code
  // survives, whereas an open stream goes back to kStreamOk.
  s.ClearError();
  EXPECT_EQ(s.kodw, kStreamClosed);
  s.OpenMemory(kBlock, 8, 0);
  s.Write("x", 1);
  EXPECT_EQ(s.kodw, kStreamWriteFailed);
  s.ClearError();
  EXPECT_EQ(s.kodw, kStreamOk);
}

TEST_F(StreamTest, StreamsMadeWithNewLiveOnSterta) {
  int32_t before = Sterta::aktlb;
  DStream* s = new DStream("t");
  // Exactly one block more: construction takes no transfer buffer, which appears only when a file
  // is opened.
  EXPECT_EQ(Sterta::aktlb, before + 1);
  EXPECT_GE(Sterta::BlockSize(s), sizeof(DStream));
  delete s;
  EXPECT_EQ(Sterta::aktlb, before);
}

namespace {

// A stream whose buffer request failed: every transfer goes straight to the file.
void DropBuffer(DStream& s) {
  // The buffer is a Sterta block and must go back there. Call this right after Open, before any
  // transfer, or bytes held in the buffer would be lost. The null pointer is what selects the
  // direct path.
  Sterta::Free(s.buffer);
  s.buffer = nullptr;
}

}  // namespace

TEST_F(StreamTest, UnbufferedStreamsMoveTheFileOffsetThemselves) {
  const std::string data = Pattern(1000);
  WriteFile("data.bin", data);
  DStream s("t");
  s.Open("data.bin", 'r', 1);
  DropBuffer(s);
  char out[100];
  s.Seek(900);
  s.Read(out, 100);
  EXPECT_EQ(std::string(out, 100), data.substr(900, 100));
  s.Seek(10);
  s.Read(out, 5);
  EXPECT_EQ(std::string(out, 5), data.substr(10, 5));
  EXPECT_EQ(s.Tell(), 15);
  const uint8_t* direct = nullptr;
  EXPECT_EQ(s.GetDirectPtr(&direct), 0);

  DStream w("t");
  w.Open("new.bin", 'c', 1);
  DropBuffer(w);
  w.Write("hello", 5);
  // Going back and overwriting two bytes must move the real file offset, and the size stays 5.
  w.Seek(1);
  w.Write("EL", 2);
  EXPECT_EQ(w.Size(), 5);
  w.Close();
  EXPECT_EQ(ReadWholeFile("new.bin"), "hELlo");
}

TEST_F(StreamTest, UnbufferedShortReadZeroesAllAndRewinds) {
  WriteFile("data.bin", Pattern(100));
  DStream s("t");
  s.Open("data.bin", 'r', 1);
  DropBuffer(s);
  std::filesystem::resize_file("data.bin", 30);
  s.Seek(20);
  std::vector<uint8_t> out(40, 0xAA);
  EXPECT_THROW(s.Read(out.data(), 40), Exception);
  // Ten bytes were still there, from 20 to 30, but without a buffer a short read zeroes the whole
  // destination, unlike the buffered case, which keeps what it delivered.
  for (uint8_t b : out) ASSERT_EQ(b, 0);
  EXPECT_EQ(s.Tell(), 20);
  EXPECT_EQ(KernelErrorCode, kStreamReadFailed);
}

TEST_F(StreamTest, ReopeningWritesWhatWasPending) {
  DStream s("t");
  s.Open("first.bin", 'c', 1);
  s.Write("abc", 3);
  // Opening over an open stream closes the first file and flushes it, so the pending "abc" is not
  // lost.
  s.Open("second.bin", 'c', 1);
  EXPECT_EQ(ReadWholeFile("first.bin"), "abc");
  s.OpenMemory(kBlock, 8, 1);
  EXPECT_EQ(s.Size(), 8);
  // Switching to memory also gives up the file descriptor.
  EXPECT_EQ(s.fd, -1);
}

TEST_F(StreamTest, LinesAcrossTheBufferEdgeMatchTheMemoryStream) {
  std::string text;
  // Line lengths run through 0 to 129 in scattered order, and every third line ends in a bare LF.
  // The text crosses the buffer edge three times, and lines too long for the 100-byte destination
  // are cut there.
  for (int i = 0; text.size() < 50000; ++i)
    text += std::string(size_t(i * 37 % 130), char('a' + i % 26)) + (i % 3 ? "\r\n" : "\n");
  WriteFile("lines.txt", text);
  DStream file("t");
  DStream memory("t");
  file.Open("lines.txt", 'r', 1);
  memory.OpenMemory(text.data(), int32_t(text.size()), 1);
  char a[100], b[100];
  int lines = 0;
  for (;;) {
    char* fromFile = file.ReadLine(a, sizeof a);
    char* fromMemory = memory.ReadLine(b, sizeof b);
    // Both streams must end at the same call; otherwise one of them lost or invented a line.
    ASSERT_EQ(fromFile == nullptr, fromMemory == nullptr) << lines;
    if (fromFile == nullptr) break;
    ASSERT_STREQ(a, b) << lines;
    ++lines;
  }
  EXPECT_GT(lines, 700);
  EXPECT_EQ(file.Tell(), int32_t(text.size()));
}

TEST_F(StreamTest, TypedFieldsInBothByteOrders) {
  {
    // The inner scope makes the destructor flush the file before it is read back.
    DStream out("wy");
    out.Open("fields.bin", 'c', 1);
    out.WriteLE<uint8_t>(0xA5);
    out.WriteLE<uint16_t>(0x0102);
    out.WriteBE<uint16_t>(0x0102);
    out.WriteLE<int32_t>(-2);
    out.WriteBE<int32_t>(0x01020304);
    out.WriteLE<float>(1.5f);
    out.WriteBE<double>(-0.25);
    out.WriteLE<int64_t>(-3);
  }
  std::string bytes = ReadWholeFile("fields.bin");
  // The length, 33, is passed explicitly because the data contains zero bytes, at which a plain C
  // string would stop. As an example of the order, 1.5f is 0x3FC00000, stored little-endian as 00
  // 00 C0 3F.
  const std::string expected(
      "\xA5"
      "\x02\x01"
      "\x01\x02"
      "\xFE\xFF\xFF\xFF"
      "\x01\x02\x03\x04"
      "\x00\x00\xC0\x3F"
      "\xBF\xD0\x00\x00\x00\x00\x00\x00"
      "\xFD\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
      1 + 2 + 2 + 4 + 4 + 4 + 8 + 8);
  EXPECT_EQ(bytes, expected);
  for (bool fromMemory : {false, true}) {
    DStream in("we");
    if (fromMemory)
      in.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
    else
      in.Open("fields.bin", 'r', 1);
    EXPECT_EQ(in.ReadLE<uint8_t>(), 0xA5);
    EXPECT_EQ(in.ReadLE<uint16_t>(), 0x0102);
    EXPECT_EQ(in.ReadBE<uint16_t>(), 0x0102);
    EXPECT_EQ(in.ReadLE<int32_t>(), -2);
    EXPECT_EQ(in.ReadBE<int32_t>(), 0x01020304);
    EXPECT_EQ(in.ReadLE<float>(), 1.5f);
    EXPECT_EQ(in.ReadBE<double>(), -0.25);
    EXPECT_EQ(in.ReadLE<int64_t>(), -3);
    // Every byte was consumed, so each typed read advanced by exactly the size of its type.
    EXPECT_EQ(in.Tell(), in.Size());
  }
}

// A field that does not fit follows Read: zero-filled, so 0, with the code (or raised).
TEST_F(StreamTest, TypedFieldPastTheEndFollowsTheStreamsErrors) {
  const uint8_t two[2] = {0x11, 0x22};
  DStream quiet("we");
  quiet.OpenMemory(two, 2, 0);
  // Two of the four bytes exist, yet the result is 0 and not a value made from 0x11 and 0x22.
  EXPECT_EQ(quiet.ReadLE<uint32_t>(), 0u);
  EXPECT_EQ(quiet.kodw, kStreamReadOutside);
  EXPECT_EQ(quiet.ReadLE<uint8_t>(), 0);  // an unreported error blocks later reads
  DStream loud("we");
  loud.OpenMemory(two, 2, 1);
  EXPECT_THROW(loud.ReadBE<int32_t>(), Exception);
  EXPECT_EQ(Collected(), "stream \"we\" : odczyt poza strumieniem\n");
  DStream memory("wy");
  memory.OpenMemory(two, 2, 0);
  memory.WriteLE<uint16_t>(7);
  EXPECT_EQ(memory.kodw, kStreamWriteFailed);  // memory streams are read-only
}
