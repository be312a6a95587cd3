/*
 * Checks save-game records in binary and text form, the forms of single lines and the line reader.
 * A round trip writes a Sample through Describe into files, takes the bytes back as a string and
 * loads them through a second SaveRecord over a memory stream. The same Describe runs in both
 * directions, so names and order match. The damage tests alter such bytes or use a hand-written
 * text, then compare the raised or kept message. The last two tests work on strings alone.
 */
#include "core/ut/save_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "tests/support/capture.h"

namespace {

// One description serves both directions, as the save-game records will.
struct Sample {
  int32_t hp = 0;
  uint8_t flag = 0;
  float speed = 0;
  uint32_t mask = 0;
  int16_t small = 0;
  double exact = 0;
  char name[12] = {};
  uint8_t block[5] = {};
  int32_t count = 0;
};

// In binary form the fields are told apart only by this order, so moving a line changes the layout
// and the offsets in the damage messages below. End adds no bytes there; a text record finishes
// with an empty line.
void Describe(SaveRecord& r, Sample& s) {
  r.Field("hp", s.hp);
  r.Field("flag", s.flag);
  r.Field("speed", s.speed);
  r.Field("mask", s.mask);
  r.Field("small", s.small);
  r.Field("exact", s.exact);
  r.Field("name", s.name);
  r.Bytes("block", s.block, sizeof s.block);
  r.Count("count", s.count, 50);
  r.End();
}

// Each value differs from the default in Sample, so a field that is not loaded is noticed. The 200
// and the mask do not fit signed types of their width, which would expose a wrong sign, and count
// sits exactly on its limit of 50.
Sample Filled() {
  Sample s;
  s.hp = -1234567;
  s.flag = 200;
  s.speed = 2.5f;
  s.mask = 0xFFFFFFF0u;
  s.small = -7;
  s.exact = 0.1;
  strcpy(s.name, "Szymon");
  memcpy(s.block, "\x01\x00\xFF\x7F\x80", 5);
  s.count = 50;
  return s;
}

void ExpectSame(const Sample& a, const Sample& b, const char* form) {
  EXPECT_EQ(a.hp, b.hp) << form;
  EXPECT_EQ(a.flag, b.flag) << form;
  EXPECT_EQ(a.speed, b.speed) << form;
  EXPECT_EQ(a.mask, b.mask) << form;
  EXPECT_EQ(a.small, b.small) << form;
  EXPECT_EQ(a.exact, b.exact) << form;
  EXPECT_STREQ(a.name, b.name) << form;
  // The block holds a zero byte in second place, so a string comparison would stop too early.
  EXPECT_EQ(memcmp(a.block, b.block, sizeof a.block), 0) << form;
  EXPECT_EQ(a.count, b.count) << form;
}

// Saves into files (streams write only to files), then loads from memory streams over them.
class SaveRecords : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
  }
  // Writes through `save` into "text.sav" and "blob.dat"; returns the text file's bytes.
  std::string Save(const std::function<void(DStream&, DStream&)>& save) {
    DStream text("tekst");
    DStream blob("blob");
    text.Open("text.sav", 'c', 1);
    blob.Open("blob.dat", 'c', 1);
    save(text, blob);
    // Both streams are closed before the files are read back, so the result does not depend on
    // when a stream writes out its data.
    text.Close();
    blob.Close();
    blobBytes = ReadWholeFile("blob.dat");
    return ReadWholeFile("text.sav");
  }
  // Runs the body and returns the text of the error it raises. The text is taken by its stored
  // length, not up to a zero byte, so a wrong length shows in the comparison as well.
  static std::string Raised(const std::function<void()>& body) {
    ClearErrorText();
    try {
      body();
    } catch (const Exception&) {
      return std::string(KernelErrorText, size_t(KernelErrorTextLength));
    }
    return "<nothing raised>";
  }
  // Contents of the blob file after the latest Save.
  std::string blobBytes;
};

}  // namespace

TEST_F(SaveRecords, EveryFormRoundTrips) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    Sample saved = Filled();
    std::string bytes = Save([&](DStream& text, DStream&) {
      SaveRecord r = SaveRecord::Binary(text, SaveDirection::kSave, order);
      Describe(r, saved);
    });
    // The sum is 44: the name takes all 12 bytes of its array although "Szymon" needs 7, and the
    // block's 5 bytes stand in the record itself.
    EXPECT_EQ(bytes.size(), 4u + 1 + 4 + 4 + 2 + 8 + 12 + 5 + 4);  // the fields, nothing else
    // -1234567 is 0xFFED2979, so the first byte is FF in big-endian order and 79 in little-endian
    // order.
    EXPECT_EQ(uint8_t(bytes[0]), order == ByteOrder::kBig ? 0xFF : 0x79);  // -1234567
    DStream in("we");
    in.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
    SaveRecord r = SaveRecord::Binary(in, SaveDirection::kLoad, order);
    Sample loaded;
    Describe(r, loaded);
    ExpectSame(saved, loaded, order == ByteOrder::kBig ? "big-endian" : "little-endian");
    EXPECT_EQ(in.Tell(), in.Size());
  }
  Sample saved = Filled();
  std::string text = Save([&](DStream& out, DStream& blob) {
    SaveRecord r = SaveRecord::Text(out, SaveDirection::kSave, &blob);
    Describe(r, saved);
  });
  // A float is written with six decimals, a double with 17 significant digits, enough to bring
  // back the very same 0.1. The block line holds the offset of the bytes in the blob, not the
  // bytes themselves; it is 0 because this is the first block.
  EXPECT_EQ(text,
            "hp=-1234567\r\nflag=200\r\nspeed=2.500000\r\nmask=4294967280\r\nsmall=-7\r\n"
            "exact=0.10000000000000001\r\nname=Szymon\r\nblock=0\r\ncount=50\r\n\r\n");
  EXPECT_EQ(blobBytes, std::string("\x01\x00\xFF\x7F\x80", 5));
  DStream in("we");
  in.OpenMemory(text.data(), int32_t(text.size()), 1);
  DStream blob("blob");
  blob.OpenMemory(blobBytes.data(), int32_t(blobBytes.size()), 1);
  SaveRecord r = SaveRecord::Text(in, SaveDirection::kLoad, &blob);
  Sample loaded;
  Describe(r, loaded);
  ExpectSame(saved, loaded, "text");
  EXPECT_EQ(in.Tell(), in.Size());
}

// Lines come in any order; unknown names, lines without "=" and missing fields change
// nothing; a value keeps every "=" after the first; the block ends at its empty line.
TEST_F(SaveRecords, TextRecordsAreReadByName) {
  const std::string text =
      "count=3\r\nunknown=5\r\nno equals sign\r\nname=a=b\r\nhp=12abc\r\nhp=14\r\n"
      "flag=-56\r\nspeed=1e3\r\nmask=none\r\n\r\nhp=99\r\n";
  DStream in("we");
  in.OpenMemory(text.data(), int32_t(text.size()), 1);
  Sample s;
  // These two start with values of their own, so a field left unchanged can be told from one that
  // was set to 0.
  s.small = 42;
  s.mask = 77;
  SaveRecord r = SaveRecord::Text(in, SaveDirection::kLoad);
  r.Field("hp", s.hp);
  r.Field("flag", s.flag);
  r.Field("speed", s.speed);
  r.Field("mask", s.mask);
  r.Field("small", s.small);
  r.Field("name", s.name);
  r.Count("count", s.count, 50);
  r.End();
  EXPECT_EQ(s.hp, 14);     // the last line of a name counts
  EXPECT_EQ(s.flag, 200);  // the low 8 bits of -56
  EXPECT_EQ(s.speed, 1000.0f);
  EXPECT_EQ(s.mask, 0u);   // no number: 0
  EXPECT_EQ(s.small, 42);  // no line: unchanged
  EXPECT_STREQ(s.name, "a=b");
  EXPECT_EQ(s.count, 3);
  char rest[16];
  // ReadLine hands over "\r\n" as a single "\n".
  ASSERT_NE(in.ReadLine(rest, sizeof rest), nullptr);
  EXPECT_STREQ(rest, "hp=99\n");  // the next record starts after the empty line
}

TEST_F(SaveRecords, DamageRaisesTheRecordsText) {
  Sample saved = Filled();
  std::string bytes = Save([&](DStream& text, DStream&) {
    SaveRecord r = SaveRecord::Binary(text, SaveDirection::kSave, ByteOrder::kBig);
    Describe(r, saved);
  });
  // Without its last byte the record has 43. The count starts at 4+1+4+4+2+8+12+5 = 40 and finds 3
  // of the 4 bytes it needs.
  std::string cut = bytes.substr(0, bytes.size() - 1);
  std::string tooMany = bytes;
  tooMany[bytes.size() - 1] = 51;  // the count, big-endian: 51 is over its limit of 50
  struct Case {
    const char* what;
    std::string bytes;
    const char* damageText;
    const char* expected;
  } cases[] = {
      {"cut by one byte", cut, "Save file currupt", "Save file currupt\n"},
      {"cut, own message", cut, nullptr,
       "Damaged save record in stream \"we\": field count needs 4 bytes at offset 40, 3 "
       "available\n"},
      {"empty", "", "Save file currupt", "Save file currupt\n"},
      {"count over its limit", tooMany, nullptr,
       "Damaged save record in stream \"we\": count is 51, at most 50\n"},
  };
  for (const Case& c : cases) {
    DStream in("we");
    in.OpenMemory(c.bytes.data(), int32_t(c.bytes.size()), 1);
    SaveRecord r = SaveRecord::Binary(in, SaveDirection::kLoad, ByteOrder::kBig);
    // A text given to OnDamage takes the place of the detailed message; where damageText is null,
    // the message with field and offset is raised.
    if (c.damageText) r.OnDamage(c.damageText);
    Sample loaded;
    EXPECT_EQ(Raised([&] { Describe(r, loaded); }), c.expected) << c.what;
  }
  // A text record's block in the blob must lie inside it.
  const std::string text = "block=3\r\n\r\n";
  DStream in("we");
  in.OpenMemory(text.data(), int32_t(text.size()), 1);
  DStream blob("blob");
  blob.OpenMemory("abcd", 4, 1);
  SaveRecord r = SaveRecord::Text(in, SaveDirection::kLoad, &blob);
  uint8_t block[5];
  // The text puts the block at offset 3 of a blob of 4 bytes, so 1 byte is left for the 5
  // requested. In the message the first "block" is the kind of entry and the second its name.
  EXPECT_EQ(Raised([&] { r.Bytes("block", block, sizeof block); }),
            "Damaged save record in stream \"we\": block block needs 5 bytes at offset 3 of "
            "stream \"blob\", 1 available\n");
}

// Kept damage: the first damage's message, nothing raised, nothing read after it.
TEST_F(SaveRecords, AKeptDamageStopsTheRecordWithoutRaising) {
  Sample saved = Filled();
  std::string bytes = Save([&](DStream& text, DStream&) {
    SaveRecord r = SaveRecord::Binary(text, SaveDirection::kSave, ByteOrder::kBig);
    Describe(r, saved);
  });
  DStream in("we");
  const std::string cut = bytes.substr(0, 6);  // hp, flag and one byte of speed
  in.OpenMemory(cut.data(), int32_t(cut.size()), 1);
  SaveRecord r = SaveRecord::Binary(in, SaveDirection::kLoad, ByteOrder::kBig).KeepDamage();
  Sample loaded;
  // Values set beforehand show that the fields after the damaged one are left alone, not cleared.
  loaded.count = 9;
  strcpy(loaded.name, "kept");
  EXPECT_EQ(Raised([&] { Describe(r, loaded); }), "<nothing raised>");
  EXPECT_EQ(r.Damage(),
            "Damaged save record in stream \"we\": field speed needs 4 bytes at offset 5, 1 "
            "available");
  EXPECT_EQ(loaded.hp, saved.hp);
  EXPECT_EQ(loaded.flag, saved.flag);
  EXPECT_EQ(loaded.speed, 0.0f);
  EXPECT_STREQ(loaded.name, "kept");
  EXPECT_EQ(loaded.count, 9);
  // The position stays where speed begins, after 4 bytes of hp and 1 of flag: the single byte left
  // is not consumed.
  EXPECT_EQ(in.Tell(), 5);
}

// Zero and negative values of such a count all mean none; only a value over the limit is damage.
TEST_F(SaveRecords, ACountAtMostRefusesOnlyValuesOverItsLimit) {
  struct Case {
    int32_t count;
    bool damaged;
  } cases[] = {{INT32_MIN, false}, {-1, false}, {0, false},
               {50, false},        {51, true},  {INT32_MAX, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    uint8_t bytes[4];
    StoreField<int32_t>(bytes, c.count, ByteOrder::kBig);
    DStream in("we");
    in.OpenMemory(bytes, 4, 1);
    SaveRecord r = SaveRecord::Binary(in, SaveDirection::kLoad, ByteOrder::kBig).KeepDamage();
    int32_t count = 7;
    r.CountAtMost("count", count, 50);
    // The value is stored even when it counts as damage: 51 arrives in count although the limit is
    // 50. A caller that keeps damage must therefore look at Damage before using the count.
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(r.Damage().empty(), !c.damaged) << r.Damage();
  }
}

// One line form, its writer's text and what its reader takes from lines.
TEST(SaveLineForms, EachFormReadsWhatItsWriterWrites) {
  // A form consists of the text in front, the kind of value, the gap written between them and the
  // text behind. With kOffset and 0 that gives "[__protections__", a blank, "0" and "]".
  constexpr SaveLineForm kClass{"class:", SaveLineValue::kText, " "};
  constexpr SaveLineForm kSection{"[", SaveLineValue::kText, "", "]"};
  constexpr SaveLineForm kName{"name:", SaveLineValue::kWord, " "};
  constexpr SaveLineForm kId{"id:", SaveLineValue::kExactNumber, " "};
  constexpr SaveLineForm kCounter{"[lastID=", SaveLineValue::kNumber, "", "]"};
  constexpr SaveLineForm kOffset{"[__protections__", SaveLineValue::kNumber, " ", "]"};
  constexpr SaveLineForm kMarker{"[__shadows__", SaveLineValue::kNone, "", "]"};
  EXPECT_EQ(kClass.Format("Trail"), "class: Trail");
  EXPECT_EQ(kSection.Format("yard"), "[yard]");
  EXPECT_EQ(kId.Format(-7), "id: -7");
  EXPECT_EQ(kCounter.Format(12), "[lastID=12]");
  EXPECT_EQ(kOffset.Format(0), "[__protections__ 0]");
  EXPECT_EQ(kMarker.Format(), "[__shadows__]");

  // A text value takes all that follows the gap, while a word stops at the first blank and fails
  // when there is none to take. The closing text ends the value at its first occurrence but may be
  // missing, so "[yard]tail]" and "[yard" both give yard.
  struct TextCase {
    const SaveLineForm& form;
    const char* line;
    bool read;
    const char* value;
  } texts[] = {
      {kClass, "class: Trail", true, "Trail"},
      {kClass, "class:?Trail", true, "Trail"},  // the eighth character on, whatever the seventh
      {kClass, "class:", true, ""},
      {kClass, "klass: Trail", false, ""},
      {kSection, "[yard]", true, "yard"},
      {kSection, "[yard", true, "yard"},
      {kSection, "[yard]tail]", true, "yard"},
      {kName, "name: door two", true, "door"},
      {kName, "name:door", true, "door"},
      {kName, "name:   ", false, ""},
      {kName, "nam: door", false, ""},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.line);
    std::string value;
    EXPECT_EQ(c.form.Read(c.line, &value), c.read);
    // After a failed read the value is not compared, so the test sets no rule for what is left in
    // it.
    if (c.read) {
      EXPECT_EQ(value, c.value);
    }
  }

  // An exact number must run to the end of the line and fit into 32 bits: 2147483647 is read,
  // 2147483648 is refused, and so is a single blank after the 7. The plain number forms accept a
  // missing "]", and the gap before the number is optional in both kinds.
  struct NumberCase {
    const SaveLineForm& form;
    const char* line;
    bool read;
    int32_t value;
  } numbers[] = {
      {kId, "id: 7", true, 7},
      {kId, "id:7", true, 7},
      {kId, "id:   -3", true, -3},
      {kId, "id: 7x", false, 0},
      {kId, "id: 7 ", false, 0},
      {kId, "id: ", false, 0},
      {kId, "id 7", false, 0},
      {kId, "id: 2147483647", true, INT32_MAX},
      {kId, "id: 2147483648", false, 0},
      {kId, "id: 99999999999999999999", false, 0},
      {kCounter, "[lastID=12]", true, 12},
      {kCounter, "[lastID=12", true, 12},
      {kCounter, "[lastID=x]", false, 0},
      {kOffset, "[__protections__ 40]", true, 40},
      {kOffset, "[__protections__40]", true, 40},
      {kMarker, "[__shadows__]", false, 0},
  };
  for (const NumberCase& c : numbers) {
    SCOPED_TRACE(c.line);
    int32_t value = 0;
    EXPECT_EQ(c.form.Read(c.line, &value), c.read);
    if (c.read) {
      EXPECT_EQ(value, c.value);
    }
  }
  // A marker carries no value, so Read refuses it and Starts is the way to recognise it. Only the
  // text in front is compared: the closing "]" is not needed, but a line shorter than that text
  // does not match.
  EXPECT_TRUE(kMarker.Starts("[__shadows__ and more"));
  EXPECT_FALSE(kMarker.Starts("[__shadow"));
}

TEST(SaveTextReaders, LinesComeAsTheSaveReadersTakeThem) {
  const std::string longLine(300, 'q');
  // The explicit length 11 keeps the zero byte and what follows it in the string; a plain literal
  // would end at "nul".
  const std::string text =
      "one\r\ntwo\n\r\n" + longLine + "\r\n" + std::string("nul\0after\r\n", 11) + "last\rline";
  SaveTextReader lines(text);
  std::string line;
  std::vector<std::string> read;
  std::vector<size_t> positions;
  while (lines.Next(line)) {
    read.push_back(line);
    positions.push_back(lines.Position());
  }
  // Both "\r\n" and "\n" end a line, while a lone "\r" stays inside it. A zero byte hides the rest
  // of its line. Of the 300 characters 254 are kept, and the remainder is dropped instead of
  // coming back as another line. The last line needs no line end.
  const std::vector<std::string> expected = {"one", "two",       "", longLine.substr(0, 254),
                                             "nul", "last\rline"};
  EXPECT_EQ(read, expected);
  // The position is the start of the following line: "one" and its two end characters make 5.
  EXPECT_EQ(positions.front(), 5u);
  EXPECT_EQ(positions.back(), text.size());
  // Running out of lines is no failure in itself. It becomes one when Next is told what the caller
  // still expects, and that name goes into the message.
  EXPECT_FALSE(lines.Failed());
  EXPECT_FALSE(lines.Next(line, "the headers"));
  EXPECT_EQ(lines.Failure(), "the text ends inside the headers");
  lines.Fail("a later failure");
  EXPECT_EQ(lines.Failure(), "the text ends inside the headers");  // the first one stays

  SaveTextReader block("a=1\r\nb=2\r\n\r\nnext\r\n");
  // SkipBlock also consumes the empty line that closes the block, so reading goes on with the line
  // after it; a text that ends without such a line is a failure.
  EXPECT_TRUE(block.SkipBlock("a block"));
  ASSERT_TRUE(block.Next(line));
  EXPECT_EQ(line, "next");
  SaveTextReader unended("a=1\r\n");
  EXPECT_FALSE(unended.SkipBlock("a block"));
  EXPECT_EQ(unended.Failure(), "the text ends inside a block");
}
