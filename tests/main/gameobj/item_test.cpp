// Items: the bound variables, Init's order and loads, persistence by place, the owner and the
// hands of an actor, the walk target, placing on an area's points, the glint, the box pose,
// the walk circle and the attribute block.
#include "main/gameobj/gameobj/item.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/bitmapengine/model_brightness.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/triangle_batch.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/areas_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/model_writer.h"
#include "tests/support/object_scripts.h"
#include "tests/support/test_fighters.h"

namespace {

const std::vector<std::string> kBoundNames = {
    "x",       "y",          "z",        "funcID",     "scale",       "angle",       "place",
    "radius",  "two_handed", "type",     "counter",    "hp",          "armor",       "prFire",
    "prElect", "prDist",     "prEnergy", "prFreeze",   "prTranq",     "prGas",       "prFlam",
    "visible", "walk_x",     "walk_y",   "walk_angle", "effect_time", "effect_power"};
// Every bound variable (but `without`), the optional texts, then `body`.
std::string ItemScript(const std::string& body = "", const std::string& without = "") {
  return ItemScriptText(body, without);
}

// A crate: two bones, one triangle, the sequences "box" (frames 2..6) and "idle" (7..8).
ModelFile CrateModel() { return OneTriangleModel("crate.ani"); }

// An actor that answers as a hero does, without being one of the party's list.
class HeroActor : public Actor {
 public:
  using Actor::Actor;
  int32_t IsHero() override { return 1; }
};

class ItemTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    ClearErrorText();
    SetSoftwareRenderer(1);
    WriteFixtureFile(
        "common.dat",
        DataFileImage(
            {{"gfx_3d\\crate.msh", ModelFileBytes(CrateModel())},
             {"gfx_3d\\crate.ani",
              AnimationFileBytes({{"box", 2, 6, 0, {}}, {"idle", 7, 8, 0, {}}})},
             {"gfx_3d\\crate.bfr", KeyDataBytes(9, NumberedPoses(9, 2), NumberedBoxes(9))}}));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
  }
  void TearDown() override {
    ClearWorld(0);
    ModelManager().FreeAll();
    CommonDataFile.Close();
    FreeAreaPolygons();
    FreeWalkData();
    GameObjectTest::TearDown();
  }

  Item* MakeItem(const std::string& name, const std::string& body = "") {
    auto* item = new Item(Script(name, ItemScript(body)));
    AddObject(item);
    return item;
  }
  template <class A = Actor>
  A* MakeActor(const std::string& name, float x = 0.0f, float y = 0.0f) {
    auto* actor = new A(Script(name, ActorScriptBuilder().At(x, y, 0.0f).Text()));
    AddObject(actor);
    return actor;
  }
  // A hero of the party at the world point.
  TestHero* PartyHero(const std::string& name, const Vec3& at) {
    auto* hero = new TestHero(Script(name, FighterScriptBuilder().Text()));
    LinkObjectAtHead(hero);
    MoveTo(*hero, at);
    RefreshHeroList();
    return hero;
  }
  static void MoveTo(GameObject& object, const Vec3& at) {
    *object.scripter->FindFloatVariable(InternName("x")) = at.x;
    *object.scripter->FindFloatVariable(InternName("y")) = at.y;
    *object.scripter->FindFloatVariable(InternName("z")) = at.z;
  }
  static int32_t& Int(GameObject& object, const char* name) {
    return *object.scripter->FindIntVariable(InternName(name));
  }
  static std::string Text(GameObject& object, const char* name) {
    ScriptValue value = object.scripter->GetVariable(InternName(name));
    return value.type == SV_STRING && value.s != nullptr ? value.s : "(none)";
  }
  static void ReadExtra(GameObject& object) {
    const std::string empty = "\n";
    DStream text, blob;
    text.OpenMemory(empty.data(), int32_t(empty.size()), 0);
    blob.OpenMemory(empty.data(), 0, 0);
    object.ReadExtraData(text, blob);
  }
};

TEST_F(ItemTest, EachBoundVariableIsRequiredInTheBindingOrder) {
  for (const std::string& missing : kBoundNames) {
    ClearErrorText();
    Scripter* script = Script("broken_" + missing, ItemScript("", missing));
    EXPECT_THROW(Item item(script), Exception) << missing;
    EXPECT_EQ(std::string(KernelErrorText), "Variable " + missing + " not found\n");
  }
  // Of two missing ones, the first in the binding order is named.
  ClearErrorText();
  std::string text = ItemScript("", "prGas");
  text.replace(text.find("int hp;"), 7, "");
  EXPECT_THROW(Item item(Script("two_missing", text)), Exception);
  EXPECT_EQ(std::string(KernelErrorText), "Variable hp not found\n");
}

TEST_F(ItemTest, InitSetsThePlaceScaleAndVisibilityBeforeTheScriptsThenLoadsTheModel) {
  Item* crate = MakeItem(
      "crate",
      "int seenPlace; int seenVisible; float seenScale; int order;\n"
      "function class_init() { order = order * 10 + 1; seenPlace = place; seenVisible = visible;"
      " seenScale = scale; };\n"
      "function init() { order = order * 10 + 2; place = 0; visible = 1; meshFile = \"crate\";"
      " useAnim = \"open\"; };\n"
      "function post_init() { order = order * 10 + 3; };\n"
      "function post_init_box() { order = order * 10 + 4; };");
  EXPECT_EQ(Int(*crate, "seenPlace"), -1);
  EXPECT_EQ(Int(*crate, "seenVisible"), 0);
  EXPECT_FLOAT_EQ(*crate->scripter->FindFloatVariable(InternName("seenScale")), 1.0f);
  EXPECT_EQ(Int(*crate, "order"), 1234);
  EXPECT_STREQ(crate->ownerName, "n/a");
  EXPECT_STREQ(crate->useAnim, "open");
  ASSERT_NE(crate->model, nullptr);
  EXPECT_STREQ(crate->model->name, "crate");
  EXPECT_EQ(crate->animation.animation, crate->model->animation);
  EXPECT_EQ(crate->icon, nullptr);
  EXPECT_EQ(crate->GetTypeCode(), kTypeItem);
  EXPECT_EQ(crate->IsItem(), 1);
  // Two items of one model share it; the last one gone gives it back.
  Item* second = MakeItem("crate2", "function init() { meshFile = \"crate\"; };");
  EXPECT_EQ(second->model, crate->model);
  RemoveObject(second);
  EXPECT_NE(ModelManager().NodeOf(crate->model), nullptr);
  RemoveObject(crate);
  EXPECT_EQ(ModelManager().head, nullptr);
}

TEST_F(ItemTest, PersistenceFollowsThePlaceAndTheHeroOwner) {
  Item* item = MakeItem("key");
  struct Case {
    int32_t place;
    uint8_t ownedByHero;
    int32_t persistent;
  } cases[] = {{0, 1, 0},  {-1, 1, 0},  {5, 0, 0},   {5, 1, 1},
               {13, 1, 1}, {200, 0, 1}, {200, 1, 1}, {199, 0, 0}};
  for (const Case& c : cases) {
    *item->place = c.place;
    item->ownedByHero = c.ownedByHero;
    EXPECT_EQ(item->IsPersistent(), c.persistent) << c.place << " " << int(c.ownedByHero);
  }
}

TEST_F(ItemTest, AHeroOwnerMakesTheItemThePartysForGood) {
  MakeActor<HeroActor>("ann");
  MakeActor("guard");
  Item* item = MakeItem("key",
                        "function init() { Owner = \"guard\"; };\n"
                        "function SetOwner(string who) { Owner = who; };");
  EXPECT_STREQ(item->ownerName, "guard");
  EXPECT_EQ(item->ownedByHero, 0);
  item->SetOwner("ann");
  EXPECT_STREQ(item->ownerName, "ann");
  EXPECT_EQ(item->ownedByHero, 1);
  // Given to someone else it stays the party's.
  item->SetOwner("guard");
  EXPECT_STREQ(item->ownerName, "guard");
  EXPECT_EQ(item->ownedByHero, 1);
  // A long owner name is cut to what the item keeps.
  std::string longName(100, 'o');
  item->SetOwner(longName.c_str());
  EXPECT_EQ(std::string(item->ownerName), longName.substr(0, kItemTextSize - 1));
  // The actors' seam reaches the item's SetOwner; another object is left alone.
  SetItemOwner(*item, "");
  EXPECT_STREQ(item->ownerName, "");
  Actor* guard = FindActor("guard");
  SetItemOwner(*guard, "x");
}

TEST_F(ItemTest, PostInitPutsTheItemIntoItsOwnersHandHeadOrTorso) {
  struct Case {
    int32_t place;
    GameObject* ActorCarriedItems::*reference;
  } cases[] = {{kItemPlaceLeftHand, &ActorCarriedItems::LHandItem},
               {kItemPlaceRightHand, &ActorCarriedItems::RHandItem},
               {kItemPlaceHead, &ActorCarriedItems::headItem},
               {kItemPlaceTorso, &ActorCarriedItems::torsoItem}};
  int n = 0;
  for (const Case& c : cases) {
    std::string owner = "owner" + std::to_string(n++);
    Actor* actor = MakeActor(owner);
    Item* item = MakeItem("thing_" + owner, "function init() { Owner = \"" + owner +
                                                "\"; place = " + std::to_string(c.place) + "; };");
    EXPECT_EQ(actor->carried.*c.reference, item) << c.place;
    for (const Case& other : cases)
      if (other.reference != c.reference) {
        EXPECT_EQ(actor->carried.*other.reference, nullptr) << c.place;
      }
  }
  // Another place links nothing; a non-hero owner of an item with a model updates its weapon.
  Actor* guard = MakeActor("guard");
  StandInCalls().clear();
  MakeItem("pouch", "function init() { Owner = \"guard\"; place = 5; };");
  EXPECT_EQ(guard->carried.LHandItem, nullptr);
  EXPECT_EQ(guard->carried.RHandItem, nullptr);
  EXPECT_TRUE(StandInCalls().empty());
  guard->linking.linkCnt = 1;  // re-holding the weapon drops the links
  Item* gun = MakeItem("gun",
                       "function init() { Owner = \"guard\"; place = 11;"
                       " meshFile = \"crate\"; };");
  EXPECT_EQ(guard->carried.RHandItem, gun);
  EXPECT_EQ(guard->linking.linkCnt, 0);
  Actor* ann = MakeActor<HeroActor>("ann");
  ann->linking.linkCnt = 1;
  MakeItem("rifle", "function init() { Owner = \"ann\"; place = 11; meshFile = \"crate\"; };");
  EXPECT_EQ(ann->linking.linkCnt, 1);
  EXPECT_TRUE(StandInCalls().empty());
}

TEST_F(ItemTest, PlacingOnTheFloorTakesTheItemFromItsOwner) {
  struct Case {
    int32_t from;
    GameObject* ActorCarriedItems::*reference;
  } cases[] = {{kItemPlaceLeftHand, &ActorCarriedItems::LHandItem},
               {kItemPlaceRightHand, &ActorCarriedItems::RHandItem},
               {kItemPlaceHead, &ActorCarriedItems::headItem},
               {kItemPlaceTorso, &ActorCarriedItems::torsoItem}};
  int n = 0;
  for (const Case& c : cases) {
    std::string owner = "owner" + std::to_string(n++);
    Actor* actor = MakeActor(owner);
    Item* item =
        MakeItem("thing_" + owner,
                 "int calls; function init() { Owner = \"" + owner +
                     "\"; place = " + std::to_string(c.from) +
                     "; };\nfunction SetOwner(string who) { Owner = who; calls = calls + 1; };");
    actor->anim.state = 3;
    actor->linking.linkCnt = 2;
    ASSERT_EQ(actor->carried.*c.reference, item);
    item->SetPlace(kItemPlaceFloor);
    EXPECT_EQ(*item->place, kItemPlaceFloor);
    EXPECT_EQ(actor->carried.*c.reference, nullptr) << c.from;
    EXPECT_EQ(Int(*item, "calls"), 1);
    EXPECT_STREQ(item->ownerName, "");
    // Only the right hand resets the actor's links and state.
    bool rightHand = c.from == kItemPlaceRightHand;
    EXPECT_EQ(actor->linking.linkCnt, rightHand ? 0 : 2) << c.from;
    EXPECT_EQ(actor->anim.state, rightHand ? 0 : 3) << c.from;
    if (rightHand) {
      EXPECT_EQ(actor->anim.old_state, 3);
    }
  }
  // Without an owner object ("n/a", or one that is gone) the script still hears the empty name.
  Item* loose = MakeItem("loose",
                         "int calls; function init() { place = 11; };\n"
                         "function SetOwner(string who) { calls = calls + 1; };");
  loose->SetPlace(kItemPlaceFloor);
  EXPECT_EQ(Int(*loose, "calls"), 1);
  StubObject* notActor = new StubObject("crate_owner", Script("crate_owner", "int a;"));
  LinkObjectAtHead(notActor);
  Item* boxed = MakeItem("boxed", "function init() { Owner = \"crate_owner\"; place = 12; };");
  boxed->SetPlace(kItemPlaceFloor);
  EXPECT_EQ(*boxed->place, 0);
  // Another place leaves the owner alone.
  Item* kept = MakeItem("kept",
                        "int calls; function init() { place = 3; };\n"
                        "function SetOwner(string who) { calls = calls + 1; };");
  kept->SetPlace(7);
  EXPECT_EQ(*kept->place, 7);
  EXPECT_EQ(Int(*kept, "calls"), 0);
}

TEST_F(ItemTest, RestoreProjectsThePositionAndDefaultsTheWalkTarget) {
  Item* item = MakeItem("key", "function init() { x = 100.7; y = -50.2; };");
  item->Restore();
  // The fixed projection at start draws world (x, y) at (x, -y).
  EXPECT_EQ(item->p[0], 100);
  EXPECT_EQ(item->p[1], 50);
  EXPECT_EQ(item->pw[0], 115);
  EXPECT_EQ(item->pw[1], 35);
  EXPECT_EQ(*item->walk_x, 115);
  EXPECT_EQ(*item->walk_y, 35);
  // A set target stays, even with one coordinate 0.
  *item->walk_x = 0;
  *item->walk_y = 80;
  item->Restore();
  EXPECT_EQ(item->pw[0], 0);
  EXPECT_EQ(item->pw[1], 80);
}

TEST_F(ItemTest, SetPosPutsTheItemOnAnAreasPoint) {
  AreaSource shelf = RectangleArea("shelf", 40, 16, 80, 32);
  shelf.points[2].angle = 1.25f;
  shelf.controlPoint = {60, 24, 2.0f};
  std::string text = AreasFileText({shelf});
  LoadAreasFromMemory(text.data(), int32_t(text.size()));
  auto map = std::make_unique<Pathfinder>("t.wm", 20, 10, 8);
  map->grid[size_t(map->CellIndex(10, 4))].flags = uint32_t(7) << 16;  // height 7 under (80, 32)
  CurrentWalkData.maps[0] = std::move(map);
  FloorHeight = 2.0f;
  Item* item = MakeItem("cup", "function init() { angle = 0.5; };");
  item->SetPos("shelf", 2, 1.0f);
  EXPECT_EQ(item->p[0], 80);
  EXPECT_EQ(item->p[1], 32);
  EXPECT_EQ(*item->walk_x, 80);
  EXPECT_EQ(*item->walk_y, 52);
  EXPECT_EQ(item->pw[0], 80);
  EXPECT_EQ(item->pw[1], 52);
  EXPECT_FLOAT_EQ(*item->angle, 1.25f);
  // The given height, the level's floor and the cell's height.
  EXPECT_FLOAT_EQ(*item->z, 10.0f);
  float x = 80.0f, y = 32.0f, z = 0.0f;
  ScreenToFloor(&x, &y, &z, 10.0f);
  EXPECT_FLOAT_EQ(*item->x, x);
  EXPECT_FLOAT_EQ(*item->y, y);
  // The control point keeps the heading; its cell has height 0.
  item->SetPos("shelf", -1, 0.0f);
  EXPECT_EQ(item->p[0], 60);
  EXPECT_FLOAT_EQ(*item->angle, 1.25f);
  EXPECT_FLOAT_EQ(*item->z, 2.0f);
  // Nothing changes for an unknown area or an index outside -1 .. count - 1.
  for (auto [area, index] : std::vector<std::pair<const char*, int32_t>>{
           {"shelf", 4}, {"shelf", -2}, {"nowhere", 0}, {nullptr, 0}}) {
    item->SetPos(area, index, 5.0f);
    EXPECT_EQ(item->p[0], 60) << index;
    EXPECT_FLOAT_EQ(*item->z, 2.0f) << index;
  }
  // A point off the walk map (negative ones too) reads no cell.
  AreaSource off = RectangleArea("off", -30, -30, 9000, 9000);
  text = AreasFileText({off});
  LoadAreasFromMemory(text.data(), int32_t(text.size()));
  for (int32_t index : {0, 2}) {
    item->SetPos("off", index, 0.0f);
    EXPECT_FLOAT_EQ(*item->z, 2.0f) << index;
  }
  FloorHeight = 0.0f;
}

TEST_F(ItemTest, AVisibleItemGlintsWhenAHeroComesNear) {
  flash_range = 100.0f;  // times the model scale 0.15: 15 world units
  Item* item = MakeItem("key", "function init() { visible = 1; x = 10; y = 20; z = 0; };");
  TestHero* hero = PartyHero("ann", {10.0f, 20.0f + 15.5f, 0.0f});
  for (int tick = 0; tick < 30; ++tick) {
    item->Update();
    ASSERT_EQ(item->blink, 0) << tick;
  }
  MoveTo(*hero, {10.0f + 8.0f, 20.0f, 12.0f});  // 14.4 away
  int32_t ticks = 0;
  while (item->blink == 0 && ticks < 20) {
    item->Update();
    ++ticks;
  }
  EXPECT_EQ(item->blink, 1);
  EXPECT_LE(ticks, 11);
  // An invisible item keeps its last value and is not tested.
  *item->visible = 0;
  MoveTo(*hero, {500.0f, 500.0f, 0.0f});
  for (int tick = 0; tick < 30; ++tick) item->Update();
  EXPECT_EQ(item->blink, 1);
  EXPECT_LT(item->blink_check_freq, 0);
  // Made visible again, it is tested at once.
  *item->visible = 1;
  item->Update();
  EXPECT_EQ(item->blink, 0);
  EXPECT_EQ(item->blink_check_freq, 10);
  flash_range = 0.0f;
}

TEST_F(ItemTest, TheGlintsBrightnessPulsesAndIsPutBackAfterTheDraw) {
  flash_speed = 2.0f;
  flash_min = 0.25f;
  const double half = std::acos(-1.0) / 4.0;  // sin(2 t) = 1
  EXPECT_FLOAT_EQ(ItemGlintBrightness(half), 1.0f);
  EXPECT_FLOAT_EQ(ItemGlintBrightness(0.0), 0.25f);
  EXPECT_FLOAT_EQ(ItemGlintBrightness(half / 3.0), 0.625f);  // |sin(pi/6)| = 0.5
  Item* item =
      MakeItem("gem", "function init() { visible = 1; place = 0; meshFile = \"crate\"; };");
  item->blink = 1;
  item->Draw3D();
  EXPECT_EQ(ModelBrightnessFactor, 1.0f);
  flash_speed = flash_min = 0.0f;
}

TEST_F(ItemTest, ALoadedBoxShowsThePoseItsFuncIdSelects) {
  struct Case {
    int32_t funcID;
    int32_t frame, reverse;
  } cases[] = {{1, 2, 1}, {0, 6, 0}, {7, 6, 0}};
  int n = 0;
  for (const Case& c : cases) {
    Item* box = MakeItem("box" + std::to_string(n++), "function init() { meshFile = \"crate\"; };");
    *box->funcID = c.funcID;
    ReadExtra(*box);
    ASSERT_NE(box->animation.sequence, nullptr);
    EXPECT_STREQ(box->animation.sequence->name, "box");
    EXPECT_EQ(box->animation.frame, c.frame) << c.funcID;
    EXPECT_EQ(box->animation.reverse, c.reverse) << c.funcID;
    EXPECT_EQ(box->animation.loop, 0);
  }
  // A model without the sequence, or no model, is not posed; the owner is read again.
  Item* plain = MakeItem("plain", "function init() { Owner = \"someone\"; };");
  *plain->scripter->FindIntVariable(InternName("funcID")) = 1;
  plain->scripter->SetVariable(InternName("Owner"), ScriptValue::String("other"));
  ReadExtra(*plain);
  EXPECT_EQ(plain->animation.sequence, nullptr);
  EXPECT_STREQ(plain->ownerName, "other");
}

// The save reader makes each item (its Init loads the model of its meshFile), then reads its
// block, which names the model again or another: the item keeps one use of what the block
// names, bound to its player, and once the items are gone no model stays loaded.
TEST_F(ItemTest, AnItemReadOverItsInitKeepsOneUseOfTheModelItsBlockNames) {
  Item* saved = MakeItem("gem", "function init() { meshFile = \"crate\"; };");
  const Written block =
      Write([saved](DStream& text, DStream& blob) { saved->WriteAttributes(text, blob); });
  RemoveObject(saved);
  for (const std::string& text : {block.text, std::string("model=(null)\r\n")}) {
    Item* loaded = MakeItem("gem", "function init() { meshFile = \"crate\"; };");
    ReadStreams in(text, block.blob);
    ASSERT_TRUE(loaded->GetVariableManager()->Load(in.text, in.blob, *loaded));
    ReadExtra(*loaded);
    if (loaded->model != nullptr) {
      EXPECT_EQ(ModelManager().NodeOf(loaded->model)->useCount, 1);
      EXPECT_EQ(loaded->animation.animation, loaded->model->animation);
    } else {
      EXPECT_EQ(ModelManager().head, nullptr);
      EXPECT_EQ(loaded->animation.animation, nullptr);
    }
    RemoveObject(loaded);
    EXPECT_EQ(ModelManager().head, nullptr) << text;
  }
}

TEST_F(ItemTest, TheWalkCircleMarksTheMapAroundTheItem) {
  auto map = std::make_unique<Pathfinder>("t.wm", 12, 12, 8);
  Pathfinder* walk = map.get();
  CurrentWalkData.maps[1] = std::move(map);
  Item* item = MakeItem("barrel", "function init() { x = 48; y = -48; radius = 12; };");
  item->EnableWalkCircle(1);
  EXPECT_TRUE(walk->IsWalkable(6, 6));
  EXPECT_FALSE(walk->IsWalkable(0, 0));
  EXPECT_FALSE(walk->IsWalkable(11, 6));
  item->DisableWalkCircle(1);
  EXPECT_FALSE(walk->IsWalkable(6, 6));
  // A radius of 1 or less marks nothing.
  *item->radius = 1;
  item->EnableWalkCircle(1);
  EXPECT_FALSE(walk->IsWalkable(6, 6));
}

TEST_F(ItemTest, TheAttributeBlockListsTheItemsFieldsBeforeTheObjects) {
  Item* item = MakeItem("gem", "function init() { meshFile = \"crate\"; };");
  item->ownedByHero = 1;
  item->blink = 1;
  item->p[0] = 7;
  Written written =
      Write([item](DStream& text, DStream& blob) { item->WriteAttributes(text, blob); });
  std::vector<std::string> names;
  size_t start = 0;
  while (start < written.text.size()) {
    size_t end = written.text.find('\n', start);
    std::string line = written.text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    names.push_back(line.substr(0, line.find('=')));
    if (line.rfind("model=", 0) == 0) {
      EXPECT_EQ(line, "model=gfx_3d\\crate.msh");
    }
    start = end == std::string::npos ? written.text.size() : end + 1;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"model", "pw", "p", "blink_check_freq", "blink",
                                             "size", "ownedByHero", "flag", "boundingRect",
                                             "to_kill", "enabled", "nameID"}));
  EXPECT_EQ(item->GetVariableManager(), &ItemVariables());
  EXPECT_STREQ(item->GetClassName(), "Item");
}

// In a location drawn as the game draws it: the glinting item's sub-mesh is flushed at the
// glint's brightness, its vertex colours scaled by it (not its alpha), and the next model at
// full brightness.
class ItemInLevel : public level_test::LevelTest {};

TEST_F(ItemInLevel, AGlintingItemIsDrawnAtTheGlintsBrightness) {
  locations.Common("gfx_3d\\crate.msh", ModelFileBytes(CrateModel()))
      .Common("gfx_3d\\crate.ani", AnimationFileBytes({{"box", 2, 6, 0, {}}}))
      .Common("gfx_3d\\crate.bfr", KeyDataBytes(9, NumberedPoses(9, 2), NumberedBoxes(9)));
  // The sample location's fixed camera.
  locations
      .Object("yard", "yard.lev",
              LocationBuilder::LevelScript(
                  "function initCamera() { frontPlane = 600.0; backPlane = -600.0;"
                  " cameraScale = 0.0057; actorScale = 1.5; speedScale = 1.0;"
                  " aspectRatio = 1.0; grid = 8; ctrlPoint2X = 960.0;"
                  " ctrlPoint3Y = 480.0; };"))
      .Object("yard", "gem.itm",
              ItemScriptText("function init() { meshFile = \"crate\"; place = 0; visible = 1;"
                             " x = 330.0; y = 520.0; scale = 40.0; };"))
      .Object("yard", "plain.itm",
              ItemScriptText("function init() { meshFile = \"crate\"; place = 0; visible = 1;"
                             " x = 200.0; y = 520.0; scale = 40.0; };"));
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  StartDisplay();
  StartNewGame();
  ChangeLevel("yard", 0, 0);
  auto* gem = dynamic_cast<Item*>(FindObjectByName("gem"));
  ASSERT_NE(gem, nullptr);
  flash_speed = 0.0f;  // the brightness is then flash_min at any time
  flash_min = 0.25f;
  gem->blink = 1;
  static std::vector<float> seen;
  static std::vector<uint32_t> colours;
  seen.clear();
  colours.clear();
  MeshFlushHook = [] {
    seen.push_back(ModelBrightnessFactor);
    colours.push_back(CurrentSubMesh->positions[0].diffuse);
    FlushTriangles();
  };
  LevelRenderStep();
  MeshFlushHook = nullptr;
  // The world list draws from its head: the plain item (linked last) first.
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.25f}));
  ASSERT_EQ(colours.size(), 2u);
  const int32_t alphaShift = IsSoftwareRenderer() ? 24 : 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    const int32_t plain = int32_t(colours[0] >> shift & 0xFF);
    const int32_t glinting = int32_t(colours[1] >> shift & 0xFF);
    if (shift == alphaShift) {
      EXPECT_EQ(glinting, plain);
    } else {
      EXPECT_GT(plain, 8) << shift;
      EXPECT_NEAR(glinting, plain / 4, 1) << shift;
    }
  }
  EXPECT_EQ(ModelBrightnessFactor, 1.0f);
  flash_min = 0.0f;
}

}  // namespace
