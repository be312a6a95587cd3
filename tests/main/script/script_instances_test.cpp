// Script instances: calls between them, engine calls by name, bound variables, the registry.
#include <cstring>
#include <string>
#include <vector>

#include "main/script/native_functions.h"
#include "main/script/scripter.h"
#include "tests/main/script/script_fixture.h"

namespace {

using ScriptInstances = ScriptTest;

// Checks how script instances in one registry reach each other, and how engine code reaches them.
// The table rows pair a fixed door script with a varying hero script; the parameterised test
// registers both, runs init on door and f on hero, then compares the formatted result and the
// collected messages. The single tests after it register their own instances, drive them by name
// or pointer and read back values and messages. Several natives there change the registry or a
// variable while a script is still running, which is where the lifetime rules for instances and
// texts show.
struct TwoObjects {
  const char* title;
  const char* hero;  // f of hero is called after init of door
  // The kind of value followed by the value, as Call formats it: "int 5", "name hero". A result
  // without a value is just "none".
  const char* result;
  // Compared as a whole, in order and with the newline that ends each message. An empty text
  // therefore means that nothing may be reported.
  const char* messages;
};

// hp becomes 5 only through init, so rows that read it rely on init having run first. back calls
// into hero while hero is itself calling door, so it needs a hero script that defines g.
const char* kDoor =
    "int hp; string label; function init() { hp = 5; }; "
    "function get(int a) { return a * 10; }; "
    "function back() { return hero.g(); };";

// What stands left of a point depends on the variable of that name. An object variable is followed
// to the object it names. With int door = 3 the identifier itself is the name, so door.hp +
// door.get(1) is 5 + 10 = 15. Assigning through a string variable does not follow its text: t.hp =
// 1 looks for an object called t, reports it and leaves door.hp at 5.
const TwoObjects kTwoObjects[] = {
    {"reads another object's variable", "function f() { return door.hp; };", "int 5", ""},
    {"through a variable naming it", "object t; function f() { t = \"door\"; return t.hp; };",
     "int 5", ""},
    {"assigns through a variable naming it",
     "object t; function f() { t = \"door\"; t.hp = 9; return door.hp; };", "int 9", ""},
    {"calls through a local naming it",
     "function f() { object o; o = \"door\"; return o.get(3); };", "int 30", ""},
    {"a variable holding no name leaves the identifier as the name",
     "int door; function f() { door = 3; return door.hp + door.get(1); };", "int 15", ""},
    {"a text variable names no object to assign to",
     "string t; function f() { t = \"door\"; t.hp = 1; return door.hp; };", "int 5",
     "Cannot find object 't'\n"},
    {"assigns another object's variable", "function f() { door.hp = 9; return door.hp; };", "int 9",
     ""},
    {"calls another object's function", "function f() { return door.get(2); };", "int 20", ""},
    {"the caller is current again after the call", "function f() { door.get(2); return this; };",
     "name hero", ""},
    {"calls come back", "function g() { return 77; }; function f() { return door.back(); };",
     "int 77", ""},
    {"a bare object name is a reference", "function f() { return door; };", "name door", ""},
    {"a missing object's variable", "function f() { return ghost.hp; };", "none",
     "Variable not found ghost.hp\n"},
    {"a missing object's function", "function f() { return ghost.go(); };", "none",
     "Function not found ghost.go\n"},
    {"assigning to a missing object", "function f() { ghost.hp = 1; return 3; };", "int 3",
     "Cannot find object 'ghost'\n"},
    {"another object's missing function", "function f() { return door.nothing(); };", "none",
     "Cannot find function 'nothing' in 'door'.\n"},
    {"another object's missing variable", "function f() { door.nothing = 1; return 4; };", "int 4",
     "Cannot find variable 'nothing'.\n"},
    {"natives are not searched through a point", "function f() { return door.twice(2); };", "none",
     "Cannot find function 'twice' in 'door'.\n"},
};

class TwoObjectPrograms : public ScriptTest, public ::testing::WithParamInterface<TwoObjects> {};

TEST_P(TwoObjectPrograms, ResultAndMessages) {
  const TwoObjects& program = GetParam();
  // The native must exist, so that the row calling door.twice(2) fails because of the point and
  // not because nothing has that name.
  RegisterScriptFunction("twice",
                         [](const ScriptValue* a) { return ScriptValue::Int(a[0].i * 2); });
  Scripter* door = Register("door", kDoor);
  // Both instances are registered before the first call, because the scripts find each other by
  // name while they run: door.back() looks up hero.
  Scripter* hero = Register("hero", program.hero);
  // init returns no value, hence "none"; what matters is that it leaves hp at 5 for the call on
  // hero.
  EXPECT_EQ(Call(door, "init"), "none");
  EXPECT_EQ(Call(hero, "f"), program.result) << program.title;
  EXPECT_EQ(AllMessages(), program.messages) << program.title;
  // Once the outermost call is over no instance may stay current, and that includes the rows whose
  // lookups failed.
  EXPECT_EQ(CurrentScripter, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoObjectPrograms, ::testing::ValuesIn(kTwoObjects));

TEST_F(ScriptInstances, EngineBindsVariablesByPointer) {
  Scripter* s = Register("fighter",
                         "int hp; float speed; function f() { int count; "
                         "hp = hp + 1; return hp; };");
  // The pointer leads to the variable itself and not to a copy: 41 written through it makes f
  // return 42, and the script's own increment is then visible through the same pointer.
  int32_t* hp = s->FindIntVariable(InternName("hp"));
  ASSERT_NE(hp, nullptr);
  *hp = 41;
  EXPECT_EQ(Call(s, "f"), "int 42");
  EXPECT_EQ(*hp, 42);
  EXPECT_NE(s->FindFloatVariable(InternName("speed")), nullptr);
  // A lookup must match the declared type as well as the name, so the float speed is not found as
  // an int.
  EXPECT_EQ(s->FindIntVariable(InternName("speed")), nullptr);
  // count is declared inside f and belongs to that function, so it is not among the variables the
  // engine can bind.
  EXPECT_EQ(s->FindIntVariable(InternName("count")), nullptr);
  EXPECT_EQ(s->HasFunction(InternName("f")), 1);
  // The name hp is declared, but as a variable, so the answer is 0 just as for an unknown name.
  EXPECT_EQ(s->HasFunction(InternName("hp")), 0);
}

TEST_F(ScriptInstances, CallingAVariableReportsIt) {
  Scripter* s = Register("obj", "int a;");
  EXPECT_EQ(Call(s, "a"), "none");
  EXPECT_EQ(AllMessages(), "Cannot find function 'a' in 'obj'.\n");
}

TEST_F(ScriptInstances, EngineArgumentsBindByDeclaredType) {
  Scripter* s = Register("obj",
                         "function f(int a, float b, string c, object d) { "
                         "return a + b; }; function g(string c, object d) { "
                         "if (d == null) return c; return 0; };");
  // Each value is converted to the type its parameter declares. 2.9 truncates to 2 for int a and 3
  // becomes 3.0 for float b, so a + b is float 5, where an untruncated sum would be 5.9. The name
  // goes to a string and the text to an object. The array has no length; the none value at its end
  // stops the binding.
  ScriptValue args[] = {ScriptValue::Float(2.9f), ScriptValue::Int(3),
                        ScriptValue::Name(InternName("door")), ScriptValue::String("hero"),
                        ScriptValue::None()};
  EXPECT_EQ(Call(s, "f", args), "float 5");
  // Without arguments the parameters keep the values of the last call.
  EXPECT_EQ(Call(s, "f"), "float 5");
  // A name passed for a string parameter arrives as its text, so g returns "door" as a string and
  // not as a name.
  ScriptValue nameAsText[] = {ScriptValue::Name(InternName("door")), ScriptValue::None()};
  EXPECT_EQ(Call(s, "g", nameAsText), "string door");
  // The opposite conversion, a text for an object parameter. The 0 only fills the place of c,
  // since arguments are bound by position.
  ScriptValue textAsName[] = {ScriptValue::Int(0), ScriptValue::String("hero"),
                              ScriptValue::None()};
  s->CallFunction(InternName("g"), textAsName);
  EXPECT_EQ(FormatScriptValue(s->GetVariable(InternName("d"))), "none");  // no frame: not visible
}

TEST_F(ScriptInstances, StringVariablesOwnTheirText) {
  // t takes its value from s before s receives the longer text, so f returns "short" only if the
  // assignment to s leaves the text held by t untouched.
  Scripter* s = Register("obj",
                         "string s; string t; function f(string p) { s = p; t = s; "
                         "s = \"a much longer text than before\"; return t; };");
  std::string passed = "short";
  ScriptValue args[] = {ScriptValue::String(passed.c_str()), ScriptValue::None()};
  EXPECT_EQ(Call(s, "f", args), "string short");
  passed = "other";  // the caller's text may change: the parameter holds a copy
  EXPECT_EQ(Call(s, "f"), "string short");
  std::string longText(5000, 'x');
  // 5000 characters must come back whole, so neither storing nor reading a string variable may cut
  // it to a fixed size.
  s->SetVariable(InternName("s"), ScriptValue::String(longText.c_str()));
  EXPECT_EQ(FormatScriptValue(s->GetVariable(InternName("s"))), "string " + longText);
  EXPECT_EQ(AllMessages(), "");
}

TEST_F(ScriptInstances, ForEachVariableWalksDeclarationsInOrder) {
  Scripter* s = Register("obj", "int a; function f() { }; float b; string c; object d;");
  std::vector<std::string> seen;
  s->ForEachVariable(
      [](int32_t type, int32_t id, void* user) {
        // The callback captures nothing, so the list it fills has to come in through the user
        // pointer.
        static_cast<std::vector<std::string>*>(user)->push_back(std::to_string(type) +
                                                                NameText(id));
      },
      &seen);
  // Functions are walked together with the variables. The digit is the declared type: 1 int, 2
  // float, 3 function, 4 string, 5 object.
  EXPECT_EQ(seen, (std::vector<std::string>{"1a", "3f", "2b", "4c", "5d"}));
}

TEST_F(ScriptInstances, DuplicateNamesKeepBothAndFindTheFirst) {
  Scripter* first = Register("twin", "int a;");
  // The duplicate is reported but still created, which is why the count below is 2.
  Scripter* second = RegisterScripterFromSource("twin", "twin");
  EXPECT_EQ(AllMessages(), "Scripter twin already registered\n");
  EXPECT_EQ(ScripterCount(), 2);
  EXPECT_EQ(FindScripter(InternName("twin")), first);
  // Deleting by name removes only the instance that the lookup finds, here the first; the second
  // then becomes reachable under the same name.
  DeleteScripter(InternName("twin"));
  EXPECT_EQ(FindScripter(InternName("twin")), second);
  EXPECT_EQ(FindScripterByName("twin"), second);
  // Names are matched with their case, so "Twin" is not "twin".
  EXPECT_EQ(FindScripterByName("Twin"), nullptr);
}

TEST_F(ScriptInstances, DeletionMovesTheLastIntoThePlace) {
  Scripter* a = Register("a", "");
  Register("b", "");
  Scripter* c = Register("c", "");
  // b sits at index 1 of a, b, c, and c takes its place. An index kept across a deletion can
  // therefore stand for another instance, or for none.
  DeleteScripter(InternName("b"));
  EXPECT_EQ(ScripterAt(0), a);
  EXPECT_EQ(ScripterAt(1), c);
  DeleteScripter(InternName("nobody"));
  EXPECT_EQ(AllMessages(), "Scripter not found in delete 'nobody'\n");
  // Deletion by pointer follows the same rule: c moves from index 1 to index 0.
  DeleteScripterInstance(a);
  EXPECT_EQ(ScripterAt(0), c);
  EXPECT_EQ(ScripterCount(), 1);
}

// A native that deletes the running instance (a level change does) must not free what runs.
ScriptValue DeleteCaller(const ScriptValue*) {
  DeleteScripter(InternName("doomed"));
  return ScriptValue::None();
}

TEST_F(ScriptInstances, AnInstanceDeletedDuringItsCallGoesWhenTheCallEnds) {
  RegisterScriptFunction("deleteme", DeleteCaller);
  // f assigns and reads n after deleteme has returned, so the variables of the instance must
  // outlive the native's request to delete it.
  Scripter* s = Register("doomed", "int n; function f() { deleteme(); n = 3; return n; };");
  EXPECT_EQ(Call(s, "f"), "int 3");
  // By now the instance is gone from the registry, and s must not be used any more.
  EXPECT_EQ(FindScripter(InternName("doomed")), nullptr);
}

// The value of an assignment to another object may delete that object (a level change does).
ScriptValue DeleteDoor(const ScriptValue*) {
  DeleteScripter(InternName("door"));
  return ScriptValue::Int(6);
}

TEST_F(ScriptInstances, AnObjectDeletedWhileItsVariableIsComputedGoesAfterTheAssignment) {
  RegisterScriptFunction("deletedoor", DeleteDoor);
  Register("door", "int hp;");
  // door is deleted while the right side is computed, before the 6 has been stored. The target has
  // to stay valid until then, and the test expects no message about a missing object.
  Scripter* s = Register("hero", "function f() { door.hp = deletedoor(); return 1; };");
  EXPECT_EQ(Call(s, "f"), "int 1");
  EXPECT_EQ(FindScripter(InternName("door")), nullptr);
  EXPECT_EQ(AllMessages(), "");
}

// The text a deleted instance returns is read by its caller after the call has ended.
TEST_F(ScriptInstances, ATextReturnedByADeletedInstanceStaysReadableForItsCaller) {
  RegisterScriptFunction("deletedoor", DeleteDoor);
  // The returned text is a literal of door's own script, and door is deleted before the return is
  // reached.
  Register("door", "function bye() { deletedoor(); return \"farewell\"; };");
  Scripter* s = Register("hero", "string s; function f() { s = door.bye(); return s; };");
  EXPECT_EQ(Call(s, "f"), "string farewell");
  EXPECT_EQ(FindScripter(InternName("door")), nullptr);
}

TEST_F(ScriptInstances, CallObjectFunctionByName) {
  Register("door", "function open() { return 1; };");
  // A null argument array stands for a call without arguments.
  EXPECT_EQ(FormatScriptValue(CallObjectFunction(InternName("door"), InternName("open"), nullptr)),
            "int 1");
  // No object is called gate, so the call gives none and one message. The successful call before
  // it must have added nothing.
  EXPECT_EQ(FormatScriptValue(CallObjectFunction(InternName("gate"), InternName("open"), nullptr)),
            "none");
  EXPECT_EQ(AllMessages(), "Script function not found gate.open\n");
}

// Creating an object from a native parses its script: the caller's instance is current again.
ScriptValue CreateObject(const ScriptValue*) {
  RegisterScripterFromSource("created", "created");
  return ScriptValue::None();
}

TEST_F(ScriptInstances, CurrentInstanceIsRestoredAfterObjectCreation) {
  files.Add("created.s", "int z;");
  RegisterScriptFunction("create", CreateObject);
  // this is evaluated after create has parsed another script. It yields maker only if the parse
  // puts the calling instance back as the current one.
  Scripter* s = Register("maker", "function f() { create(); return this; };");
  EXPECT_EQ(Call(s, "f"), "name maker");
  EXPECT_NE(FindScripter(InternName("created")), nullptr);
}

TEST_F(ScriptInstances, RecursionSharesParametersAndLocals) {
  // Written as scripts must be: n is passed on before the recursion overwrites it.
  Scripter* s = Register("obj",
                         "function fib(int n) { if (n < 2) return n; "
                         "return rest(n, fib(n + -1)); }; "
                         "function rest(int m, int a) { return a + fib(m + -2); }; "
                         "function naive(int n) { if (n < 2) return n; "
                         "return naive(n + -1) + naive(n + -2); };");
  // fib passes n to rest as an evaluated argument before fib(n + -1) overwrites the shared n, and
  // rest evaluates a before its own recursion. So rest(10, 34) gives 34 + fib(8) = 34 + 21 = 55.
  ScriptValue ten[] = {ScriptValue::Int(10), ScriptValue::None()};
  EXPECT_EQ(Call(s, "fib", ten), "int 55");
  // naive reads n again after its first recursion has changed it. For n = 2, naive(1) leaves n at
  // 1, the second call becomes naive(-1), and the sum is 1 + -1 = 0 instead of 1.
  EXPECT_NE(Call(s, "naive", ten), "int 55");
}

// Texts longer than a pool block have an allocation of their own, so that freeing one still in
// use is a use after free (which the sanitizer build reports) and its bytes may be reused at once.
const std::string kFirstText(kNodeBlockSize + 200, 'a');
// As long as the first text but made of another letter, so reused memory would show as b in the
// result.
const std::string kLaterText(kNodeBlockSize + 200, 'b');

ScriptValue Refill(const ScriptValue*) {
  FindScripter(InternName("obj"))
      ->SetVariable(InternName("s"), ScriptValue::String(kLaterText.c_str()));
  return ScriptValue::None();
}

TEST_F(ScriptInstances, AReplacedTextLivesUntilTheOutermostCallEnds) {
  // The argument array holds s's old text while h replaces it, twice.
  RegisterScriptFunction("refill", Refill);
  // g's first argument is evaluated from s before h() runs. h then replaces s with a literal, and
  // refill replaces it again, so s has let go of the first text before g reads it.
  Scripter* s = Register("obj",
                         "string s; function h() { s = \"a much longer text than x\"; refill(); "
                         "return 0; }; function g(string a, int b) { return a; }; "
                         "function f() { return g(s, h()); };");
  s->SetVariable(InternName("s"), ScriptValue::String(kFirstText.c_str()));
  EXPECT_EQ(Call(s, "f"), "string " + kFirstText);
  EXPECT_EQ(FormatScriptValue(s->GetVariable(InternName("s"))), "string " + kLaterText);
}

// A text already evaluated (an argument waiting for the call) keeps its value when the variable
// or parameter it came from is assigned again.
TEST_F(ScriptInstances, AnEvaluatedTextIsNotOverwrittenByALaterAssignment) {
  // Both calls of id return the same parameter p. The first result must keep "alpha" while the
  // second call assigns "omega" to p.
  Scripter* s = Register("obj",
                         "function id(string p) { return p; };\n"
                         "function first(string a, string b) { return a; };\n"
                         "function f() { return first(id(\"alpha\"), id(\"omega\")); };\n"
                         "function swap(string a, string b, int n) {\n"
                         "  if (n == 0) return b; return swap(b, a, 0); };\n");
  EXPECT_EQ(Call(s, "f"), "string alpha");
  // swap calls itself with a and b exchanged, so both arguments must be evaluated before either
  // parameter is assigned. From "x", "y", 1 the inner call gets a = "y", b = "x", n = 0 and
  // returns "x".
  ScriptValue args[] = {ScriptValue::String("x"), ScriptValue::String("y"), ScriptValue::Int(1),
                        ScriptValue::None()};
  EXPECT_EQ(Call(s, "swap", args), "string x");
  EXPECT_EQ(AllMessages(), "");
}

TEST_F(ScriptInstances, TooManyPendingDeclarationsOverflowTheParserStack) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "int v" + std::to_string(i) + ";\n";
  Scripter* s = Register("big", text);
  // The overflow drops the whole script: the declarations read before it are not kept either, and
  // it is reported once.
  EXPECT_EQ(s->declarations, nullptr);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_NE(AllMessages().find("parser stack overflow"), std::string::npos) << AllMessages();
}

// Files cannot carry such tokens (lines are cut at 255 characters); the lexer bounds them anyway.
TEST_F(ScriptInstances, LongTokensAreCutWithAMessage) {
  ScriptSourceText& source = CurrentScriptSource();
  source.Clear();
  source.text = "int " + std::string(1100, 'a') + ";";
  source.files = {"direct"};
  source.lines = {{0, 1}};
  // The constructor parses whatever the current source holds, so text, files and lines have to be
  // set before it runs.
  Scripter s(InternName("obj"), "direct");
  EXPECT_EQ(AllMessages(), "direct(1): Identifier longer than 1023 characters is cut\n");
  // Of the 1100 characters the first 1023 form the name and the other 77 are dropped. Were they
  // read as a second identifier, a parse error would join the message above.
  EXPECT_NE(s.FindIntVariable(InternName(std::string(1023, 'a').c_str())), nullptr);
}

TEST_F(ScriptInstances, DuplicateNativesReachTheFirst) {
  RegisterScriptFunction("dup", [](const ScriptValue*) { return ScriptValue::Int(1); });
  RegisterScriptFunction("dup", [](const ScriptValue*) { return ScriptValue::Int(2); });
  // The later registration does not replace the earlier one. Null arguments are fine here because
  // neither lambda reads them.
  EXPECT_EQ(FormatScriptValue(CallNativeFunction(InternName("dup"), nullptr)), "int 1");
  EXPECT_EQ(FormatScriptValue(CallNativeFunction(InternName("nonative"), nullptr)), "none");
}

}  // namespace
