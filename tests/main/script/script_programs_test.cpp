// Script programs with their exact results and messages.
#include <string>
#include <vector>

#include "main/script/native_functions.h"
#include "tests/main/script/script_fixture.h"

namespace {

// Runs small scripts one at a time and compares the value of f and the reported messages with
// fixed texts, which pins down the language's grammar, conversions and control flow. Each row is
// registered as the object obj, parsed, and then called. Messages are collected in two steps,
// those of parsing first and those of the call after it, and joined again for the comparison.
// Three small natives give the scripts something outside themselves to call.
struct Program {
  // Names the rule the row holds and is printed when a comparison fails. For example, "and and or
  // share one level from the left" means that 1 || 0 && 0 is (1 || 0) && 0, hence 0.
  const char* title;
  // A parse error normally loses the whole script, f included: in 5 - 3 the minus joins the 3 as a
  // literal, which leaves two numbers side by side. The row with a stray byte differs, because
  // there f was complete before the error and still returns 1.
  const char* source;
  // When f cannot be found, this is the message about it, newline included. Otherwise it is kind
  // and value: the loop from 1 to 3 sums to 6 and leaves i at 4, one past the bound, so 6 * 10 + 4
  // gives "int 64". A body that also adds 1 to i sees 1, 3, 5, 7 and 9 and runs five times.
  const char* result;    // of calling f with no arguments
  // The message that f cannot be found is left out here, since it stands in result. For a script
  // that fails to parse, only the parse messages remain.
  const char* messages;  // everything the failure hook received, in order
};

// Each program is the script of the object "obj".
const Program kPrograms[] = {
    {"integer division truncates", "function f() { return 7 / 2; };", "int 3", ""},
    {"a float operand promotes", "function f() { return 7 / 2.0; };", "float 3.5", ""},
    {"an int variable truncates", "int a; function f() { a = 7 / 2.0; return a; };", "int 3", ""},
    {"a float variable converts", "float x; function f() { x = 7; return x; };", "float 7", ""},
    {"products bind tighter", "function f() { return 2 + 3 * 4; };", "int 14", ""},
    {"division is left-associative", "function f() { return 20 / 2 / 5; };", "int 2", ""},
    {"negative literals are added", "function f() { return 10 + -3 + -2; };", "int 5", ""},
    {"a minus before a number is a literal", "function f() { return 5 - 3; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error\n"},
    {"an identifier minus a number", "int a; function f() { a = a - 1; return a; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error\n"},
    {"an identifier plus a negative number", "int a; function f() { a = a + -1; return a; };",
     "int -1", ""},
    {"a parenthesised number can be subtracted", "function f() { return 5 - (3); };", "int 2", ""},
    {"equality compares as integers", "function f() { return 2.5 == 2; };", "int 1", ""},
    {"less or equal", "function f() { return (1 <= 2) * 10 + (3 <= 2); };", "int 10", ""},
    {"not equal", "function f() { return (2 != 2) * 10 + (2 != 3); };", "int 1", ""},
    {"comparisons do not chain", "function f() { return 1 == 1 == 1; };",
     "Cannot find function 'f' in 'obj'.\n",
     "obj(1): parse error, expecting `'+'' or `'-'' or `'*'' or `'/''\n"},
    {"a parenthesised comparison compares again", "function f() { return (1 == 1) == 1; };",
     "int 1", ""},
    {"and and or share one level from the left", "function f() { return 1 || 0 && 0; };", "int 0",
     ""},
    {"no short-circuit",
     "int n; function inc() { n = n + 1; return 0; };"
     "function f() { n = 0; if (inc() && inc()) { n = 100; }; return n; };",
     "int 2", ""},
    {"an unknown name is none", "function f() { return nosuch; };", "none", ""},
    {"an unknown name adds as 0", "function f() { return nosuch + 1; };", "int 1", ""},
    {"for counts to the bound and past it",
     "int i; int s; function f() { s = 0; for i = 1 to 3 do s = s + i; return s * 10 + i; };",
     "int 64", ""},
    {"for from above the bound runs nothing",
     "int i; int s; function f() { s = 0; for i = 3 to 1 do s = s + 1; return s * 10 + i; };",
     "int 3", ""},
    {"a float loop variable truncates at each step",
     "float x; int n; function f() { n = 0; for x = 0.5 to 2.5 do n = n + 1; return n; };", "int 3",
     ""},
    {"the body's change of the variable counts",
     "int i; int n; function f() { for i = 1 to 10 do { i = i + 1; n = n + 1; }; return n; };",
     "int 5", ""},
    {"for with an undeclared variable stops",
     "function f() { for k = 1 to 3 do print(); return 7; };", "int 7",
     "Cannot find variable 'k'.\n"},
    {"the float 0.5 is false", "function f() { if (0.5) return 1; else return 2; };", "int 2", ""},
    {"else belongs to the nearest if",
     "function f() { if (0) if (1) return 1; else return 2; return 3; };", "int 3", ""},
    {"while", "int i; function f() { i = 0; while (i < 10) i = i + 3; return i; };", "int 12", ""},
    {"while over a float variable",
     "float x; function f() { x = 0.0; while (x < 1.25) x = x + 0.5; return x; };", "float 1.5",
     ""},
    {"a float variable promotes the test",
     "float y; function f() { y = 2.5; if (y > 2) return y * 2; return 0; };", "float 5", ""},
    {"an int variable assigned a float sum truncates",
     "int i; float x; function f() { x = 1.75; i = x + x; return i; };", "int 3", ""},
    {"a block before else ends with a semicolon",
     "function f() { if (1) { return 5; }; else { return 6; }; };", "int 5", ""},
    {"a block without its semicolon", "function f() { if (1) { return 5; } return 6; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error, expecting `';''\n"},
    {"locals keep their value between calls",
     "function g() { int c; c = c + 1; return c; }; function f() { g(); g(); return g(); };",
     "int 3", ""},
    {"recursion shares one frame",
     "function r(int n) { if (n == 1) r(2); return n; }; function f() { return r(1); };", "int 2",
     ""},
    {"return without a value goes on", "function f() { return; return 4; };", "int 4", ""},
    {"integer division by zero gives 0", "function f() { return 7 / 0; };", "int 0", ""},
    {"INT32_MIN / -1 gives 0", "function f() { return -2147483648 / -1; };", "int 0", ""},
    {"float division by zero is infinite", "function f() { return 1.0 / 0; };", "float inf", ""},
    {"integers wrap", "function f() { return 2147483647 + 1; };", "int -2147483648", ""},
    {"string variable", "string s; function f() { s = \"hello\"; return s; };", "string hello", ""},
    {"a literal may span lines", "function f() { return \"a\nb\"; };", "string a\nb", ""},
    {"this is the object's name", "function f() { return this; };", "name obj", ""},
    {"a string names an object", "object o; function f() { o = \"door\"; return o; };", "name door",
     ""},
    {"a name stored as a string is copied", "string s; function f() { s = this; return s; };",
     "string obj", ""},
    {"a function's name reads as a function",
     "function g() { return 1; }; function f() { return g; };", "function", ""},
    {"a call nobody defines is none", "function f() { return nosuch(1); };", "none", ""},
    {"print ignores its arguments", "function f() { return print(1, 2); };", "none", ""},
    {"a native", "function f() { return twice(21); };", "int 42", ""},
    {"the script's function hides the native",
     "function twice(int a) { return 1; }; function f() { return twice(21); };", "int 1", ""},
    {"@ reaches the native",
     "function twice(int a) { return 1; }; function f() { return @twice(21); };", "int 42", ""},
    {"natives get at most 32 arguments",
     "function f() { return count(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,"
     "24,25,26,27,28,29,30,31,32,33,34); };",
     "int 32", ""},
    {"comments, the last without a newline", "// one\n// two\nfunction f() { return 1; }; // last",
     "int 1", ""},
    {"a second point ends the number", "function f() { return 1.5.7; };", "float 1.5", ""},
    {"a float literal beyond the range is infinite",
     "function f() { return 400000000000000000000000000000000000000.0; };", "float inf", ""},
    {"# is a syntax error", "function f() { return 1; # };", "Cannot find function 'f' in 'obj'.\n",
     "obj(1): parse error, expecting `'}''\n"},
    {"a stray byte between declarations cuts the script",
     "function f() { return 1; };\n\xE9 function g() { return 2; };", "int 1",
     "obj(2): Lexical analysis error!\n"},
    {"keywords are case-sensitive", "Int a; function f() { return 1; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error, expecting `$end'\n"},
    {"the empty script", "", "Cannot find function 'f' in 'obj'.\n", ""},
    {"one name per declaration", "int a, b; function f() { return 1; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error, expecting `';''\n"},
    {"no initial value", "int a = 1; function f() { return 1; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error, expecting `';''\n"},
    {"a function ends with a semicolon", "function f() { return 1; }",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error, expecting `';''\n"},
    {"trailing commas",
     "function g(int a, int b,) { return a + b; };"
     "function f() { return g(1, 2,); };",
     "int 3", ""},
    {"missing arguments are none",
     "function g(int a, float b, string c, object d) { return a + b; };"
     "function f() { g(5, 2.5, \"x\", this); return g(); };",
     "float 0", ""},
    {"calls do not chain", "function f() { return g().x; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error\n"},
    {"this cannot stand left of a point", "function f() { return this.x; };",
     "Cannot find function 'f' in 'obj'.\n", "obj(1): parse error\n"},
    {"every name equals null", "function f() { return this == null; };", "int 1", ""},
    {"a local function is a value, never called",
     "function f() { function g() { return 1; }; return g; };", "function", ""},
    {"assigning an undeclared name", "function f() { nosuch = 1; return 2; };", "int 2",
     "Cannot find variable 'nosuch'.\n"},
    {"an unterminated string is reported", "function f() { return \"abc; };",
     "Cannot find function 'f' in 'obj'.\n",
     "obj(1): Unterminated string literal\nobj(1): parse error\n"},
};

ScriptValue Twice(const ScriptValue* args) {
  // The argument is turned into an integer before it is doubled, so a caller may pass another kind
  // of number; 21 gives 42.
  return ScriptValue::Int(ScriptValueToInt(args[0]) * 2);
}

// The argument list carries no length and is ended by a value of kind none. The row that passes 34
// arguments expects 32, so the list handed to a native must be cut and still have that end mark
// after its last value. An argument that is itself none would end the count early.
ScriptValue Count(const ScriptValue* args) {
  int32_t n = 0;
  while (args[n].type != SV_NONE) ++n;
  return ScriptValue::Int(n);
}

class ScriptPrograms : public ScriptTest, public ::testing::WithParamInterface<Program> {};

TEST_P(ScriptPrograms, ResultAndMessages) {
  const Program& program = GetParam();
  // Returns none and does not look at its arguments, as the row calling print(1, 2) expects. It
  // also serves as a loop body in the row whose loop variable is undeclared.
  RegisterScriptFunction("print", [](const ScriptValue*) { return ScriptValue::None(); });
  // Two rows define a script function of this name as well: the plain call reaches the script's
  // and gives 1, while @twice reaches this native and gives 42.
  RegisterScriptFunction("twice", Twice);
  RegisterScriptFunction("count", Count);
  // Parsing happens in here, so the messages gathered up to this point belong to the parse and not
  // to the call.
  Scripter* scripter = Register("obj", program.source);
  std::string parseMessages = AllMessages();
  // Cleared so that the first entry after the call is one the call itself reported; the check
  // below looks only at the front.
  Messages().clear();
  // One call on a newly registered instance, so locals and variables begin unset. Values kept
  // between calls show within a single program: g, called three times by f, counts its local c up
  // to 3.
  std::string result = Call(scripter, "f");
  // A failed call reports its message; the table gives it as the result.
  if (result == "none" && !Messages().empty() &&
      Messages().front().rfind("Cannot find function", 0) == 0) {
    // Reached only when the result is none and the first message starts with "Cannot find
    // function"; rfind with position 0 tests just that beginning. A row that really returns none
    // without such a message keeps "none".
    result = Messages().front();
    // Taken out so that it is not compared a second time as part of the messages.
    Messages().erase(Messages().begin());
  }
  EXPECT_EQ(result, program.result) << program.title;
  // The parse messages were saved before the list was cleared and go in front, which restores the
  // order in which they were reported.
  EXPECT_EQ(parseMessages + AllMessages(), program.messages) << program.title;
}

// Google Test numbers the cases by their place in the table, so a row added in the middle shifts
// the numbers of those after it. The title in the failure text identifies the row regardless.
INSTANTIATE_TEST_SUITE_P(Table, ScriptPrograms, ::testing::ValuesIn(kPrograms));

}  // namespace
