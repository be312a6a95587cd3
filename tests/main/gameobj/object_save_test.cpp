// Object save records: the header and body forms, lists parsed into their records before any
// object is made and read back in header order whatever the bodies' order, structural damage
// named or raising "Save file currupt" and leaving the world list as it was, and the
// script-variable block's value forms.
#include "main/gameobj/gameobj/object_save.h"

#include <string>

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/delayer.h"
#include "tests/main/gameobj/gameobj_fixture.h"

namespace {

// The tests write lists to text and a byte blob, or feed hand-made text to the readers, and then
// look at the world list or the snapshots to see where the objects went.
class ObjectSaveTest : public GameObjectTest {
 protected:
  // The readers make objects from the class names in the headers, so the registry has to be filled
  // before a test reads anything.
  void SetUp() override {
    GameObjectTest::SetUp();
    InitClassRegistry();
  }
  // Two script-less objects in a list: a GameObject and a Delayer.
  static GameObject* TwoObjects() {
    auto* first = new GameObject(nullptr);
    auto* second = new Delayer(0, nullptr);
    second->timeout = 77;
    // Linked by hand and not through the world list, so the test that asks for the list must
    // release it with Free.
    first->next = second;
    second->prev = first;
    return first;
  }
  static void Free(GameObject* list) {
    while (list != nullptr) {
      // The link is read before the delete, because it goes with the object.
      GameObject* next = list->next;
      delete list;
      list = next;
    }
  }
};

TEST_F(ObjectSaveTest, AScriptlessObjectWritesClassAndIdAndAnEmptyScriptBlock) {
  GameObject* list = TwoObjects();
  // New objects take their ids from a running counter, so the expected text is built from the
  // actual ids and not from constants.
  const int32_t firstId = list->id, secondId = list->next->id;
  Written out = Write([&](DStream& text, DStream& blob) { WriteObjectList(list, text, blob); });
  // All headers come first as class and id pairs, and one blank line ends them; the bodies follow.
  const std::string headers = "class: GameObject\r\nid: " + std::to_string(firstId) +
                              "\r\nclass: Delayer\r\nid: " + std::to_string(secondId) + "\r\n\r\n";
  EXPECT_EQ(out.text.substr(0, headers.size()), headers);
  // After nameID=0 and its line end come three blank lines, which close the attribute,
  // script-variable and extra-data blocks. The last two are empty here. The value of boundingRect
  // is an offset into the blob, 0 for the first block, and not the rectangle itself.
  const std::string firstBody = "id: " + std::to_string(firstId) +
                                "\r\nflag=0\r\nboundingRect=0\r\nto_kill=0\r\nenabled=1\r\nnameID=0"
                                "\r\n\r\n\r\n\r\n";
  EXPECT_EQ(out.text.substr(headers.size(), firstBody.size()), firstBody);
  EXPECT_EQ(out.text.substr(out.text.size() - 4), "[]\r\n");
  EXPECT_EQ(out.text.find("Saving"), std::string::npos);
  Free(list);

  // An empty list still writes the blank line that ends the headers and the closing "[]", so a
  // reader meets the same structure.
  Written empty = Write([](DStream& text, DStream& blob) { WriteObjectList(nullptr, text, blob); });
  EXPECT_EQ(empty.text, "\r\n[]\r\n");
}

TEST_F(ObjectSaveTest, BodiesInAnotherOrderSelectTheirObjectsById) {
  // The headers name 40 and then 41, the bodies come as 41 and then 40. A reader that paired them
  // by position would put timeout and nameID=5 on the wrong object.
  const std::string text =
      "class: GameObject\nid: 40\nclass: Delayer\nid: 41\n\n"
      "id: 41\ntimeout=77\nnameID=5\n\n\n\n"
      "id: 40\nnameID=4\n\n\n\n[]\n";
  ReadStreams in(text, "");
  // Objects read back keep their saved ids, and the counter for new ones must come out unchanged.
  const int32_t counter = NextObjectId;
  // This section name sends the objects to the world list; with another name, such as "yard", they
  // become a snapshot.
  ReadObjectSection(kWorldSectionName, in.text, in.blob);
  EXPECT_EQ(NextObjectId, counter);
  GameObject* first = WorldObjectListHead();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  // The list follows the headers, so 40 is first although its body was read last.
  EXPECT_EQ(first->id, 40);
  EXPECT_EQ(first->nameID, 4);
  EXPECT_STREQ(first->next->GetClassName(), "Delayer");
  EXPECT_EQ(first->next->nameID, 5);
  EXPECT_EQ(static_cast<Delayer*>(first->next)->timeout, 77);
}

TEST_F(ObjectSaveTest, StructuralDamageRaisesAndLeavesTheWorldListAsItWas) {
  // An object already in the world, against which a partly applied load would show.
  auto* resident = new GameObject(nullptr);
  AddObject(resident);
  // Each text breaks one thing: a wrong key, an id line without its colon, a body whose id has no
  // header, a line that is no body, a missing end. The last one is well formed, but its class name
  // is not registered, so it fails at a later step than the others.
  const char* damaged[] = {
      "klass: GameObject\nid: 1\n\nid: 1\n\n\n\n[]\n",
      "class: GameObject\nidx 1\n\nid: 1\n\n\n\n[]\n",
      "class: GameObject\nid: 1\n\nid: 2\n\n\n\n[]\n",
      "class: GameObject\nid: 1\n\nnot a body\n",
      "class: GameObject\nid: 1\n\nid: 1\n",  // ends before "[]"
      "class: Nothing\nid: 1\n\nid: 1\n\n\n\n[]\n",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    ReadStreams in(text, "");
    EXPECT_THROW(ReadObjectSection("yard", in.text, in.blob), Exception);
    EXPECT_EQ(WorldObjectListHead(), resident);
    EXPECT_EQ(resident->next, nullptr);
    // The section is not the world's, so a failure must not leave a half-built snapshot behind
    // either.
    EXPECT_EQ(FindSnapshot("yard"), nullptr);
  }
}

// A list is parsed whole before any object is made: the headers' classes and ids, the bodies in
// the file's order with their ranges, and the byte blocks their attributes name (a second line
// of a name goes to the name's first descriptor, as the loader takes it).
TEST_F(ObjectSaveTest, AListIsParsedIntoRecordsBodiesAndByteBlocks) {
  // The text of one body after its id line: two attributes, then the three blank lines that end
  // its blocks.
  const std::string body41 = "boundingRect=0\ntimeout=77\n\n\n\n";
  // The second body tests the odd lines: boundingRect appears twice, "no equals" has no value, and
  // v=1 stands in the script-variable block. None of them makes the parse fail.
  const std::string text = "class: GameObject\nid: 40\nclass: Delayer\nid: 41\n\nid: 41\n" +
                           body41 +
                           "id: 40\nboundingRect=16\nboundingRect=99\nno equals\n\nv=1\n\n\n"
                           "[]\nafter\n";
  SaveTextReader lines(text);
  SavedObjectList list;
  ASSERT_TRUE(ParseObjectList(lines, list)) << lines.Failure();
  EXPECT_EQ(WorldObjectListHead(), nullptr);
  ASSERT_EQ(list.headers.size(), 2u);
  EXPECT_EQ(list.headers[0].className, "GameObject");
  EXPECT_EQ(list.headers[0].id, 40);
  // False because the header has no "script:" line between its class and its id.
  EXPECT_FALSE(list.headers[0].scripted);
  EXPECT_EQ(list.headers[1].className, "Delayer");
  ASSERT_EQ(list.bodies.size(), 2u);
  EXPECT_EQ(list.bodies[0].id, 41);
  // The range starts after the body's id line and runs through its last blank line, so cutting it
  // from the text gives body41 exactly.
  const SaveTextRange& range = list.bodies[0].blocks;
  EXPECT_EQ(text.substr(range.begin, range.end - range.begin), body41);
  ASSERT_EQ(list.bodies[0].byteBlocks.size(), 1u);
  EXPECT_EQ(list.bodies[0].byteBlocks[0].offset, 0);
  // The text holds only the offset; the count of 16 bytes comes from the attribute.
  EXPECT_EQ(list.bodies[0].byteBlocks[0].count, 16);
  EXPECT_EQ(list.bodies[1].id, 40);
  ASSERT_EQ(list.bodies[1].byteBlocks.size(), 2u);
  EXPECT_EQ(list.bodies[1].byteBlocks[0].attribute, "boundingRect");
  EXPECT_EQ(list.bodies[1].byteBlocks[0].offset, 16);
  // The repeated line is recorded as a block of its own, at 99, and does not overwrite the one at
  // 16.
  EXPECT_EQ(list.bodies[1].byteBlocks[1].offset, 99);
  // The reader stops right after the "[]" line, so whatever follows the list can be read from
  // there.
  EXPECT_EQ(text.substr(lines.Position()), "after\n");

  // Read from a stream, the list is built and the stream left after its "[]".
  ReadStreams in(text, std::string(32, '\0'));
  ReadObjectSection("yard", in.text, in.blob);
  char next[16];
  ASSERT_NE(in.text.ReadLine(next, sizeof next), nullptr);
  EXPECT_STREQ(next, "after\n");
  ASSERT_NE(FindSnapshot("yard"), nullptr);
}

TEST_F(ObjectSaveTest, AListWhoseStructureFailsNamesWhatFailed) {
  // Each failure names the part being read when the structure broke. Text after the number, as in
  // "id: 1 2", is refused. A header takes one body only, so a second body of id 1 matches no
  // header, and a header still unmatched at "[]" is an error too.
  struct Case {
    const char* text;
    const char* failure;
  } cases[] = {
      {"klass: GameObject\nid: 1\n\n", "a header without \"class:\""},
      {"class: GameObject\nidx 1\n\n", "a header's \"id:\" line"},
      {"class: GameObject\nid: 1 2\n\n", "a header's \"id:\" line"},
      {"class: GameObject\nscript: a.obs\nname:\nid: 1\n\n", "a header's \"name:\" line"},
      {"class: GameObject\nscript: a.obs\n", "the text ends inside the headers"},
      {"class: GameObject\nid: 1\n\nid: 2\n\n\n\n[]\n", "a body of id 2 that matches no header"},
      {"class: GameObject\nid: 1\n\nid: 1\n\n\n\nid: 1\n\n\n\n[]\n",
       "a body of id 1 that matches no header"},
      {"class: GameObject\nid: 1\nclass: GameObject\nid: 2\n\nid: 1\n\n\n\n[]\n",
       "a header without its body"},
      {"class: GameObject\nid: 1\n\nnot a body\n", "a body without its \"id:\" line"},
      {"class: GameObject\nid: 1\n\nid: 1\nnameID=3\n", "the text ends inside an attribute block"},
      {"class: GameObject\nid: 1\n\nid: 1\n\n\n", "the text ends inside an extra-data block"},
      {"class: GameObject\nid: 1\n\nid: 1\n\n\n\n", "the text ends inside the bodies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SaveTextReader lines(c.text);
    SavedObjectList list;
    EXPECT_FALSE(ParseObjectList(lines, list));
    EXPECT_EQ(lines.Failure(), c.failure);
  }
}

TEST_F(ObjectSaveTest, AnotherSectionBecomesASnapshotReplacingOneOfItsName) {
  // Both rounds write to the section "yard", first with an object of id 50 and then of id 60.
  for (int32_t id : {50, 60}) {
    std::string text = "class: GameObject\nid: " + std::to_string(id) +
                       "\n\nid: " + std::to_string(id) + "\n\n\n\n[]\n";
    ReadStreams in(text, "");
    ReadObjectSection("yard", in.text, in.blob);
  }
  LocationSnapshot* yard = FindSnapshot("yard");
  ASSERT_NE(yard, nullptr);
  // With no second snapshot behind it and id 60 inside, the later read replaced the earlier one
  // instead of adding to it.
  EXPECT_EQ(yard->next, nullptr);
  ASSERT_NE(yard->objects, nullptr);
  EXPECT_EQ(yard->objects->id, 60);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
}

TEST_F(ObjectSaveTest, ScriptVariablesKeepTheirTypes) {
  GameObject object(Script("vars",
                           "int count; float share; string code; string note;"
                           "function init() { count = 7; share = 0.5; code = \"12\";"
                           " };"));
  object.scripter->CallFunction(InternName("init"), nullptr);
  // A value with a line break cannot fit the one-line form: only "one" is written, as the expected
  // text shows.
  object.scripter->SetVariable(InternName("note"), ScriptValue::String("one\ntwo"));
  Written out = Write([&](DStream& text, DStream&) { WriteScriptVariables(object, text); });
  // The text carries no types: the string "12" is written without quotes, just like the number 7.
  // A float gets six decimals, and a blank line ends the block.
  EXPECT_EQ(out.text, "count=7\r\nshare=0.500000\r\ncode=12\r\nnote=one\r\n\r\n");
  // This script never assigns code, so its type after the read cannot be left over from an earlier
  // value.
  GameObject back(Script("vars2",
                         "int count; float share; string code; string note;"
                         "function init() { note = \"\"; };"));
  back.scripter->CallFunction(InternName("init"), nullptr);
  ReadStreams in(out.text, "");
  ReadScriptVariables(back, in.text);
  ScriptValue code = back.scripter->GetVariable(InternName("code"));
  // The value looks like a number but must come back as a string, as the variable is declared.
  ASSERT_EQ(code.type, SV_STRING);
  EXPECT_STREQ(code.s, "12");
  ScriptValue count = back.scripter->GetVariable(InternName("count"));
  EXPECT_EQ(count.type, SV_INT);
  EXPECT_EQ(count.i, 7);
}

}  // namespace
