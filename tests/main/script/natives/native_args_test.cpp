// The argument reader of the natives, on its own: required and optional reads by type, the
// terminator that ends the list, a failure that ends every later read, and a mistyped optional
// value that is passed over so that the next read takes the value behind it.
#include "main/script/natives/native_args.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One read of a case and what it must answer ("" for a text read that gives an empty text,
// "null" for a null text).
enum class Read { kString, kInt, kFloat, kNumber, kOptString, kOptInt, kOptFloat };
struct Step {
  Read read;
  std::string answer;
};

std::string Text(const char* text) { return text != nullptr ? text : "null"; }

std::string Number(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", double(value));
  return text;
}

// The fallbacks of the optional reads: "fallback", 42 and 4.5.
std::string Perform(NativeArgs& in, Read read) {
  switch (read) {
    case Read::kString:
      return Text(in.String());
    case Read::kInt:
      return std::to_string(in.Int());
    case Read::kFloat:
      return Number(in.Float());
    case Read::kNumber:
      return std::to_string(in.Number());
    case Read::kOptString:
      return Text(in.OptionalString("fallback"));
    case Read::kOptInt:
      return std::to_string(in.OptionalInt(42));
    case Read::kOptFloat:
      return Number(in.OptionalFloat(4.5f));
  }
  return "?";
}

ScriptValue S(const char* text) { return ScriptValue::String(text); }
ScriptValue I(int32_t value) { return ScriptValue::Int(value); }
ScriptValue F(float value) { return ScriptValue::Float(value); }
ScriptValue None() { return ScriptValue::None(); }

TEST(NativeArgs, EachReadTakesItsTypeInOrderAndAFailureEndsTheList) {
  struct Case {
    const char* name;
    std::vector<ScriptValue> values;  // the terminator is appended
    std::vector<Step> steps;
    bool ok;
  };
  const Case cases[] = {
      {"required in order",
       {S("door"), I(3), F(2.5f)},
       {{Read::kString, "door"}, {Read::kInt, "3"}, {Read::kFloat, "2.5"}},
       true},
      {"a float is no int", {F(3.0f), I(4)}, {{Read::kInt, "0"}, {Read::kInt, "0"}}, false},
      {"an int is no float", {I(3), F(1.5f)}, {{Read::kFloat, "0"}, {Read::kFloat, "0"}}, false},
      {"a name is no string",
       {ScriptValue::Name(7), S("x")},
       {{Read::kString, ""}, {Read::kString, ""}},
       false},
      {"a null text is no string", {S(nullptr)}, {{Read::kString, ""}}, false},
      // Nothing behind the terminator is ever read.
      {"a missing value", {None(), I(9)}, {{Read::kInt, "0"}}, false},
      {"a failure ends the optional reads too",
       {F(1.5f), I(7), S("x")},
       {{Read::kInt, "0"}, {Read::kOptInt, "42"}, {Read::kOptString, "fallback"}},
       false},
      {"number: an int", {I(-7)}, {{Read::kNumber, "-7"}}, true},
      {"number: a float toward zero",
       {F(-2.75f), F(2.75f)},
       {{Read::kNumber, "-2"}, {Read::kNumber, "2"}},
       true},
      {"number: saturating",
       {F(1e10f), F(-1e10f)},
       {{Read::kNumber, std::to_string(INT_MAX)}, {Read::kNumber, std::to_string(INT_MIN)}},
       true},
      {"number: a text is none", {S("5")}, {{Read::kNumber, "0"}}, false},
      {"optionals present",
       {S("hand"), I(0), F(0.0f)},
       {{Read::kOptString, "hand"}, {Read::kOptInt, "0"}, {Read::kOptFloat, "0"}},
       true},
      {"optionals past the end take their fallbacks",
       {I(5)},
       {{Read::kOptInt, "5"},
        {Read::kOptInt, "42"},
        {Read::kOptFloat, "4.5"},
        {Read::kOptString, "fallback"}},
       true},
      // A mistyped optional keeps its fallback and its value is passed over.
      {"a mistyped optional before a good one",
       {F(1.5f), I(7)},
       {{Read::kOptInt, "42"}, {Read::kOptInt, "7"}},
       true},
      {"an int where a float is optional",
       {I(2), F(0.5f), F(3.0f)},
       {{Read::kOptFloat, "4.5"}, {Read::kOptFloat, "0.5"}, {Read::kOptFloat, "3"}},
       true},
      {"a name where a text is optional",
       {ScriptValue::Name(3), S("back")},
       {{Read::kOptString, "fallback"}, {Read::kOptString, "back"}},
       true},
      {"a null text where a text is optional",
       {S(nullptr), S("back")},
       {{Read::kOptString, "fallback"}, {Read::kOptString, "back"}},
       true},
      // The required read after a passed-over optional takes the value behind it.
      {"a required read after a passed-over optional",
       {S("x"), I(7)},
       {{Read::kOptInt, "42"}, {Read::kInt, "7"}},
       true},
      // The terminator ends every later optional read, even of a value that follows it.
      {"the end ends the optionals",
       {None(), I(8)},
       {{Read::kOptInt, "42"}, {Read::kOptInt, "42"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScriptValue> values = c.values;
    values.push_back(None());
    NativeArgs in(values.data());
    std::string answers, expected;
    for (const Step& step : c.steps) {
      answers += Perform(in, step.read) + " ";
      expected += step.answer + " ";
    }
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(in.Ok(), c.ok);
  }
}

TEST(NativeArgs, NextIsAsksWithoutReading) {
  std::vector<ScriptValue> values = {S("hand"), S(nullptr), I(3), None(), I(4), None()};
  NativeArgs in(values.data());
  EXPECT_TRUE(in.NextIs(SV_STRING));
  EXPECT_FALSE(in.NextIs(SV_INT));
  EXPECT_TRUE(in.NextIs(SV_STRING));  // asking took nothing
  EXPECT_STREQ(in.String(), "hand");
  EXPECT_FALSE(in.NextIs(SV_STRING));  // a null text is not taken as a text
  EXPECT_EQ(in.OptionalInt(42), 42);   // passed over
  EXPECT_TRUE(in.NextIs(SV_INT));
  EXPECT_EQ(in.Int(), 3);
  EXPECT_FALSE(in.NextIs(SV_INT));  // the terminator: the 4 behind it is not present
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.Int(), 0);
  EXPECT_FALSE(in.Ok());
  EXPECT_FALSE(in.NextIs(SV_NONE));  // a failed list offers nothing

  // No list at all is a list that ends at once.
  NativeArgs empty(nullptr);
  EXPECT_FALSE(empty.NextIs(SV_INT));
  EXPECT_EQ(empty.OptionalInt(42), 42);
  EXPECT_TRUE(empty.Ok());
  EXPECT_STREQ(empty.String(), "");
  EXPECT_FALSE(empty.Ok());
}

}  // namespace
