/*
 * Builds a small location in memory and in two written data files, and plays the screens on it
 * tick by tick. SetUp goes from the ground up: camera and walk map, area polygons, opened data
 * files, scripted objects, then the hero list, the selection and the adventure screen. Hero, Area
 * and MakeItem each compose a script text, construct the object from it and add it to the world.
 * Tests then send input through Step or Click, and read the outcome from Notes, Markers or Calls.
 * TearDown takes the pieces down again and leaves the base fixture's part for last.
 */
#include "tests/main/gui/adventure_fixture.h"

#include <cstdio>

#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/pathfinder.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_proc.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/native_functions.h"
#include "main/weapons/flares.h"
#include "tests/support/areas_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gui_files.h"
#include "tests/support/object_scripts.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/walk_map_writer.h"

namespace {

constexpr int32_t kCell = 8;
// The middle pixel of a walk map cell: cell 10 gives 10 * 8 + 4 = 84.
int32_t Centre(int32_t cell) { return cell * kCell + kCell / 2; }

// note(a, b, ...): the texts and ints joined by blanks.
ScriptValue Note(const ScriptValue* args) {
  std::string text;
  // The arguments carry no count; a value of type SV_NONE ends them. A null string adds no text,
  // and a type other than string or int is written as "?".
  for (const ScriptValue* v = args; v->type != SV_NONE; ++v) {
    if (!text.empty()) text += " ";
    if (v->type == SV_STRING)
      text += v->s != nullptr ? v->s : "";
    else if (v->type == SV_INT)
      text += std::to_string(v->i);
    else
      text += "?";
  }
  AdventureTest::Notes().push_back(text);
  return ScriptValue::None();
}

// Corners run from the top left through the top right, and the last group holds a point 16 pixels
// below the middle of the bottom edge. The door at (300, 40) with size 60 thus reaches (360, 100)
// and has its point at (330, 116).
AreaSource Square(const std::string& name, int32_t left, int32_t top, int32_t size) {
  return {name,
          {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}},
          true,
          {left + size / 2, top + size + 16, 1.5f}};
}

// The numbers are the nameIDs given in SetUp: 20 and 21 the heroes, 50 and 51 items, 60 to 64 the
// areas. The gem and the ring use 52 and 53, which have no line here.
std::string LanguageTexts() {
  return "1=Open\r\n4=Use\r\n5=Close\r\n6=Nothing to do\r\n8=Take all\r\n9=Take\r\n"
         "20=Ann\r\n21=Bob\r\n50=Coin\r\n51=Key\r\n60=Door\r\n61=Ground\r\n62=Sign\r\n"
         "63=Chest\r\n64=Safe\r\n";
}

// Frames of one size, each a raw rectangle of its own grey.
std::string BoxSprite(int32_t frames, int32_t width, int32_t height) {
  SpriteWriter sprite;
  // 0x2104 is one step of grey in 5-6-5 pixels (4, 8, 4). Seven steps give (28, 56, 28) and still
  // fit, while an eighth would overflow 16 bits, so frame 7 starts again with the grey of frame 0.
  for (int32_t f = 0; f < frames; ++f)
    sprite.Raw(width, height, 0xF81F, true,
               std::vector<uint16_t>(size_t(width * height), uint16_t(0x2104 * (f % 7 + 1))));
  return sprite.Bytes();
}

}  // namespace

std::vector<std::string>& AdventureTest::Notes() {
  // Static because Note is a plain function with no fixture to reach. The list therefore outlives
  // a test, and SetUp must clear it.
  static std::vector<std::string> notes;
  return notes;
}

void AdventureTest::SetUp() {
  ActorTest::SetUp();
  Notes().clear();
  RegisterScriptFunction("note", Note);
  input.StartInput();
  LevelCameraValues camera;
  camera.frontPlane = 600.0f;
  camera.backPlane = -600.0f;
  // Minus 30 degrees in radians.
  camera.rotxy = -0.5235988f;
  ApplyLevelCamera(camera);
  SetupLevelCamera();
  FloorHeight = 0.0f;
  SpeedScale = 1.0f;
  // 60 cells of 8 pixels make 480 pixels each way, which takes in the area squares below.
  std::vector<std::string> rows(60, std::string(60, '.'));
  auto map = std::make_unique<Pathfinder>("test.wm", 0, 0);
  const std::string bytes = WalkMapWriter::FromRows(rows).Bytes();
  map->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  CurrentWalkData.maps[0] = std::move(map);
  // These names are the ones the scripts below assign to areaName. The safe's script is called
  // "sejf_are", yet its polygon is "safe".
  const std::string areas = AreasFileText(
      {Square("door", 300, 40, 60), Square("ground", 40, 300, 80), Square("sign", 200, 200, 40),
       Square("chest", 380, 200, 40), Square("safe", 380, 300, 40)});
  LoadAreasFromMemory(areas.data(), int32_t(areas.size()));
  WriteFixtureFile(
      "lang.dat",
      DataFileImage(
          {{"string.tab", LanguageTexts()},
           {"items.inf", InfFileText({{"ITEM_EXAMINE: 50", "  A small coin."}})},
           {"activeareas.inf", InfFileText({{"AREA_EXAMINE: 62", "  An old sign over the road."}})},
           {"talk.dlg",
            "DIALOG other\r\nBob:\r\n  Not this one.\r\nDIALOG talk\r\n"
            "Dadizori:\r\n  The first line.\r\n  -\r\n  The second.\r\n"
            "bob:\r\n  The third.\r\n"},
           {"idle_su_01.dlg", "DIALOG idle_su_01\r\nDadizori:\r\n  So quiet.\r\n"}}));
  // A failed ASSERT leaves SetUp at once: the test body is skipped, but TearDown still runs, with
  // the object pointers below still null.
  ASSERT_EQ(LanguageDataFile.Open("lang.dat", nullptr, 0), 1);
  WriteFixtureFile("sprites.dat", DataFileImage({{"examine_box.spr", BoxSprite(8, 160, 30)},
                                                 {"ebox.spr", BoxSprite(4, 150, 60)},
                                                 {"sejf.spr", BoxSprite(13, 220, 280)},
                                                 {"dialog_box.spr", BoxSprite(2, 20, 20)},
                                                 {"giveman.spr", BoxSprite(8, 40, 20)}}));
  ASSERT_EQ(CommonSpriteDataFile.Open("sprites.dat", nullptr, 0), 1);
  LoadStrArray("string.tab");

  // Both stand on row 30, at pixels (84, 244) and (116, 244), so 32 pixels apart.
  ann = Hero("ann", 20, 10, 30);
  bob = Hero("bob", 21, 14, 30);
  door =
      Area("door",
           "function init() { areaName = \"door\"; funcID = 3; isLevelSwitch = 1; nameID = 60; };"
           "function LevelSwitch() { note(\"door.LevelSwitch\"); };");
  ground = Area("ground", "function init() { areaName = \"ground\"; funcID = 2; nameID = 61; };");
  key = MakeItem("key", 51, "function init() { place = 1; Owner = \"ann\"; };");
  sign =
      Area("sign",
           "string use_item_0;"
           "function init() { areaName = \"sign\"; funcID = 1; nameID = 62; use_item_0 = "
           "\"key\"; };"
           "function Open(string hero) { note(\"sign.Open\", hero); };"
           "function UseItem(string item, string hero) { note(\"sign.UseItem\", item, hero); };");
  coin = MakeItem("coin", 50,
                  "function init() { place = 0; walk_x = 100; walk_y = 150; walk_angle = 0.5; };");
  // Set by hand so that the walk point (100, 150) is the middle of the rectangle's bottom edge.
  coin->boundingRect = {90, 130, 110, 150};
  // The first slot is a comma-separated list whose middle name, "nothing", has no object here. The
  // second slot names the same coin that lies on the floor.
  chest = Area("chest",
               "int cnt_itm; string itm_1; string itm_2;"
               "function init() { areaName = \"chest\"; funcID = 7; nameID = 63; cnt_itm = 2; "
               "itm_1 = \"gem,nothing,ring\"; itm_2 = \"coin\"; };");
  MakeItem("gem", 52, "function init() { place = 0; };");
  MakeItem("ring", 53, "function init() { place = 0; };");
  // The right code (42) makes the safe a container of one slot.
  safe = Area("sejf_are",
              "int cnt_itm; string itm_1;"
              "function init() { areaName = \"safe\"; funcID = 1; nameID = 64; };"
              "function CheckCode(int code) { note(\"CheckCode\", code);"
              " if (code == 42) { funcID = 7; cnt_itm = 1; itm_1 = \"gem\"; }; };");
  // Keys are 40 pixels square from (40, 20) inside the pad, so column c, row r starts at (40 +
  // 40c, 20 + 40r).
  safe_key_start_x = 40;
  safe_key_start_y = 20;
  safe_key_width = 40;
  safe_key_height = 40;
  // Comes after both heroes have joined the world, and before ann is selected from the party.
  RefreshHeroList();
  SelectHero(ann);
  Screens().adventure.Open();
}

std::vector<DataFileFixtureEntry> AdventureTest::CommonEntries() const {
  std::vector<DataFileFixtureEntry> entries = ActorTest::CommonEntries();
  const std::string texture = TdfBytes(TdfPattern("rgb565", 8, 8));
  for (const char* name : {"strzalki.3df", "disturb.3df"})
    entries.push_back({std::string("gfx_3d\\textures\\") + name, texture});
  return entries;
}

void AdventureTest::TearDown() {
  // No screen may stay current while the objects and texts it shows are freed. Sprites go before
  // the data file they were loaded from is closed.
  CurrentGuiProc = nullptr;
  Screens().dialogs.Clear();
  ClearWorld(0);
  FreeStrArray();
  LanguageDataFile.Close();
  SpriteList().FreeAll();
  CommonSpriteDataFile.Close();
  FreeWalkData();
  FreeAreaPolygons();
  ActorTest::TearDown();
}

TestHero* AdventureTest::Hero(const std::string& name, int32_t nameId, int32_t cx, int32_t cy) {
  FighterScriptBuilder script;
  script.Actor() = Dude().WalkSpeed("walk", 4.0f).NameID(nameId);
  auto* hero = new TestHero(Script(name, script.Text()));
  AddObject(hero);
  // Takes pixels, not cells. The rectangle set next has these feet at the middle of its bottom
  // edge: ann's is (74, 204) to (94, 244).
  hero->PlaceOnWalkMap(Centre(cx), Centre(cy), 0, 0.0f);
  hero->boundingRect = {Centre(cx) - 10, Centre(cy) - 40, Centre(cx) + 10, Centre(cy)};
  return hero;
}

ActiveArea* AdventureTest::Area(const std::string& name, const std::string& body) {
  // The shared variables are declared ahead of the body, so a body starts with its extra
  // declarations, if it has some, and then its functions.
  auto* area =
      new ActiveArea(Script(name,
                            "int funcID; int isLevelSwitch; int noHint; int noExamine; int nameID;"
                            "string areaName;\n" +
                                body));
  AddObject(area);
  return area;
}

Item* AdventureTest::MakeItem(const std::string& name, int32_t nameId, const std::string& body) {
  const std::string init = "function init() { nameID = " + std::to_string(nameId) + "; ";
  std::string text = body;
  // Puts the nameID first in the body's own init, as in "function init() { nameID = 51; place = 1;
  // ...". The body must hold that opening with exactly these 18 characters; otherwise find returns
  // npos and replace throws.
  text.replace(text.find("function init() { "), 18, init);
  text += "function SetOwner(string owner) { Owner = owner; };";
  auto* item = new Item(Script(name, ItemScriptText("int nameID;" + text)));
  AddObject(item);
  return item;
}

void AdventureTest::Step(const GuiInput& in) {
  // The interface goes first, so the actors' tick already sees what a click ordered. An actor that
  // a test adds besides ann and bob is not ticked here.
  input.Tick(in);
  for (Actor* actor : {static_cast<Actor*>(ann), static_cast<Actor*>(bob)}) Tick(*actor);
}

void AdventureTest::Click(int16_t x, int16_t y, uint32_t buttons) { Click(ClickAt(x, y, buttons)); }

void AdventureTest::Click(GuiInput press) {
  Step(press);
  GuiInput release;
  // Releases the same buttons that were pressed. A click costs two steps, so the heroes also move
  // on by two ticks.
  release.buttonsUp = press.clicks;
  Step(release);
}

int32_t AdventureTest::StepUntilIdle(int32_t limit) {
  // Steps before it looks, so heroes already at rest still give 1. The result is -1 if they are
  // not both idle within the limit.
  for (int32_t tick = 1; tick <= limit; ++tick) {
    Step();
    if (ann->IsIdle() && bob->IsIdle()) return tick;
  }
  return -1;
}

std::string AdventureTest::Markers() {
  std::string colours;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    if (object->GetTypeCode() == kTypeSix)
      colours += std::string(colours.empty() ? "" : " ") +
                 (static_cast<cSix*>(object)->type == 1 ? "red" : "green");
  return colours;
}

void AdventureTest::AreaCentre(const char* name, int16_t* x, int16_t* y) {
  // The name must be that of a loaded polygon. The point is the middle of its bounding box: (330,
  // 70) for the door.
  const AreaPolygon* polygon = FindAreaPolygon(name);
  *x = int16_t((polygon->minX + polygon->maxX) / 2);
  *y = int16_t((polygon->minY + polygon->maxY) / 2);
}

std::string AdventureTest::Calls(const SeamRecorder& seams, const std::string& prefix) {
  std::string text;
  // rfind from position 0 can match only at the start, which makes it a prefix test. An empty
  // prefix takes every call, and no match gives an empty text.
  for (const std::string& call : seams.Calls())
    if (call.rfind(prefix, 0) == 0) text += (text.empty() ? "" : " ") + call;
  return text;
}
