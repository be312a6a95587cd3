// The every-class world of the save-game tests and its dump.
#include "tests/support/world_builder.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/rdzen/stream.h"
#include "main/class_table.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/object_save.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/delayer.h"
#include "main/weapons/text_effect.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/areas_writer.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/location_builder.h"
#include "tests/support/object_scripts.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/weapon_script.h"

namespace world_builder {
namespace {

// Which script a class's constructor binds.
enum class ScriptKind {
  kNone,
  kActor,
  kFighter,
  kItem,
  kWeapon,
  kArea,
  kAnimation,
  kActiveAnimation,
  kLevel
};

// A linear search by exact name. An unknown name gives null, which Descends uses as the end of its
// climb.
const ClassTableRow* Row(const std::string& name) {
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  for (int32_t i = 0; i < count; ++i)
    if (name == table[i].name) return &table[i];
  return nullptr;
}

// Climbs from the class through its base names and counts the class itself as its own descendant,
// so Descends("Actor", "Actor") is true if that row exists. The climb stops at the first name
// without a row.
bool Descends(const std::string& name, const std::string& ancestor) {
  for (const ClassTableRow* row = Row(name); row != nullptr; row = Row(row->base))
    if (ancestor == row->name) return true;
  return false;
}

// The first match wins, so a more derived name has to stand above its ancestor: a class under both
// Fighter and Actor must get the fighter's script. The same holds for Weapon before Item and
// ActiveBitmapAnimation before BitmapAnimation.
ScriptKind KindOf(const std::string& name) {
  if (Descends(name, "Fighter")) return ScriptKind::kFighter;
  if (Descends(name, "Actor")) return ScriptKind::kActor;
  if (Descends(name, "Weapon")) return ScriptKind::kWeapon;
  if (Descends(name, "Item")) return ScriptKind::kItem;
  if (Descends(name, "ActiveArea")) return ScriptKind::kArea;
  if (Descends(name, "ActiveBitmapAnimation")) return ScriptKind::kActiveAnimation;
  if (Descends(name, "BitmapAnimation")) return ScriptKind::kAnimation;
  if (Descends(name, "Level")) return ScriptKind::kLevel;
  return ScriptKind::kNone;
}

// These entry names must be the ones AddLocations stores in both locations. A class without a
// script gets null, and Make then loads nothing and passes a null script on.
const char* ScriptEntry(ScriptKind kind) {
  switch (kind) {
    case ScriptKind::kActor:
      return "w_actor.scr";
    case ScriptKind::kFighter:
      return "w_fighter.scr";
    case ScriptKind::kItem:
      return "w_item.scr";
    case ScriptKind::kWeapon:
      return "w_weapon.scr";
    case ScriptKind::kArea:
      return "w_area.scr";
    case ScriptKind::kAnimation:
      return "w_anim.scr";
    case ScriptKind::kActiveAnimation:
      return "w_active.scr";
    case ScriptKind::kLevel:
      return "w_level.scr";
    case ScriptKind::kNone:
      break;
  }
  return nullptr;
}

std::string SpriteBlock() {
  SpriteWriter writer(0);
  // Sixteen pixel values for a 4 by 4 picture; the vector's size has to follow the dimensions.
  writer.Raw(4, 4, 0, true, std::vector<uint16_t>(16, 0x07E0));
  return writer.Bytes();
}

// Fields that select tables, rings, states or resources: their values stay as Init left them.
const std::set<std::string>& KeptFields() {
  // Matching is by field name alone, whatever class declares it, so adding a name here exempts it
  // in the whole hierarchy. The set is built once, on first use.
  static const std::set<std::string> kept = {"enabled",
                                             "to_kill",
                                             "flag",
                                             "hidden",
                                             "cmdIn",
                                             "cmdOut",
                                             "linkCnt",
                                             "actorLinkCnt",
                                             "walkAnimID",
                                             "currentAnimID",
                                             "extraBodyNo",
                                             "linkNo",
                                             "walkAnimIn",
                                             "walkAnimOut",
                                             "state",
                                             "old_state",
                                             "actMap",
                                             "apDir",
                                             "apPnt",
                                             "leftShadowVertex",
                                             "rightShadowVertex",
                                             "walking",
                                             "fighting",
                                             "walkTm",
                                             "dying",
                                             "fading",
                                             "intensity",
                                             "specialEffect",
                                             "walkLinkActive",
                                             "trackLength",
                                             "frozen",
                                             "i_frozen",
                                             "zmiana",
                                             "i_zmiana",
                                             "wid_kula",
                                             "invisible",
                                             "blocked",
                                             "waitTime",
                                             "animRepCount",
                                             "weaponSkillCnt",
                                             "mapx",
                                             "mapy",
                                             "face",
                                             "finish",
                                             "faceDone",
                                             "to_explode",
                                             "appearActive",
                                             "ownedByHero",
                                             "p",
                                             "pw",
                                             "nowyModel",
                                             "referenceAnimation",
                                             "idleAnimOverride",
                                             "walkAnimOverride",
                                             "nazwaAnimIdl",
                                             "nazwaOstAnim",
                                             "act2",
                                             "LHandItem",
                                             "RHandItem",
                                             "headItem",
                                             "torsoItem",
                                             "kula",
                                             "object",
                                             "walkSpeed",
                                             "cnt",
                                             "disableRendering",
                                             "walkAnimQueue",
                                             "displayShadow"};
  return kept;
}

// Numbers the values handed out. Build sets it back to 0, so two builds over the same class table
// hand out the same numbers.
int Counter = 0;
// The object that the next link fields will point to. Make updates it only after filling an
// object, so links lead back to an earlier object and never to the object itself.
GameObject* LastMade = nullptr;
// The actor controllers end themselves without actors, so their links go to the last actor.
GameObject* LastActor = nullptr;

// Distinct values for every attribute the object's chain declares.
void GiveDistinctValues(GameObject& object) {
  // A stream that is never opened, there because Parse takes one. Byte blocks are written directly
  // below and do not reach Parse.
  DStream none;
  // Covers the attributes of the object's own variable manager first, then those of each base.
  for (VariableManager* list = object.GetVariableManager(); list != nullptr; list = list->base) {
    for (GOVariable* d = list->head; d != nullptr; d = d->older) {
      if (KeptFields().count(d->name) != 0) continue;
      ++Counter;
      char value[64];
      if (dynamic_cast<GOIntVariable*>(d) != nullptr) {
        // The offset starts integers at 1001, so they stand apart from the small numbers used for
        // characters and floats.
        snprintf(value, sizeof value, "%d", 1000 + Counter);
      } else if (dynamic_cast<GOFloatVariable*>(d) != nullptr) {
        // A quarter is exact in binary, so a float of this size can be written and read back
        // without a rounding difference.
        snprintf(value, sizeof value, "%d.25", Counter);
      } else if (dynamic_cast<GOCharVariable*>(d) != nullptr) {
        // Stays within 1 to 200, so it fits a byte and is never zero. Values repeat after 200
        // steps: counter 199 gives 200, and counter 200 gives 1.
        snprintf(value, sizeof value, "%d", Counter % 200 + 1);
      } else if (auto* block = dynamic_cast<GOBytesVariable*>(d)) {
        auto* bytes = static_cast<uint8_t*>(block->field(object));
        if (block->text) {
          // The block's size bounds the write, so a short field gets a cut but still terminated
          // text.
          snprintf(reinterpret_cast<char*>(bytes), size_t(block->count), "t%d", Counter);
        } else {
          // Fills the block with whole floats: with counter 5 a block of 12 bytes holds 5.0, 5.5
          // and 6.0. Up to three bytes left over at the end stay as they were.
          for (int32_t i = 0; i + 4 <= block->count; i += 4) {
            float word = float(Counter) + float(i) * 0.125f;
            memcpy(bytes + i, &word, 4);
          }
        }
        continue;
      } else if (dynamic_cast<GOLinkVariable*>(d) != nullptr) {
        const int32_t code = object.GetTypeCode();
        GameObject* target =
            code == kTypeAttachActors || code == kTypeVibrato ? LastActor : LastMade;
        // The first object of a pass has nothing to point to and keeps its link as it was. The
        // counter has moved on by then, so a skipped link still uses up a number.
        if (target == nullptr) continue;
        snprintf(value, sizeof value, "%d", target->id);
      } else {
        // Other kinds of variable are left alone, since there is no text form for them here.
        continue;
      }
      d->Parse(object, value, none);
    }
  }
}

void Make(const ClassTableRow& row) {
  ScriptKind kind = KindOf(row.name);
  Scripter* script = nullptr;
  if (const char* entry = ScriptEntry(kind)) {
    // Each class loads under a name of its own although classes of one kind share an entry.
    std::string name = std::string("w_") + row.name;
    script = LoadObjectScript(name.c_str(), entry);
  }
  GameObject* object = CreateObjectByClass(row.name, script);
  AppendObject(object);
  GiveDistinctValues(*object);
  // The Delayer holds a floating text of its own, which is in no list.
  if (auto* delayer = dynamic_cast<Delayer*>(object)) {
    // The held object gets distinct values too, so a loss or mix-up of its fields shows in the
    // dump. It is attached after the Delayer's own fields are filled, and "object" is among the
    // kept names, so that step does not touch the pointer.
    auto* held = new TextEffect(nullptr);
    GiveDistinctValues(*held);
    delayer->object = held;
  }
  LastMade = object;
  // Set after the values are given, so an actor does not link to itself either.
  if (object->IsActor() != 0) LastActor = object;
}

// The classes stored with "second": everything but the party, which travels (the extra level
// managers are stored too: a restored one would load a background of its own name).
bool StaysInWorld(const ClassTableRow& row) { return Descends(row.name, "Hero"); }

std::string Hex(const uint8_t* bytes, int32_t count) {
  std::string text;
  // Two digits and the terminator that snprintf adds.
  char pair[3];
  for (int32_t i = 0; i < count; ++i) {
    snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

std::string FileText(const char* path) {
  // Binary mode keeps the bytes as they are, which matters because ObjectDump uses positions in
  // the text to index the blob. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The object's attribute lines with each block's bytes in place of its position, and its
// script-variable lines; a Delayer's held object after it.
std::string ObjectDump(GameObject& object) {
  {
    // The inner scope ends both streams before the files are read back. The held object's dump
    // uses the same two file names, which works because this object's contents are already in
    // strings by then.
    DStream text, blob;
    text.Open("dump.txt", 'c', 1);
    blob.Open("dump.bin", 'c', 1);
    object.WriteAttributes(text, blob);
    text.WriteText("\n");
    WriteScriptVariables(object, text);
  }
  std::string text = FileText("dump.txt");
  std::string blob = FileText("dump.bin");
  std::string out = std::string(object.GetClassName()) + " #" + std::to_string(object.id) + " " +
                    object.GetName() + "\n";
  std::istringstream lines(text);
  std::string line;
  // Counts repeated names, since classes of one chain may declare the same field. The first "x="
  // line has occurrence 0 and the second 1, and Find is asked for that one. This relies on the
  // lines being written in the order in which Find counts.
  std::vector<std::pair<std::string, int32_t>> seen;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t equals = line.find('=');
    if (equals != std::string::npos) {
      std::string name = line.substr(0, equals);
      int32_t occurrence = 0;
      for (auto& entry : seen)
        if (entry.first == name) occurrence = ++entry.second;
      // A name met before gives at least 1, so 0 here means it is new.
      if (occurrence == 0) seen.emplace_back(name, 0);
      auto* block = dynamic_cast<GOBytesVariable*>(
          object.GetVariableManager()->Find(name.c_str(), occurrence));
      if (block != nullptr) {
        size_t at = size_t(atoll(line.c_str() + equals + 1));
        // A position that runs past the blob leaves the line as written, instead of reading
        // outside the string.
        if (at + size_t(block->count) <= blob.size())
          line = name + "=" + Hex(reinterpret_cast<const uint8_t*>(blob.data()) + at, block->count);
      }
    }
    out += "  " + line + "\n";
  }
  // A Delayer's held object is in no list: it is dumped with its holder.
  if (auto* delayer = dynamic_cast<Delayer*>(&object); delayer != nullptr && delayer->object)
    out += "  holds " + ObjectDump(*delayer->object);
  return out;
}

}  // namespace

// Must be in place before Build, which enters both locations by name and loads its scripts from
// "second". "first" needs the "door" area, which Build marks, and both need the sprite that the
// animation scripts name.
void AddLocations(LocationBuilder& locations) {
  locations.Object("first", "first.lev", LocationBuilder::LevelScript())
      .Areas("first", AreasFileText({RectangleArea("exit", 16, 16, 48, 40),
                                     RectangleArea("door", 80, 0, 96, 24)}))
      .Sprite("first", "w.spr", SpriteBlock())
      .Object("first", ScriptEntry(ScriptKind::kActor), ActorScriptBuilder().Text())
      .Object("first", ScriptEntry(ScriptKind::kFighter),
              FighterScriptBuilder().Variable("string", "motto", "seven").Text())
      .Object("first", ScriptEntry(ScriptKind::kItem), ItemScriptText("int turns; float weight;"))
      .Object("first", ScriptEntry(ScriptKind::kWeapon),
              WeaponScriptText({.classType = 3, .maxDamage = 25, .ammoUsed = 7}))
      .Object("first", ScriptEntry(ScriptKind::kArea), AreaScriptText("exit"))
      .Object("first", ScriptEntry(ScriptKind::kAnimation),
              LocationBuilder::AnimationScript(10, 20, 15, "w"))
      .Object("first", ScriptEntry(ScriptKind::kActiveAnimation),
              LocationBuilder::AnimationScript(30, 40, 15, "w", "int state; int unistate;"))
      // The combat level's variables too, which its class binds.
      .Object("first", ScriptEntry(ScriptKind::kLevel), CombatLevelScriptText());
  // The init function turns shadowActive on for this level; Build counts on shadows being kept
  // when it leaves.
  locations.Object(
      "second", "second.lev",
      LocationBuilder::LevelScript("int shadowActive; function init() { shadowActive = 1; };"));
  // The scripts are looked up in the location that is current when they load.
  for (const char* entry : {"w_actor.scr", "w_fighter.scr", "w_item.scr", "w_weapon.scr",
                            "w_area.scr", "w_anim.scr", "w_active.scr", "w_level.scr"})
    for (auto& source : locations.Location("first").other)
      if (source.name == entry) locations.Location("second").other.push_back(source);
  locations.Sprite("second", "w.spr", SpriteBlock());
}

// Fills one world with an object of every registered class, spread over a stored location and the
// current one. The order is fixed: enter "second", make the objects, leave it so that it is
// stored, and only then touch "first" and the snapshot.
void Build() {
  Counter = 0;
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  ChangeLevel("second", 0, 0);
  // The party first, so leaving "second" keeps its shadows; links stay within a section.
  LastMade = LastActor = nullptr;
  for (int32_t i = 0; i < count; ++i)
    if (StaysInWorld(table[i])) Make(table[i]);
  // Forgetting the party's objects keeps the second pass from linking to them, as they end up on
  // the other side of the level change.
  LastMade = LastActor = nullptr;
  for (int32_t i = 0; i < count; ++i)
    if (!StaysInWorld(table[i])) Make(table[i]);
  // Leaving "second" creates the snapshot that is looked up below; before this call the objects
  // are still in the live world.
  ChangeLevel("first", 0, 0);
  // "door" belongs to the areas of "first", so it can be found only once that level is current.
  if (AreaPolygon* door = FindAreaPolygon("door")) door->MarkWalkCells(0, 0);
  if (LocationSnapshot* second = FindSnapshot("second")) {
    // The count must match the slots filled below, because Dump reads exactly that many.
    second->areaStateCount = 2;
    second->areaStates[0] = {"gate", 1, 0};
    second->areaStates[1] = {"bridge", 2, 1};
  }
  // Puts a recognisable value in the table, so a save that drops or shifts it changes the dump's
  // protections line.
  Protections.entries[3][1] = 2;
  // The state a loaded actor starts from.
  ForEachWorldObject([](GameObject& object) {
    // The static_cast checks nothing, so IsActor has to guard it. This runs last because it works
    // on actors that already have their values.
    if (object.IsActor() != 0) static_cast<Actor&>(object).ResetForNewLevel();
  });
}

// Writes the stored locations first, then the live world, its area marks and the global counters.
// Objects appear in list order, so two worlds with equal objects in a different order give
// different texts.
std::string Dump() {
  std::string out;
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next) {
    out += std::string("[") + snapshot->name + "]\n";
    for (GameObject* object = snapshot->objects; object != nullptr; object = object->next)
      out += ObjectDump(*object);
    for (ObjectShadow* shadow = snapshot->shadows; shadow != nullptr; shadow = shadow->next) {
      out += "shadow ";
      {
        // As in ObjectDump, the stream has to end before its file is read. The same file name
        // serves every shadow in turn.
        DStream text;
        text.Open("shadow.txt", 'c', 1);
        shadow->Write(text);
      }
      out += FileText("shadow.txt");
    }
    for (int32_t i = 0; i < snapshot->areaStateCount; ++i)
      out += std::string("area ") + snapshot->areaStates[i].areaName + "," +
             std::to_string(snapshot->areaStates[i].walkState) + "," +
             std::to_string(snapshot->areaStates[i].walkValue) + "\n";
  }
  out += "[world]\n";
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    out += ObjectDump(*object);
  for (AreaPolygon* area = AreaPolygonList(); area != nullptr; area = area->next)
    out += std::string("mark ") + area->name + "," + std::to_string(area->walkMode) + "," +
           std::to_string(area->walkMap) + "\n";
  // The next id is part of the state: if it were not restored, objects made after a load could
  // receive ids already in use.
  out += "next id " + std::to_string(NextObjectId) + "\n";
  out += "protections";
  for (const auto& entry : Protections.entries)
    for (int32_t word : entry) out += " " + std::to_string(word);
  out += " count " + std::to_string(Protections.count) + "\n";
  return out;
}

// Counts classes, not objects: ten objects of one class add one. A held object is not counted,
// because its name follows "holds" on the line.
int CountClassesInDump(const std::string& dump) {
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  int found = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The newline ties the name to the start of a line, and attribute lines are indented, so they
    // cannot match. The " #" after it keeps a class from matching a longer name that begins the
    // same way. The first object matches too, since a bracketed heading comes before it.
    std::string head = std::string("\n") + table[i].name + " #";
    if (dump.find(head) != std::string::npos) ++found;
  }
  return found;
}

}  // namespace world_builder
