// Object save records: the header and body forms, lists read back in header order whatever the
// bodies' order, structural damage raising "Save file currupt" and leaving the world list as it
// was, and the script-variable block's value forms.
#include "main/gameobj/gameobj/object_save.h"

#include <string>

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj_services.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/effect_classes.h"
#include "tests/main/gameobj/gameobj_fixture.h"

namespace {

class ObjectSaveTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    InitClassRegistry();
  }
  // Two script-less objects in a list: a GameObject and a Delayer.
  static GameObject* TwoObjects() {
    auto* first = new GameObject(nullptr);
    auto* second = new Delayer(nullptr);
    second->timeout = 77;
    first->next = second;
    second->prev = first;
    return first;
  }
  static void Free(GameObject* list) {
    while (list != nullptr) {
      GameObject* next = list->next;
      delete list;
      list = next;
    }
  }
};

TEST_F(ObjectSaveTest, AScriptlessObjectWritesClassAndIdAndAnEmptyScriptBlock) {
  GameObject* list = TwoObjects();
  const int32_t firstId = list->id, secondId = list->next->id;
  Written out = Write([&](DStream& text, DStream& blob) { WriteObjectList(list, text, blob); });
  const std::string headers = "class: GameObject\r\nid: " + std::to_string(firstId) +
                              "\r\nclass: Delayer\r\nid: " + std::to_string(secondId) + "\r\n\r\n";
  EXPECT_EQ(out.text.substr(0, headers.size()), headers);
  const std::string firstBody = "id: " + std::to_string(firstId) +
                                "\r\nflag=0\r\nboundingRect=0\r\nto_kill=0\r\nenabled=1\r\nnameID=0"
                                "\r\n\r\n\r\n\r\n";
  EXPECT_EQ(out.text.substr(headers.size(), firstBody.size()), firstBody);
  EXPECT_EQ(out.text.substr(out.text.size() - 4), "[]\r\n");
  EXPECT_EQ(out.text.find("Saving"), std::string::npos);
  Free(list);

  Written empty = Write([](DStream& text, DStream& blob) { WriteObjectList(nullptr, text, blob); });
  EXPECT_EQ(empty.text, "\r\n[]\r\n");
}

TEST_F(ObjectSaveTest, BodiesInAnotherOrderSelectTheirObjectsById) {
  const std::string text =
      "class: GameObject\nid: 40\nclass: Delayer\nid: 41\n\n"
      "id: 41\ntimeout=77\nnameID=5\n\n\n\n"
      "id: 40\nnameID=4\n\n\n\n[]\n";
  ReadStreams in(text, "");
  const int32_t counter = NextObjectId;
  ReadObjectSection(kWorldSectionName, in.text, in.blob);
  EXPECT_EQ(NextObjectId, counter);
  GameObject* first = WorldObjectListHead();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->id, 40);
  EXPECT_EQ(first->nameID, 4);
  EXPECT_STREQ(first->next->GetClassName(), "Delayer");
  EXPECT_EQ(first->next->nameID, 5);
  EXPECT_EQ(static_cast<Delayer*>(first->next)->timeout, 77);
}

TEST_F(ObjectSaveTest, StructuralDamageRaisesAndLeavesTheWorldListAsItWas) {
  auto* resident = new GameObject(nullptr);
  AddObject(resident);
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
    EXPECT_EQ(FindSnapshot("yard"), nullptr);
  }
}

TEST_F(ObjectSaveTest, AnotherSectionBecomesASnapshotReplacingOneOfItsName) {
  for (int32_t id : {50, 60}) {
    std::string text = "class: GameObject\nid: " + std::to_string(id) +
                       "\n\nid: " + std::to_string(id) + "\n\n\n\n[]\n";
    ReadStreams in(text, "");
    ReadObjectSection("yard", in.text, in.blob);
  }
  LocationSnapshot* yard = FindSnapshot("yard");
  ASSERT_NE(yard, nullptr);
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
  object.scripter->SetVariable(InternName("note"), ScriptValue::String("one\ntwo"));
  Written out = Write([&](DStream& text, DStream&) { WriteScriptVariables(object, text); });
  EXPECT_EQ(out.text, "count=7\r\nshare=0.500000\r\ncode=12\r\nnote=one\r\n\r\n");
  GameObject back(Script("vars2",
                         "int count; float share; string code; string note;"
                         "function init() { note = \"\"; };"));
  back.scripter->CallFunction(InternName("init"), nullptr);
  ReadStreams in(out.text, "");
  ReadScriptVariables(back, in.text);
  ScriptValue code = back.scripter->GetVariable(InternName("code"));
  ASSERT_EQ(code.type, SV_STRING);
  EXPECT_STREQ(code.s, "12");
  ScriptValue count = back.scripter->GetVariable(InternName("count"));
  EXPECT_EQ(count.type, SV_INT);
  EXPECT_EQ(count.i, 7);
}

}  // namespace
