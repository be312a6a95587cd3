// Values, the name table, string literals and global strings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "main/script/global_strings.h"
#include "main/script/name_table.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_value.h"
#include "main/script/string_space.h"

namespace {

// Written by the sink lambdas below, which capture nothing and so need a variable outside the
// tests.
std::string lastMessage;

// Fractions are cut towards zero, 2.9 to 2 and -2.9 to -2. 3e9 lies above INT32_MAX (2147483647),
// so it stops there, and NaN gives INT32_MIN. Names and strings give 0 whatever they hold; "7" is
// not parsed.
TEST(ScriptValues, ToIntTruncatesAndSaturates) {
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Float(2.9f)), 2);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Float(-2.9f)), -2);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Float(3e9f)), INT32_MAX);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Float(-3e9f)), INT32_MIN);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Float(std::numeric_limits<float>::quiet_NaN())),
            INT32_MIN);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Name(0)), 0);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::Name(12345)), 0);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::String("7")), 0);
  EXPECT_EQ(ScriptValueToInt(ScriptValue::None()), 0);
}

// Unlike the integer conversion, a name gives its ID here: Name(12) is 12.0, while
// ScriptValueToInt answers 0 for any of the names above.
TEST(ScriptValues, ToFloat) {
  EXPECT_EQ(ScriptValueToFloat(ScriptValue::Int(7)), 7.0f);
  EXPECT_EQ(ScriptValueToFloat(ScriptValue::Name(12)), 12.0f);
  EXPECT_EQ(ScriptValueToFloat(ScriptValue::Name(0)), 0.0f);
  EXPECT_EQ(ScriptValueToFloat(ScriptValue::String("7")), 0.0f);
}

TEST(NameTable, SameTextSameIdAndCaseMatters) {
  int32_t door = InternName("door");
  EXPECT_EQ(InternName("door"), door);
  EXPECT_NE(InternName("Door"), door);
  EXPECT_STREQ(NameOfId(door), "door");
  // -1 and kNameTableSlots are the nearest IDs outside the table on either side.
  EXPECT_EQ(NameOfId(-1), nullptr);
  EXPECT_EQ(NameOfId(kNameTableSlots), nullptr);
}

TEST(NameTable, IdsFollowTheHashAndLinearProbing) {
  EXPECT_EQ(NameHash(""), 0u);
  EXPECT_EQ(InternName(""), 0);  // the empty name lands on slot 0, the null value's ID
  EXPECT_EQ(NameHash("a"), 97u);
  EXPECT_EQ(InternName("a"), 97);
  // Names that share a start slot take the following free slots.
  std::string second;
  // Looks for a name whose hash, taken modulo the table size, is 97, the slot "a" holds by now.
  // Probing then moves it on to 98, which works only while no other name has taken 98.
  for (int i = 0; i < 100000 && second.empty(); ++i) {
    std::string candidate = "n" + std::to_string(i);
    if (NameHash(candidate.c_str()) % kNameTableSlots == 97) second = candidate;
  }
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(InternName(second.c_str()), 98);
}

TEST(NameTable, OverflowGivesZeroAndKeepsOldNames) {
  SetScriptMessageSink([](const char* text) { lastMessage = text; });
  int32_t kept = InternName("kept");
  std::string big(1000, 'q');
  int32_t last = 1;
  // Each name is a little over 1000 characters, so the text space runs out long before 200 names.
  // The loop stops at the first 0, and last starts at 1 so that it begins at all.
  for (int i = 0; i < 200 && last != 0; ++i) last = InternName((big + std::to_string(i)).c_str());
  EXPECT_EQ(last, 0);
  EXPECT_EQ(lastMessage, "ID space overflow");
  // A name entered earlier is still found when there is no room for new ones.
  EXPECT_EQ(InternName("kept"), kept);
  SetScriptMessageSink(nullptr);
}

TEST(StringSpace, LiteralsAndOverflow) {
  SetScriptMessageSink([](const char* text) { lastMessage = text; });
  // Literals come in with their quotes: the opening one is dropped and a missing closing one is
  // accepted.
  int32_t a = AddStringLiteral("\"hello\"");
  int32_t b = AddStringLiteral("\"unterminated");
  EXPECT_STREQ(StringLiteralText(a), "hello");
  EXPECT_STREQ(StringLiteralText(b), "unterminated");
  // The text alone is as long as the whole space, so it cannot fit; the ID that comes back still
  // reads as an empty string.
  std::string huge = "\"" + std::string(kStringSpaceSize, 'x') + "\"";
  EXPECT_STREQ(StringLiteralText(AddStringLiteral(huge.c_str())), "");
  EXPECT_EQ(lastMessage, "String space overflow");
  ClearStringSpace();
  EXPECT_EQ(StringSpaceFill(), 0);
  SetScriptMessageSink(nullptr);
}

TEST(GlobalStrings, SetReadAndBounds) {
  EXPECT_STREQ(GetGlobalString("HERO_SELECTED"), "N/A");
  PutGlobalString("A", "x");
  PutGlobalString("A", "y");
  EXPECT_STREQ(GetGlobalString("A"), "y");
  // The two names agree in their first 32 characters only, yet the second finds the value stored
  // under the first, so nothing past character 32 counts. The value of 70 characters is cut to 63.
  std::string name40(40, 'n');
  std::string other40 = std::string(32, 'n') + "different";
  PutGlobalString(name40.c_str(), std::string(70, 'v').c_str());
  EXPECT_EQ(std::string(GetGlobalString(other40.c_str())), std::string(63, 'v'));
  ClearGlobalStrings();
  EXPECT_STREQ(GetGlobalString("A"), "N/A");
}

}  // namespace
