// The game-object base class: construction, names, the script's nameID and variables files,
// the extra-data lines, the save record's header and body, and what destruction gives back.
#include <cstring>
#include <string>

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/name_table.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/data_file_writer.h"

namespace {

using GameObjectBase = GameObjectTest;

}  // namespace

// The two objects are constructed back to back because ids are handed out in sequence; another
// construction in between would break the id check.
TEST_F(GameObjectBase, ANewObjectIsEnabledUnlinkedAndAnswersTheDefaults) {
  GameObject object(nullptr);
  GameObject after(nullptr);
  EXPECT_EQ(after.id, object.id + 1);
  EXPECT_EQ(object.enabled, 1);
  // OR-ing the fields gives 0 only when each one is 0, so one expectation covers the whole group.
  EXPECT_EQ(object.to_kill | object.initialised | object.nameID | object.flag, 0);
  EXPECT_EQ(object.lightCount | object.soundCount, 0);
  // The AND of the four sides is -1, all bits set, only when each side is -1 itself.
  EXPECT_EQ(object.boundingRect.left & object.boundingRect.top & object.boundingRect.right &
                object.boundingRect.bottom,
            -1);
  EXPECT_EQ(object.prev, nullptr);
  EXPECT_EQ(object.next, nullptr);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
  EXPECT_STREQ(object.GetClassName(), "GameObject");
  EXPECT_STREQ(object.GetName(), "unnamed");
  EXPECT_EQ(object.GetTypeCode(), kTypeGameObject);
  EXPECT_EQ(object.IsActor() | object.IsHero() | object.IsItem() | object.IsWeapon() |
                object.IsLevel() | object.IsFighter() | object.IsActiveArea() |
                object.IsPersistent(),
            0);
  EXPECT_EQ(object.IsCreature(), 1);
  // The vector starts non-zero so that a GetPosition that wrote nothing would leave a sum of 6 and
  // fail.
  Vec3 position = {1, 2, 3};
  object.GetPosition(position);
  EXPECT_EQ(position.x + position.y + position.z, 0.0f);
  object.boundingRect = {1, 2, 3, 4};
  object.ResetScreenRect();
  EXPECT_EQ(object.boundingRect.right, -1);
  object.Init();
  EXPECT_EQ(object.initialised, 1);
}

// Each script's init gives its variable the value 42, and the object starts with nameID 7. A
// result of 42 means the script was read; 7 means the variable had the wrong name or type and the
// field was left alone.
TEST_F(GameObjectBase, ReadNameIdTakesOnlyAnIntNamedNameId) {
  struct Case {
    const char* script;
    int32_t expected;
  } cases[] = {{"int nameID; function init() { nameID = 42; };", 42},
               {"int other; function init() { other = 42; };", 7},
               {"float nameID; function init() { nameID = 42; };", 7}};
  int number = 0;
  for (const Case& c : cases) {
    Scripter* script = Script("probe" + std::to_string(number++), c.script);
    // The call has to come before ReadNameID, since it is what puts 42 into the variable.
    script->CallFunction(InternName("init"), nullptr);
    GameObject object(script);
    object.nameID = 7;
    object.ReadNameID();
    EXPECT_EQ(object.nameID, c.expected) << c.script;
    // The number was already incremented when the script was named, so this object's name ends in
    // number - 1.
    EXPECT_STREQ(object.GetName(), ("probe" + std::to_string(number - 1)).c_str());
  }
  GameObject unscripted(nullptr);
  unscripted.nameID = 3;
  unscripted.ReadNameID();
  EXPECT_EQ(unscripted.nameID, 3);
}

TEST_F(GameObjectBase, ExtraDataStopsAtTheFirstEmptyLineAndSkipsLinesWithoutEquals) {
  // The line without an equals sign must not reach ParseExtraKey, a second equals sign stays part
  // of its line, and d=4 lies beyond the empty line that closes the block.
  ReadStreams in("a=1\r\nb\r\nc=2=3\r\n\r\nd=4\r\n", "");
  StubObject object("o");
  object.ReadExtraData(in.text, in.blob);
  EXPECT_EQ(StubObject::LogText(), "o.ParseExtraKey a=1 o.ParseExtraKey c=2=3");
  char line[64];
  // Reading on from the same stream shows where ReadExtraData stopped: the empty line is consumed
  // and nothing after it.
  ASSERT_NE(in.text.ReadLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "d=4\n");
  // The log is shared by all stubs, so the calls of the first half are dropped before the second.
  StubObject::Log().clear();
  ReadStreams ended("e=5", "");  // the end of the stream ends the block too
  object.ReadExtraData(ended.text, ended.blob);
  EXPECT_EQ(StubObject::LogText(), "o.ParseExtraKey e=5");
}

// Two objects may share a name (lamp.a.itm and lamp.b.itm): each deletes its own instance.
TEST_F(GameObjectBase, DestructionDeletesTheObjectsOwnScriptInstance) {
  // Both scripts are called lamp, but f returns 1 in one and 2 in the other, which tells the
  // instances apart.
  Scripter* first = Script("lamp", "int x; function f() { return 1; };");
  Scripter* second = Script("lamp", "int y; function f() { return 2; };");
  auto* keep = new GameObject(first);
  delete new GameObject(second);
  // The count alone would also be 1 if the wrong instance had been deleted, so the survivor's
  // pointer and the result of f are checked as well.
  EXPECT_EQ(ScripterCount(), 1);
  EXPECT_EQ(ScripterAt(0), first);
  EXPECT_EQ(first->CallFunction(InternName("f"), nullptr).i, 1);
  delete keep;
  EXPECT_EQ(ScripterCount(), 0);
}

TEST_F(GameObjectBase, SavingScriptVariablesIsADevelopmentTool) {
  GameObject object(nullptr);
  // Emptied first, so that text left by an earlier error cannot satisfy the search below.
  ClearErrorText();
  EXPECT_THROW(object.SaveScriptVariables(), Exception);
  // The search covers the module path, the number and the condition, so changing any of them in
  // the reported text means changing this line too.
  EXPECT_NE(strstr(KernelErrorText, "main/gameobj/gameobj(486) : trybBD == 1"), nullptr)
      << KernelErrorText;
}

TEST_F(GameObjectBase, TheVariablesFileSetsDeclaredIntsAndFloatsOnly) {
  // One line for each case: a declared int, a float, a string, an undeclared name, a line without
  // an equals sign, and a number followed by other text, of which only the leading -4 counts.
  WriteFixtureFile("common.dat",
                   DataFileImage({{"variables\\door.var",
                                   "hp=12\r\nspeed=2.5\r\nlabel=text\r\nmissing=3\r\nnoequals\r\n"
                                   "hp2=-4 apples\r\n"}}));
  ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
  Scripter* door = Script("door", "int hp; int hp2; float speed; string label;");
  Scripter* wall = Script("wall", "int hp;");
  GameObject object(door);
  object.LoadScriptVariables();
  EXPECT_EQ(*door->FindIntVariable(InternName("hp")), 12);
  EXPECT_EQ(*door->FindIntVariable(InternName("hp2")), -4);
  EXPECT_EQ(*door->FindFloatVariable(InternName("speed")), 2.5f);
  // The file does hold label=text, but string variables are not set, so the pointer is still null.
  EXPECT_EQ(door->GetVariable(InternName("label")).s, nullptr);
  GameObject withoutFile(wall);
  withoutFile.LoadScriptVariables();  // no "variables\wall.var": nothing happens
  EXPECT_EQ(*wall->FindIntVariable(InternName("hp")), 0);
  CommonDataFile.Close();
}

TEST_F(GameObjectBase, TheSaveRecordHeaderAndBodyRoundTrip) {
  Scripter* script = Script("door", "int x;");
  GameObject scripted(script);
  GameObject plain(nullptr);
  plain.nameID = 5;
  plain.enabled = 0;
  plain.flag = 200;
  plain.boundingRect = {10, 20, 30, 40};
  // The order of the calls is the order of the expected text: two headers, then the body of the
  // plain object only.
  Written saved = Write([&](DStream& text, DStream& blob) {
    scripted.SaveHeader(text, blob);
    plain.SaveHeader(text, blob);
    plain.SaveBody(text, blob);
  });
  std::string id = std::to_string(plain.id);
  // The scripted object adds script and name lines that the plain one lacks. The plain object's id
  // appears twice, once from its header and once at the start of its body.
  EXPECT_EQ(saved.text, "class: GameObject\r\nscript: door\r\nname: door\r\nid: " +
                            std::to_string(scripted.id) + "\r\nclass: GameObject\r\nid: " + id +
                            "\r\nid: " + id +
                            "\r\nflag=200\r\nboundingRect=0\r\nto_kill=0\r\nenabled=0\r\n"
                            "nameID=5\r\n\r\n\r\n\r\n");
  // The sides of the rectangle are not in the text; they travel in the blob, four values of 4
  // bytes each.
  ASSERT_EQ(saved.blob.size(), 16u);
  // The reader of the object list takes the body's id line; the body follows.
  size_t body = saved.text.find("flag=");
  // Cutting at flag= drops both headers and the body's id line, leaving the stream where Load
  // expects it.
  ReadStreams in(saved.text.substr(body), saved.blob);
  StubObject copy("copy");
  EXPECT_TRUE(copy.Load(in.text, in.blob));
  EXPECT_EQ(copy.nameID, 5);
  EXPECT_EQ(copy.enabled, 0);
  EXPECT_EQ(copy.flag, 200);
  EXPECT_EQ(copy.boundingRect.bottom, 40);
  EXPECT_EQ(StubObject::LogText(), "");  // an empty extra-data block
  char line[8];
  EXPECT_EQ(in.text.ReadLine(line, sizeof line), nullptr);  // the body was read to its end
}
