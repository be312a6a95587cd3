/*
 * Builds a small game world from scripts held in memory, a data file written to the current
 * directory and areas made in code, then renders its state as text that can be compared.
 * BuildNativeWorld fills process-wide state such as the world list, the current level, the camera,
 * the combat map and the hero list, so FreeNativeWorld has to run before another build.
 * DumpNativeWorld walks the same state in a fixed order. Calls of the script function "noted"
 * gather in NativeWorldNotes and appear in the dump as well.
 */
#include "tests/support/native_world.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/rdzen/stream.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/global_strings.h"
#include "main/script/native_functions.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "main/script/scriptlets/scriptlet.h"
#include "main/weapons/weapon.h"
#include "tests/support/areas_writer.h"
#include "tests/support/attack_effects.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/location_builder.h"
#include "tests/support/model_writer.h"
#include "tests/support/object_scripts.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_script.h"

namespace {

// Register appends this to every script, so any object of the world can be sent "noted" and leave
// a trace. It relies on "worldnote", which BuildNativeWorld registers before it registers the
// first script.
const char* const kNoted = "function noted(string what) { worldnote(what); };\n";

ModelFile DudeModel() {
  ModelFile model = OneTriangleModel("dude.ani");
  model.position = ModelFileVec{1.0f, 2.0f, 3.0f};
  model.scale = 2.0f;
  // The link hangs on bone 1, the second of the two bones that OneTriangleModel makes.
  model.links = std::vector<ModelFileLink>{{"hand", {0.5f, 0.25f, 4.0f}, {0.0f, 0.75f, 0.0f}, 1}};
  return model;
}

void WriteCommonData() {
  // Frames 0 to 5 walk and 6 to 8 idle, all inside the 10 frames of key data below. The poses are
  // for two bones, as in DudeModel.
  std::vector<AnimationFileSequence> sequences = {{"walk", 0, 5, 0, {}}, {"idle", 6, 8, 0, {}}};
  std::vector<DataFileFixtureEntry> entries = {
      {"gfx_3d\\dude.msh", ModelFileBytes(DudeModel())},
      {"gfx_3d\\dude.ani", AnimationFileBytes(sequences)},
      {"gfx_3d\\dude.bfr", KeyDataBytes(10, NumberedPoses(10, 2), NumberedBoxes(10))}};
  // The shot flash of FX_WEAPON needs its model and texture.
  for (const DataFileFixtureEntry& entry : AttackEffectEntries()) entries.push_back(entry);
  // The image has to be on disk before the common data file is opened from it. The file stays open
  // until FreeNativeWorld.
  WriteFixtureFile("common.dat", DataFileImage(entries));
  CommonDataFile.Open("common.dat", "", 0);
}

Scripter* Register(MemoryScriptSource& scripts, const std::string& name, const std::string& text) {
  // The source is added under the name with ".s" first, so that the registration by bare name has
  // a text to find.
  scripts.Add(name + ".s", text + kNoted);
  return RegisterScripterFromSource(name.c_str(), name.c_str());
}

// Puts the actor on the floor point that projects onto the background point (the areas' tests
// of HeroInArea, ActorInArea and TestActorMapChange project the actor's position).
void PlaceOnFloor(Actor& actor, int32_t x, int32_t y) {
  // The fixed projection of the floor (z = 0) is linear: invert it from the axes' images.
  float ox = 0.0f, oy = 0.0f, ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  ProjectToScreen({0.0f, 0.0f, 0.0f}, &ox, &oy);
  ProjectToScreen({1.0f, 0.0f, 0.0f}, &ax, &ay);
  ProjectToScreen({0.0f, 1.0f, 0.0f}, &bx, &by);
  // Taking off the origin's image leaves the screen steps of one world unit along x and along y.
  ax -= ox, ay -= oy, bx -= ox, by -= oy;
  // Cramer's rule for two unknowns. With steps (2, 1) and (-2, 1) the determinant is 4, and an
  // offset of (4, 4) gives x = 12 / 4 = 3 and y = 4 / 4 = 1. The two steps must not be parallel,
  // or the determinant is 0; the camera has to be set up before this runs.
  const float det = ax * by - bx * ay;
  const float dx = float(x) - ox, dy = float(y) - oy;
  *actor.x = (dx * by - bx * dy) / det;
  *actor.y = (ax * dy - dx * ay) / det;
  *actor.z = 0.0f;
}

// The init text is pasted into the script's init function after nameID is set, so it must consist
// of whole statements, each with its semicolon.
std::string ItemScript(int32_t nameId, const std::string& init) {
  return ItemScriptText("int nameID;\nfunction init() { nameID = " + std::to_string(nameId) + "; " +
                        init + " };\nfunction SetOwner(string o) { Owner = o; };");
}

TestHero* MakeHero(MemoryScriptSource& scripts, const std::string& name, int32_t nameId) {
  FighterScriptBuilder script;
  script.Actor().NameID(nameId);
  auto* hero = new TestHero(Register(scripts, name, script.Text()));
  AddObject(hero);
  return hero;
}

// The fixed projection over a background as large as the screen: background points and world
// points on the floor project to background points (ProjectToScreen), and background points
// convert to the floor (ScreenToFloor) by a turn of its own.
void UseFixedCamera() {
  LevelCameraValues values;
  values.frontPlane = 600.0f;
  values.backPlane = -600.0f;
  ApplyLevelCamera(values);
  SetupLevelCamera();
}

void LoadPolygons() {
  std::vector<AreaSource> areas;
  AreaSource court;
  court.name = "court";
  // Five corners, so this area is no rectangle. The area object "gate" refers to it by name, so
  // the name must match in both places.
  court.points = {
      {100, 100, 0.1f}, {300, 100, 0.2f}, {350, 200, 0.3f}, {300, 300, 0.4f}, {100, 300, 0.5f}};
  areas.push_back(court);
  areas.push_back(RectangleArea("gateway", 170, 170, 260, 260));
  areas.push_back(RectangleArea("empty", 500, 400, 600, 450));
  std::string text = AreasFileText(areas);
  LoadAreasFromMemory(text.data(), int32_t(text.size()));
}

// The map belongs to the combat controller from here on, and FreeNativeWorld deletes it. One cell
// has its flags cleared and another gets the occupant, so the dumped grid shows both kinds of
// difference from the default map.
void MakeCombatMap(GameObject& occupant) {
  auto* map = new CombatMap;
  map->MakeDefault(4, 4);
  map->CellAt(1, 1)->flags = 0;
  map->SetOccupant(2, 2, &occupant);
  TheCombatController.map = map;
}

// ---- The dump ----

void Add(std::ostringstream& out, const char* label, double value) {
  out << label << '=' << value << ' ';
}

std::string ValueText(const ScriptValue& value) {
  char text[96];
  switch (value.type) {
    case SV_INT:
      snprintf(text, sizeof text, "%d", value.i);
      break;
    case SV_FLOAT:
      // Six significant digits: 0.1234567 prints as 0.123457, so a smaller difference does not
      // show in the dump.
      snprintf(text, sizeof text, "%.6g", double(value.f));
      break;
    case SV_STRING:
      // Returns directly because a script string may be longer than the fixed buffer. The quotes
      // keep an empty string visible.
      return std::string("\"") + (value.s != nullptr ? value.s : "(null)") + "\"";
    case SV_NAME:
      snprintf(text, sizeof text, "name %d", value.id);
      break;
    default:
      snprintf(text, sizeof text, "type %d", value.type);
  }
  return text;
}

// Carries the scripter and the output through the single user pointer of ForEachVariable, whose
// callback here is a lambda without captures.
struct VariableDump {
  Scripter* script;
  std::ostringstream* out;
};

void DumpVariables(std::ostringstream& out, Scripter* script) {
  if (script == nullptr) return;
  VariableDump dump{script, &out};
  script->ForEachVariable(
      [](int32_t declaredType, int32_t nameId, void* user) {
        auto& d = *static_cast<VariableDump*>(user);
        // Functions are declared among the variables but hold no state to compare.
        if (declaredType == SV_FUNCTION) return;
        *d.out << NameText(nameId) << '=' << ValueText(d.script->GetVariable(nameId)) << ' ';
      },
      &dump);
}

std::string Bytes(const void* data, size_t size) {
  // A short fingerprint is enough: any change of the bytes changes it.
  uint64_t hash = 1469598103934665603ull;
  // Each byte is mixed in before the multiplication, so the order of the bytes counts. The
  // unsigned product wraps around by definition. No bytes at all give the starting value.
  for (size_t i = 0; i < size; ++i)
    hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  char text[24];
  snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The attribute streams go to memory-backed files where there are some: the dump runs for every
// case of the contract test.
const std::string& DumpPath(const char* extension) {
  // Looked up once per process. Without the memory-backed folder the files go to the current
  // directory.
  static const std::string folder =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : std::string();
  static std::string paths[2];
  // Text and binary each have a string of their own, so the reference for one stays good while the
  // other is asked for. The process id in the name keeps test processes running side by side from
  // sharing files.
  std::string& path = paths[extension[0] == 't' ? 0 : 1];
  path = folder + "quarnel-dump-" + std::to_string(getpid()) + "." + extension;
  return path;
}

std::string Attributes(GameObject& object) {
  const std::string textPath = DumpPath("txt"), blobPath = DumpPath("bin");
  {
    // The inner block ends the streams' lives before their files are read back below.
    DStream text, blob;
    text.Open(textPath.c_str(), 'c', 1);
    blob.Open(blobPath.c_str(), 'c', 1);
    object.WriteAttributes(text, blob);
  }
  const std::string blobBytes = FileText(blobPath.c_str());
  // The text part stays readable in a failed comparison, while the binary part shows only that
  // something differs.
  std::string result = FileText(textPath.c_str()) + "|" + Bytes(blobBytes.data(), blobBytes.size());
  std::remove(textPath.c_str());
  std::remove(blobPath.c_str());
  return result;
}

// An entry by its form: the names, then the arguments its code was appended with.
void DumpCommand(std::ostringstream& out, const Actor& a, const ActorCommand& c) {
  out << "[" << c.code << ' ' << a.CommandName(c) << ' ' << a.CommandSecond(c) << ' ';
  // The code decides which member of the entry is meaningful, so only that one is printed. A new
  // command with its own form needs a case here, or it falls to the plain values.
  switch (c.code) {
    case kCmdAnimation:
    case kCmdAsyncAnimation:
    case kCmdSetWalkAnimation:
    case kCmdWalkAnimation:
    case kCmdWaitForNamedAnimation: {
      const CommandAnimation& m = c.animation;
      out << int(m.isKind) << int(m.reverse) << int(m.noBlend) << int(m.noBlendAfter) << ' '
          << m.loopCount << ' ' << m.silent;
      break;
    }
    case kCmdScrollAndZoom:
    case kCmdZoom:
      out << c.view.zoom << ' ' << c.view.zoomSpeed << ' ' << c.view.screenX << ','
          << c.view.screenY;
      break;
    case kCmdUseHealItem:
      out << c.ids.userId << ',' << c.ids.targetId << ',' << c.ids.itemId;
      break;
    case kCmdEnterAniPath:
      out << c.path.farX << ',' << c.path.farY;
      break;
    case kCmdCallback:
    case kCmdCallbackWithData:
      // Only whether a callback is set, since its address may change from run to run.
      out << (c.call.callback != nullptr || c.call.dataCallback != nullptr ? "call" : "-");
      break;
    case kCmdActivateLink:
      out << c.link.mode << ' ' << (c.link.model != nullptr ? c.link.model->name : "-") << ' '
          << a.CommandTransform(c).scale;
      break;
    default: {
      const CommandValues& v = c.values;
      out << v.number << ' ' << v.row << ' ' << v.value << ' ' << v.point.x << ',' << v.point.y
          << ',' << v.point.z;
    }
  }
  out << "] ";
}

void DumpActor(std::ostringstream& out, Actor& a) {
  // Pointers appear as the name of what they point to, or "-" for null, and the larger arrays as
  // fingerprints. A missing model shows as scale 0.
  out << "actor: state=" << a.anim.state << ' ' << a.anim.old_state << " map=" << a.walk.actMap
      << " add=" << a.display.xAdd << ',' << a.display.yAdd << ',' << a.display.zAdd << ','
      << a.display.angleAdd << " noInterp=" << int(a.anim.disableAnimInterpolation)
      << " noRot=" << int(a.walk.disableRotation) << " hidden=" << a.display.hidden
      << " ref=" << a.anim.referenceAnimation << " last=" << a.anim.nazwaOstAnim
      << " anim=" << a.anim.currentAnimID << " linkCnt=" << a.linking.linkCnt
      << " tables=" << Bytes(a.anim.stateAnimations, sizeof a.anim.stateAnimations)
      << " speeds=" << Bytes(a.anim.walkSpeed, sizeof a.anim.walkSpeed)
      << " walkQ=" << Bytes(a.anim.walkAnimQueue, sizeof a.anim.walkAnimQueue) << a.anim.walkAnimIn
      << a.anim.walkAnimOut << " walkAnim=" << a.anim.walkAnimID
      << " intensity=" << a.display.intensity << " player=" << int(a.player.state) << ':'
      << (a.player.sequence != nullptr ? a.player.sequence->name : "-")
      << " model=" << (a.model != nullptr ? a.model->scale : 0.0f) << " bodies=";
  for (const ExtraBody& body : a.extraBodies)
    out << (body.model != nullptr ? body.model->name : "-") << '/' << body.keepPose << ' ';
  out << "queue=" << a.queue.cmdIn << ',' << a.queue.cmdOut << ' '
      << (a.queue.currentCommand != nullptr ? a.queue.currentCommand->code : -1) << ' ';
  // The ring is empty when both indices are equal. Otherwise the walk goes from the oldest entry
  // and wraps: with cmdOut at the last slot and cmdIn at 1, it prints the last slot and then slot
  // 0.
  for (int32_t i = a.queue.cmdOut; i != a.queue.cmdIn; i = (i + 1) % kCommandRingSize)
    DumpCommand(out, a, a.queue.commands[i]);
}

void DumpFighter(std::ostringstream& out, Fighter& f) {
  out << "fighter: target=" << f.aiTarget << " guard=" << f.aiGuardX << ',' << f.aiGuardY
      << " appear=" << f.appearActive << ' ' << f.appearX << ',' << f.appearY << " cell=" << f.mapx
      << ',' << f.mapy << " skills=" << Bytes(f.weaponSkill, sizeof f.weaponSkill)
      << f.weaponSkillCnt << ' ';
}

void DumpObject(std::ostringstream& out, GameObject& object) {
  out << object.GetClassName() << ' ' << object.GetName() << " id=" << object.id
      << " nameID=" << object.nameID << " enabled=" << object.enabled << " kill=" << object.to_kill
      << " sounds=" << object.soundCount << ' ';
  // The class tests below guard the static casts. They are not exclusive: an object that passes
  // several gets a section for each, one after another on its line.
  DumpVariables(out, object.scripter);
  if (object.IsActor() != 0) DumpActor(out, static_cast<Actor&>(object));
  if (Fighter* fighter = AsFighter(&object)) DumpFighter(out, *fighter);
  if (object.IsItem() != 0) {
    auto& item = static_cast<Item&>(object);
    out << "item: owner=" << item.ownerName << " use=" << item.useAnim
        << " hero=" << int(item.ownedByHero) << " anim=" << int(item.animation.state) << ':'
        << (item.animation.sequence != nullptr ? item.animation.sequence->name : "-") << ' ';
  }
  if (object.IsActiveArea() != 0)
    out << "area: " << static_cast<ActiveArea&>(object).areaName << ' ';
  out << "attributes: " << Attributes(object) << '\n';
}

}  // namespace

std::string& NativeWorldNotes() {
  // Made on first use and shared by the script function, the dump and the tests. It outlives the
  // world, so notes can still be read after FreeNativeWorld.
  static std::string notes;
  return notes;
}

NativeWorld BuildNativeWorld(MemoryScriptSource& scripts) {
  // Notes of an earlier world would otherwise lead the new one's dump.
  NativeWorldNotes().clear();
  RegisterScriptFunction("worldnote", [](const ScriptValue* args) {
    std::string& notes = NativeWorldNotes();
    // Entries are separated by a space: a script named "vuzoz" noting "hit" adds
    // "vuzoz.noted(hit)". An argument that is no string, or a null one, shows as "?".
    notes += (notes.empty() ? "" : " ") + std::string(NameText(CurrentScripter->nameId)) +
             ".noted(" + (args[0].type == SV_STRING && args[0].s != nullptr ? args[0].s : "?") +
             ")";
    return ScriptValue::None();
  });
  // The walker's mesh "dude" is in this file, so it is opened before any object is made.
  WriteCommonData();
  NativeWorld world;
  world.level = new Level(
      Register(scripts, "town", LocationBuilder::LevelScript("function init() { advVar = 3; };")));
  AddObject(world.level);
  CurrentLevel = world.level;
  // PlaceOnFloor measures the projection, so the camera must be fixed before the first actor is
  // placed.
  UseFixedCamera();
  LoadPolygons();

  world.vuzoz = MakeHero(scripts, "vuzoz", 20);
  world.lamia = MakeHero(scripts, "lamia", 21);
  PlaceOnFloor(*world.vuzoz, NativeWorld::kVuzozX, NativeWorld::kVuzozY);
  PlaceOnFloor(*world.lamia, NativeWorld::kLamiaX, NativeWorld::kLamiaY);

  ActorScriptBuilder walker;
  // The sequence names "walk" and "idle" must be those WriteCommonData puts into the animation
  // file.
  walker.Mesh("dude").NameID(40).Animation(0, "walk", "walk").Idle(0, "idle", 1);
  world.walker = new Actor(Register(scripts, "walker", walker.Text()));
  AddObject(world.walker);
  PlaceOnFloor(*world.walker, 400, 300);

  FighterScriptBuilder guard;
  guard.Actor().NameID(100);
  // Unlike the heroes and the walker, the guard gets no floor position here; it becomes the
  // occupant of cell (2, 2) of the combat map further down.
  world.guard = new Fighter(Register(scripts, "guard", guard.Text()));
  AddObject(world.guard);

  world.key = new Item(Register(scripts, "key", ItemScript(5, "place = 0; two_handed = 1;")));
  AddObject(world.key);
  // The pistol's ammunition number is the nameID of the clip below, and both name "vuzoz" as
  // owner, so weapon, ammunition and hero belong together. The key has no owner set here.
  world.pistol = new Weapon(
      Register(scripts, "pistol",
               WeaponScriptText({.ammoUsed = NativeWorld::kAmmunition,
                                 .nameId = 33,
                                 .owner = "vuzoz",
                                 .place = 1,
                                 .extra = "function SetOwner(string o) { Owner = o; };"})));
  AddObject(world.pistol);
  world.clip = new Item(
      Register(scripts, "clip",
               ItemScript(NativeWorld::kAmmunition, "place = 1; counter = 5; Owner = \"vuzoz\";")));
  AddObject(world.clip);

  world.gate = new ActiveArea(Register(scripts, "gate", AreaScriptText("court")));
  AddObject(world.gate);
  world.door = new ActiveBitmapAnimation(
      Register(scripts, "door",
               LocationBuilder::AnimationScript(10, 20, 10, "door", "int state; int unistate;")));
  AddObject(world.door);

  MakeCombatMap(*world.guard);
  // The list is rebuilt once both heroes are in the world, and only then is one of them selected.
  RefreshHeroList();
  SelectHero(world.vuzoz);
  return world;
}

void FreeNativeWorld() {
  // The objects go first, while the map, areas, models and common data are still there. The map
  // pointer is cleared after the delete, so running this twice does not delete it again.
  ClearWorld(0);
  delete TheCombatController.map;
  TheCombatController.map = nullptr;
  FreeAreaPolygons();
  ModelManager().FreeAll();
  AnimationList().FreeAll();
  CommonDataFile.Close();
}

std::string DumpNativeWorld() {
  std::ostringstream out;
  // Objects print in list order, so a changed order shows up just as a changed value does.
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    DumpObject(out, *object);
  for (const AreaPolygon* area = AreaPolygonList(); area != nullptr; area = area->next)
    out << "polygon " << area->name << ' ' << int(area->walkMode) << ' ' << area->walkMap << '\n';
  // A cell prints as flags and occupant, such as "0:-" for cleared flags and nobody there. Without
  // a combat map the whole line is missing.
  if (const CombatMap* map = CurrentCombatMap()) {
    out << "grid ";
    for (const CombatMapCell& cell : map->cells)
      out << int(cell.flags) << ':' << (cell.occupant != nullptr ? cell.occupant->GetName() : "-")
          << ' ';
    out << '\n';
  }
  out << "party";
  for (int32_t i = 0; i < ActiveHeroCount; ++i) out << ' ' << ActiveHeroList[i]->GetName();
  out << " selected=" << (SelectedHero() != nullptr ? SelectedHero()->GetName() : "-") << '\n';
  for (const char* name : {"HERO1", "HERO_SELECTED", "G1"})
    out << name << '=' << GetGlobalString(name) << ' ';
  out << "\nscript object="
      << (CurrentScriptObject != nullptr ? CurrentScriptObject->GetName() : "-")
      << " level=" << (CurrentLevel != nullptr ? CurrentLevel->GetName() : "-")
      << " previous=" << (PreviousLevel != nullptr ? PreviousLevel->GetName() : "-");
  // The leading space in the first label parts it from the previous level's name; Add itself only
  // writes a space after each value.
  Add(out, " panorama", gui_panorama);
  Add(out, "fade", FadeLevel);
  Add(out, "fadeTarget", FadeTarget);
  Add(out, "fadeStep", FadeStep);
  Add(out, "clockRestart", GameClock.ClockRestartRequested);
  out << "notes=" << NativeWorldNotes() << " scriptlets=";
  for (const Scriptlet* s = Scriptlets.ScriptletRunningList; s != nullptr; s = s->next)
    out << s->path << ' ';
  out << "queued=" << Scriptlets.QueuedScriptletName << '\n';
  return out.str();
}
