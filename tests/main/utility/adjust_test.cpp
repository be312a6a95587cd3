/*
 * Exercises tunables, objects that tie a name to a variable and can set it from a matching line in
 * adjust.dat or, when that is absent, the scrambled adjust.kdt. Building the first tunable loads
 * the file into TunableStore, so a test must write its fixture before constructing one. Tunables
 * link themselves into TunableList, take console text through SetFromText, and may write their
 * lines back when destroyed. Format errors are held until ReportDeferredTunableErrors, which is
 * why those cases run in a child process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/byte_order.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/adjust/tunables_scramble.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The tunables file is read from the current folder by the first tunable built; each test
// runs in its own process, so that first construction happens inside the test.
class Tunables : public InTempDirTest {
 protected:
  void WriteDat(const std::string& text) { WriteFixtureFile("adjust.dat", text); }
};

std::string Printed(Adjustable& tunable) {
  char buffer[128];
  tunable.Print(buffer, sizeof buffer);
  return buffer;
}

// Builds one adjust.kdt record: a plain four-byte little-endian length, then that many scrambled
// bytes. For "int a = 1;" the length bytes are 0A 00 00 00. The scrambling works on a copy, so the
// caller's text stays readable.
std::string ScrambledRecord(const std::string& text) {
  std::string record(4, '\0');
  StoreLE32(&record[0], uint32_t(text.size()));
  std::string bytes = text;
  ScrambleTunableRecord(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return record + bytes;
}

// Builds one tunable of the line's kind in a child, then runs the start-up report as main
// does: the error text is printed and the exit code is 1.
ChildResult StartWithLine(const std::string& line, const char* kind) {
  WriteFixtureFile("adjust.dat", line + "\n");
  return RunInChild([kind] {
    // Static, because the tunable made below is never deleted and keeps pointing at its variable
    // after the lambda has returned.
    static int32_t number = 0;
    static float real = 0.0f;
    static uint8_t colour[3] = {};
    if (strcmp(kind, "int") == 0) new IntAdjustable("walkMode", &number);
    if (strcmp(kind, "float") == 0) new FloatAdjustable("walkMode", &real);
    if (strcmp(kind, "rgba") == 0) new RGBAdjustable("walkMode", colour);
    try {
      ReportDeferredTunableErrors();
    } catch (const Exception&) {
      printf("%s", KernelErrorText);
      return 1;
    }
    return 0;
  });
}

}  // namespace

TEST_F(Tunables, LinesSetTheirVariables) {
  WriteDat(
      "int walkMode = 3;\n"
      "int tight=4;\n"
      "int twice = 1;\nint twice = 2;\n"
      "float zoom_speed = fast;\n"
      "float scale   =   2.5;\n"
      "int fps = letters;\n"
      "rgba cftVictory = 255,0,128\n"
      "rgba pair = 1,2\n"
      "int unclaimed = 5;\n"
      "Int shouting = 1;\n");
  // The starting values differ from what the file could give, so an untouched variable can be told
  // from a loaded one: tight stays -1 rather than 4, while fps goes from 9 to 0.
  int32_t walkMode = 0, tight = -1, twice = 0, fps = 9, shouting = -1;
  float zoomSpeed = 5.0f, scale = 0.0f;
  uint8_t victory[3] = {}, pair[3] = {7, 8, 9};
  IntAdjustable a("walkMode", &walkMode), b("tight", &tight), c("twice", &twice), d("fps", &fps),
      e("shouting", &shouting);
  FloatAdjustable f("zoom_speed", &zoomSpeed), g("scale", &scale);
  RGBAdjustable h("cftVictory", victory), i("pair", pair);
  EXPECT_EQ(walkMode, 3);
  EXPECT_EQ(tight, -1);  // the name word runs on to the ";"
  EXPECT_EQ(twice, 1);   // the first line counts
  // A word that isn't a number still counts as a value and is stored as 0; the same happens to
  // zoomSpeed below.
  EXPECT_EQ(fps, 0);
  EXPECT_EQ(shouting, -1);  // keywords match case-sensitively
  EXPECT_FLOAT_EQ(zoomSpeed, 0.0f);
  EXPECT_FLOAT_EQ(scale, 2.5f);
  EXPECT_EQ(victory[0], 255);
  EXPECT_EQ(victory[1], 0);
  EXPECT_EQ(victory[2], 128);
  // Colour bytes are printed as signed: 255 - 256 = -1 and 128 - 256 = -128.
  EXPECT_EQ(Printed(h), "cftVictory = -1,0,-128\n");
  EXPECT_EQ(pair[0], 7);  // two fields: unchanged, no message
  EXPECT_EQ(Printed(a), "walkMode = 3\n");
  EXPECT_EQ(Printed(g), "scale = 2.500000\n");
  // The count covers the lines as read, so the repeated, unclaimed and wrongly cased ones are
  // included.
  EXPECT_EQ(TunableStore.lineCount, 11);
}

TEST_F(Tunables, ListIsNewestFirst) {
  int32_t x = 0, y = 0;
  // Declarators are constructed left to right, which makes second the newest and so the head of
  // the list.
  IntAdjustable first("first", &x), second("second", &y);
  ASSERT_EQ(TunableList, &second);
  EXPECT_EQ(second.older, &first);
  EXPECT_EQ(first.newer, &second);
  EXPECT_EQ(first.older, nullptr);
  EXPECT_EQ(second.newer, nullptr);
}

TEST_F(Tunables, FormatErrorsWaitForMainAndEndItWithTheAssertion) {
  struct Case {
    const char* line;
    const char* kind;
    // The line number expected in the assertion text; it differs by kind because each kind of
    // tunable has its own check for "=".
    int assertionLine;
  } cases[] = {
      {"int walkMode;", "int", 175},       // no space after the name
      {"int walkMode\t= 3;", "int", 175},  // a TAB before "="
      {"float walkMode : 1.0", "float", 228},
      {"rgba walkMode 1,2,3", "rgba", 277},
  };
  for (const Case& c : cases) {
    // A fresh child per case is needed because the file is loaded once per process, at the first
    // construction. This process builds no tunable, so each child starts with nothing loaded.
    ChildResult result = StartWithLine(c.line, c.kind);
    EXPECT_EQ(result.exitCode, 1) << c.line;
    EXPECT_EQ(result.output,
              "Assertion failed:\n\n(*p == '=')\n\nFile 'main/utility/adjust'.\nLine " +
                  std::to_string(c.assertionLine) + "\n\n")
        << c.line;
  }
  ChildResult fine = StartWithLine("int walkMode = 1;", "int");
  EXPECT_EQ(fine.exitCode, 0);
}

TEST_F(Tunables, ConsoleTexts) {
  int32_t number = 1;
  float real = 1.0f;
  uint8_t colour[3] = {1, 2, 3};
  IntAdjustable i("n", &number);
  FloatAdjustable f("r", &real);
  RGBAdjustable c("c", colour);
  char error[16] = "";
  // The prefix picks the base: 0x10 is hexadecimal 16, and 010 is octal 8.
  i.SetFromText("0x10", error);
  EXPECT_EQ(number, 16);
  i.SetFromText("010", error);
  EXPECT_EQ(number, 8);
  // Trailing characters reject the whole text, so number stays 8 instead of becoming 12. Comparing
  // 8 bytes takes in the terminator after the seven characters.
  i.SetFromText("12abc", error);
  EXPECT_EQ(number, 8);
  EXPECT_EQ(memcmp(error, "Error!\n", 8), 0);
  // Cleared so that a later message must come from the call being tested.
  memset(error, 0, sizeof error);
  f.SetFromText("0.25", error);
  EXPECT_FLOAT_EQ(real, 0.25f);
  f.SetFromText("0.5x", error);
  EXPECT_FLOAT_EQ(real, 0.25f);
  EXPECT_STREQ(error, "Error!\n");
  memset(error, 0, sizeof error);
  c.SetFromText("9,8", error);
  EXPECT_STREQ(error, "Error!\n");
  EXPECT_EQ(colour[0], 1);
  // Values are reduced modulo 256 rather than refused: -56 becomes 200 and 300 becomes 44.
  c.SetFromText("200,-56,300", error);
  EXPECT_EQ(colour[0], 200);
  EXPECT_EQ(colour[1], 200);
  EXPECT_EQ(colour[2], 44);
  EXPECT_EQ(Printed(c), "c = -56,-56,44\n");
  // Six bytes hold five characters and the terminator, so the newline is what gets lost.
  char tiny[6];
  i.Print(tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "n = 8");  // cut to the buffer
}

TEST_F(Tunables, EmptyLinesLoadNothing) {
  // Both \r and \n end a line, and runs of them produce no empty entries.
  WriteDat("\n\r\n\n\r\r\n");
  int32_t x = 0;
  IntAdjustable a("x", &x);
  EXPECT_EQ(TunableStore.lineCount, 0);
}

TEST_F(Tunables, NoFixedLimitOnLinesOrWords) {
  std::string longName(150, 'n');
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "int filler" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  text += "int " + longName + " = 77;\n";
  text += "float tail = " + std::string(600, '1') + ";\n";  // a value word of 600 digits
  // Too large for 32 bits, so the result is held at INT32_MAX instead of wrapping.
  text += "int huge = 99999999999999999999;\n";
  WriteDat(text);
  int32_t filler = 0, named = 0, huge = 0;
  float tail = 0.0f;
  IntAdjustable a("filler2500", &filler), b(longName.c_str(), &named), d("huge", &huge);
  FloatAdjustable c("tail", &tail);
  // 3000 filler lines plus the three added after the loop.
  EXPECT_EQ(TunableStore.lineCount, 3003);
  EXPECT_EQ(filler, 2500);
  EXPECT_EQ(named, 77);
  EXPECT_EQ(huge, INT32_MAX);
  EXPECT_GT(tail, 1e38f);
}

TEST_F(Tunables, ScrambledFileIsReadWhenNoTextFileExists) {
  // The file opens with a length of 0, which must not stop the reading. The last record holds just
  // a line end and adds no line, hence a count of 2 from three records.
  std::string kdt = std::string(4, '\0') + ScrambledRecord("int fromKdt = 12;\r\n") +
                    ScrambledRecord("rgba colour = 1,2,3") + ScrambledRecord("\r\n");
  WriteFixtureFile("adjust.kdt", kdt);
  int32_t fromKdt = 0;
  uint8_t colour[3] = {};
  IntAdjustable a("fromKdt", &fromKdt);
  RGBAdjustable b("colour", colour);
  EXPECT_EQ(fromKdt, 12);
  EXPECT_EQ(colour[2], 3);
  EXPECT_EQ(TunableStore.lineCount, 2);
}

TEST_F(Tunables, LongScrambledRecordsAreCutAndTheRestReadAsALength) {
  // The line with its newline takes 13 bytes, so the padding fills the text to exactly 1999. The
  // padding follows the newline and isn't counted as a second line.
  std::string text = "int big = 4;\n" + std::string(1999 - 13, 'x');
  ScrambleTunableRecord(reinterpret_cast<uint8_t*>(text.data()), text.size());
  std::string kdt(4, '\0');
  StoreLE32(&kdt[0], 2003);  // 1999 bytes are read; the last 4 then read as a length of 0
  // These four zero bytes are added after the scrambling, since a length is read as plain bytes.
  kdt += text + std::string(4, '\0') + ScrambledRecord("int after = 5;");
  WriteFixtureFile("adjust.kdt", kdt);
  int32_t big = 0, after = 0;
  IntAdjustable a("big", &big), b("after", &after);
  EXPECT_EQ(big, 4);
  EXPECT_EQ(after, 5);
  EXPECT_EQ(TunableStore.lineCount, 2);
}

TEST_F(Tunables, TextFileWinsOverScrambledFile) {
  WriteDat("int which = 1;\n");
  WriteFixtureFile("adjust.kdt", ScrambledRecord("int which = 2;"));
  int32_t which = 0;
  IntAdjustable a("which", &which);
  EXPECT_EQ(which, 1);
}

TEST_F(Tunables, ScramblingIsReversible) {
  // "int a = 1;" scrambled by hand: key(i) = 0xA7 + 0x1D * i (mod 256), then
  // rotate_left_8(plain XOR key, 3). Index 9 takes the key past 256 (0x1AC gives 0xAC).
  const std::string plain = "int a = 1;";
  // First byte traced: 'i' is 0x69, 0x69 XOR 0xA7 = 0xCE, and rotating that left by 3 gives 0x76.
  const uint8_t expected[] = {0x76, 0x55, 0xAC, 0xF6, 0xD3, 0xC0, 0x43, 0x92, 0xF5, 0xBC};
  ASSERT_EQ(plain.size(), sizeof expected);
  std::string scrambled = plain;
  ScrambleTunableRecord(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
  EXPECT_EQ(scrambled, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
  std::string unscrambled(reinterpret_cast<const char*>(expected), sizeof expected);
  UnscrambleTunableRecord(reinterpret_cast<uint8_t*>(unscrambled.data()), unscrambled.size());
  EXPECT_EQ(unscrambled, plain);
  // The same bytes as a file: the game reads the line from them.
  std::string kdt(4, '\0');
  StoreLE32(&kdt[0], uint32_t(sizeof expected));
  kdt.append(reinterpret_cast<const char*>(expected), sizeof expected);
  WriteFixtureFile("adjust.kdt", kdt);
  int32_t a = 0;
  IntAdjustable tunable("a", &a);
  EXPECT_EQ(a, 1);

  // The key step 0x1D is odd, so the key repeats after 256 bytes; 300 bytes go past one full
  // cycle.
  uint8_t bytes[300];
  for (int i = 0; i < 300; ++i) bytes[i] = uint8_t(i * 7);
  ScrambleTunableRecord(bytes, 300);
  // Without this, a pair of functions that did nothing would pass the round trip.
  EXPECT_NE(bytes[1], 7);
  UnscrambleTunableRecord(bytes, 300);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(bytes[i], uint8_t(i * 7));
}

TEST_F(Tunables, WrittenBackAtExitOnlyWhenEnabled) {
  WriteDat("int a = 5;\nint lost = 1;\n");
  {
    int32_t a = 0;
    float b = 1.5f;
    uint8_t c[3] = {200, 0, 1};
    IntAdjustable ta("a", &a);
    FloatAdjustable tb("b", &b);
    RGBAdjustable tc("c", c);
    // Set after the file has been loaded but before the closing brace, where the destructors write
    // the lines.
    TunablesReadOnly = 0;
  }
  ASSERT_NE(TunableStore.writeBack, nullptr);
  // The file is still open here, so the buffered text has to be pushed out before it can be read
  // back.
  fflush(TunableStore.writeBack);
  // Locals are destroyed in reverse order, so c comes first and a last. The line for "lost"
  // disappears because no tunable claimed it, and 200 is written as the signed byte -56.
  EXPECT_EQ(ReadWholeFile("adjust.dat"), "rgba c = -56,0,1\nfloat b = 1.500000;\nint a = 5;\n");
  EXPECT_EQ(TunableStore.lineCount, 0);
}

TEST_F(Tunables, ReadOnlyWritesNothing) {
  WriteDat("int a = 5;\n");
  {
    int32_t a = 0;
    IntAdjustable ta("a", &a);
  }
  // TunablesReadOnly was left at its starting value, so destroying the tunable opens no file.
  EXPECT_EQ(TunableStore.writeBack, nullptr);
  EXPECT_EQ(ReadWholeFile("adjust.dat"), "int a = 5;\n");
}

// A reset gives each tunable the value its construction left (the file's, or the variable's
// own when no line names it), and a colour's three bytes only.
TEST_F(Tunables, RestoreInitialValueGivesBackTheValueAfterConstruction) {
  WriteDat("int i = 3;\nfloat f = 2.5;\nrgba c = 1,2,3\n");
  int32_t i = 0, unnamed = 42;
  float f = 0.0f;
  uint8_t c[4] = {0, 0, 0, 0x5A};
  IntAdjustable ti("i", &i), tu("unnamed", &unnamed);
  FloatAdjustable tf("f", &f);
  RGBAdjustable tc("c", c);
  char error[16] = "";
  ti.SetFromText("9", error);
  tu.SetFromText("0", error);
  tf.SetFromText("7.5", error);
  tc.SetFromText("9,9,9", error);
  // The fourth byte lies outside the colour. Changing it after construction exposes a restore that
  // copies four bytes, as that would bring back 0x5A.
  c[3] = 0x11;
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (Adjustable* tunable : {static_cast<Adjustable*>(&ti), static_cast<Adjustable*>(&tu),
                              static_cast<Adjustable*>(&tf), static_cast<Adjustable*>(&tc)})
    tunable->RestoreInitialValue();
  EXPECT_EQ(i, 3);
  EXPECT_EQ(unnamed, 42);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[1], 2);
  EXPECT_EQ(c[2], 3);
  EXPECT_EQ(c[3], 0x11);
}

// This program builds no tunable before main: a reset empties the store, closes a write-back
// file and lets the next tunable load the file of its folder again.
TEST_F(Tunables, ResetForgetsTunablesBuiltSinceStart) {
  WriteDat("int a = 5;\n");
  {
    int32_t a = 0;
    IntAdjustable ta("a", &a);
    TunablesReadOnly = 0;
  }
  ASSERT_NE(TunableStore.writeBack, nullptr);
  ResetAllSubsystemState();
  EXPECT_EQ(TunableStore.writeBack, nullptr);
  EXPECT_EQ(ReadWholeFile("adjust.dat"), "int a = 5;\n");  // closed, so written out
  EXPECT_EQ(TunableList, nullptr);
  EXPECT_EQ(TunablesReadOnly, 1);
  EXPECT_EQ(TunableStore.loaded, 0);
  EXPECT_EQ(TunableStore.lineCount, 0);
  // Written after the reset has closed the old file and cleared the loaded flag, so building tb
  // reads this text.
  WriteDat("int b = 6;\n");
  int32_t b = 0;
  IntAdjustable tb("b", &b);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(TunableList, &tb);
  EXPECT_EQ(tb.older, nullptr);
}

TEST_F(Tunables, NameThePoolCannotHoldSaysDoh) {
  ChildResult result = RunInChild([] {
    static int32_t x = 0;
    static std::string name(5000, 'z');
    auto* tunable = new IntAdjustable(name.c_str(), &x);
    // When the name can't be stored, the constructor leaves the name null, stays out of the list
    // and doesn't load the file. Exit code 3 marks a mismatch.
    return tunable->name == nullptr && TunableList == nullptr && !TunableStore.loaded ? 0 : 3;
  });
  EXPECT_EQ(result.output, "D'OH!\n");
  EXPECT_EQ(result.exitCode, 0);
}
