/*
 * Checks how kernel errors and warnings are recorded. One message takes two forms: a marked and
 * indented one for the log file and a plain one appended to a bounded global buffer, with a
 * separate global error code beside it. Raising throws after recording, so the cases catch the
 * exception and then inspect those globals and the file. They rely on starting with empty text and
 * a zero code.
 */
#include "core/rdzen/log.h"

#include <gtest/gtest.h>

#include <string>

#include "core/rdzen/state_reset.h"
#include "tests/support/capture.h"

namespace {

// Opens the global log on a temporary file and returns what was written to it.
class LogFile {
 public:
  LogFile() : path_(dir_.File("kernel.log")) { GlobalLog.Open(path_.c_str(), 1); }
  std::string Contents() {
    // Flushing first brings text still held in the stream's buffer into the file, which is then
    // read by its path.
    GlobalLog.Flush();
    return ReadWholeFile(path_);
  }

 private:
  // Must stay declared before path_: members are initialised in declaration order, and path_ is
  // built from this directory.
  TempDir dir_;
  std::string path_;
};

template <typename F>
void ExpectRaises(F&& raise) {
  EXPECT_THROW(raise(), Exception);
}

}  // namespace

TEST(RaiseError, NullFormatThrowsAndRecordsNothing) {
  LogFile log;
  ExpectRaises([] { RaiseError(nullptr); });
  EXPECT_EQ(KernelErrorTextLength, 0);
  EXPECT_EQ(log.Contents(), "");
}

TEST(RaiseError, LogFormMarksFirstLineAndIndentsTheRest) {
  struct Case {
    const char* message;
    const char* logged;
    const char* collected;
  } cases[] = {
      {"abc", "*   abc\n", "abc\n"},
      {"a\nb", "*   a\n    b\n", "a\nb\n"},
      {"100%% sure", "*   100% sure\n", "100% sure\n"},
  };
  for (const Case& c : cases) {
    // A fresh log file for each case, together with the cleared buffer, keeps earlier messages out
    // of both comparisons.
    LogFile log;
    ClearErrorText();
    ExpectRaises([&] { RaiseError(c.message); });
    EXPECT_EQ(log.Contents(), c.logged) << c.message;
    EXPECT_STREQ(KernelErrorText, c.collected) << c.message;
  }
}

TEST(RaiseError, LongMessageIsCutAndLogFormStaysBounded) {
  LogFile log;
  std::string longLine(2000, 'x');
  std::string manyLines;
  for (int i = 0; i < 300; ++i)
    manyLines += "ab\n";  // 900 characters: indentation runs out of room
  ExpectRaises([&] { RaiseError("%s", longLine.c_str()); });
  // The 2000 characters are cut to 1022, and the newline that ends each collected message makes
  // 1023.
  EXPECT_EQ(KernelErrorTextLength, 1022 + 1);
  ExpectRaises([&] { RaiseError("%s", manyLines.c_str()); });
  std::string written = log.Contents();
  // Each log form holds at most 1023 characters plus its final newline.
  size_t second = written.find("*   ab");
  ASSERT_NE(second, std::string::npos);
  // The text takes 900 of the 1023 characters, leaving 123 for indentation: 4 for the mark, 29
  // full indents of 4, and 3 over. That is why one line gets three blanks and the lines after it
  // none.
  EXPECT_EQ(written.size() - second, 1024u);
  EXPECT_NE(written.find("\n    ab\n   ab\nab\n"), std::string::npos);  // last fit, partial, none
}

TEST(RaiseError, CollectedTextStopsAt8000Characters) {
  // Filling the buffer to two below its limit leaves room for "ab"; the rest of "abcde" and its
  // newline are dropped, and later messages add nothing.
  AppendErrorText(std::string(7998, 'y').c_str());
  ExpectRaises([] { RaiseError("abcde"); });
  EXPECT_EQ(KernelErrorTextLength, 8000);
  EXPECT_EQ(std::string(KernelErrorText).substr(7998), "ab");
  ExpectRaises([] { RaiseError("more"); });
  EXPECT_EQ(KernelErrorTextLength, 8000);
}

TEST(RaiseError, CodesFollowTheLastNonZeroCode) {
  ExpectRaises([] { RaiseError("plain"); });
  EXPECT_EQ(KernelErrorCode, 0);
  ExpectRaises([] { RaiseErrorCode(4, "damaged"); });
  EXPECT_EQ(KernelErrorCode, 4);
  // Code 0 means that no code is given, so it leaves the 4 from the earlier error in place.
  ExpectRaises([] { RaiseErrorCode(0, "no code"); });
  EXPECT_EQ(KernelErrorCode, 4);
}

TEST(RaiseAssert, LongAndShortTexts) {
  ExpectRaises([] { RaiseAssert("n < 64", "core/rdzen", 12); });
  EXPECT_STREQ(KernelErrorText, "Assertion failed!\ncore/rdzen(12) : n < 64\n");
  EXPECT_EQ(KernelErrorCode, 1);
  ClearErrorText();
  // Without an expression the text ends after the number in brackets, with no colon, while the
  // code is set to 1 just the same.
  ExpectRaises([] { RaiseAssert(nullptr, "core/rdzen", 7); });
  EXPECT_STREQ(KernelErrorText, "Assertion failed!\ncore/rdzen(7)\n");
  EXPECT_EQ(KernelErrorCode, 1);
}

TEST(KernelWarning, ReturnsAndMarksWithADash) {
  LogFile log;
  KernelWarning("careful %d", 3);
  EXPECT_EQ(log.Contents(), "-   careful 3\n");
  EXPECT_STREQ(KernelErrorText, "careful 3\n");
}

TEST(Log, InactiveOrFilelessLogDropsWrites) {
  Log log;
  log.Printf("dropped");
  // Opening without a name makes the log active but gives it no file, so a write must test for the
  // file as well as the flag.
  log.Open(nullptr, 1);
  EXPECT_EQ(log.active, 1);
  log.Printf("still dropped");
  TempDir dir;
  std::string path = dir.File("a.log");
  log.Open(path.c_str(), 0);
  EXPECT_EQ(log.active, 1);
  log.Printf("line %d", 1);
  // Closing comes before the read, so that the line has reached the file. The two dropped texts do
  // not turn up there: they were discarded, not held back.
  log.Close();
  EXPECT_EQ(ReadWholeFile(path), "line 1\n");
  EXPECT_EQ(log.active, 0);
}

// A reset empties the collected text, clears the code and leaves the global log inactive
// without a file, as at the start of the run.
TEST(KernelLogReset, ForgetsTheTextTheCodeAndTheLogFile) {
  LogFile log;
  ExpectRaises([] { RaiseErrorCode(4, "damaged"); });
  // Confirms that a file is really open, as otherwise the null check after the reset would prove
  // nothing.
  ASSERT_NE(GlobalLog.file, nullptr);
  ResetAllSubsystemState();
  EXPECT_EQ(KernelErrorTextLength, 0);
  EXPECT_STREQ(KernelErrorText, "");
  EXPECT_EQ(KernelErrorCode, 0);
  EXPECT_EQ(GlobalLog.file, nullptr);
  EXPECT_EQ(GlobalLog.active, 0);
  EXPECT_EQ(GlobalLog.enabled, 0);
}
