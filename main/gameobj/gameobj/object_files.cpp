/*
 * Turns the tagged entries of a data file into game objects, at most one for an entry.
 * CreateObjectFromFile picks a creator by the extension, compiles the script and hands it over;
 * LoadObjectsFromPack links the results into the world list. LoadLevelObjects then runs its passes
 * over that list, where flag is 1 for objects that were there before the load and 0 for new ones.
 * The creator table can be changed while running and returns to the built-in one on a game reset.
 */
#include "main/gameobj/gameobj/object_files.h"

#include <strings.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/active_bitmap_animation.h"
#include "main/gameobj/gameobj/bitmap_animation.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/object_file_tags.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/name_table.h"
#include "main/script/script_paths.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "main/script/string_space.h"
#include "main/weapons/weapon_services.h"

namespace {

constexpr int kExtensionCount = int(std::size(kObjectFileExtensions));

GameObject* MakeHero(Scripter* script) { return CreateFighter(script, 1); }
GameObject* MakeFighter(Scripter* script) { return CreateFighter(script, 0); }

// Any int "isCombat", whatever its value, makes the combat location's level manager.
GameObject* MakeLevelManager(Scripter* script) {
  if (script->FindIntVariable(InternName("isCombat")) != nullptr) return CreateCombatLevel(script);
  return new Level(script);
}

GameObject* MakeBitmapAnimation(Scripter* script) { return new BitmapAnimation(script); }
GameObject* MakeWeapon(Scripter* script) { return Weapons().CreateWeapon(script); }

// In the order of kObjectFileExtensions; null where the class is not built yet.
constexpr ObjectFileCreator kBuiltCreators[kExtensionCount] = {
    CreateActor,         // ".act"
    CreateObstacle,      // ".obs"
    CreateObstacleItem,  // ".obs_i"
    CreateItem,          // ".itm"
    CreateActiveArea,    // ".are"
    MakeHero,
    MakeFighter,
    MakeWeapon,
    MakeLevelManager,
    MakeBitmapAnimation,          // ".ba"
    CreateActiveBitmapAnimation,  // ".aba"
};

struct CreatorTable {
  ObjectFileCreator creators[kExtensionCount];
};
// The writable copy of kBuiltCreators. The index of an extension alone picks its creator, so a new
// extension needs its entry at the same place in both tables and in kObjectFileExtensions.
CreatorTable Creators = {{kBuiltCreators[0], kBuiltCreators[1], kBuiltCreators[2],
                          kBuiltCreators[3], kBuiltCreators[4], kBuiltCreators[5],
                          kBuiltCreators[6], kBuiltCreators[7], kBuiltCreators[8],
                          kBuiltCreators[9], kBuiltCreators[10]}};

void ResetCreators() {
  for (int i = 0; i < kExtensionCount; ++i) Creators.creators[i] = kBuiltCreators[i];
}
const StateReset creatorsReset(ResetLayer::kGame, ResetCreators);

// The entry names of a data file's tagged entries, taken before any object is made (making
// one compiles a script, which may open other data files).
std::vector<std::string> TaggedEntryNames(const DataFile& file, const char* prefix) {
  std::vector<std::string> names;
  if (file.entries == nullptr) return names;
  size_t prefixLength = prefix != nullptr ? strlen(prefix) : 0;
  for (int32_t i = 0; i < file.entryCount; ++i) {
    const DataFileEntry& entry = file.entries[i];
    if (!HasObjectFileTag(entry.name, sizeof entry.name)) continue;
    if (prefix != nullptr && strncasecmp(entry.name, prefix, prefixLength) != 0) continue;
    // The prefix above is matched against the whole entry name, but only the part after the last
    // backslash is kept: "a\b.itm" gives "b.itm".
    const char* name = strrchr(entry.name, '\\');
    names.emplace_back(name != nullptr ? name + 1 : entry.name);
  }
  return names;
}

bool IsLevelManager(GameObject& object) { return object.GetTypeCode() == kTypeLevel; }

// Pass A for one new object: its variables file, then Init unless it is a level manager.
void InitialiseNewObject(GameObject& object, int32_t* levelManagers) {
  int32_t* initok =
      object.scripter != nullptr ? object.scripter->FindIntVariable(InternName("initok")) : nullptr;
  // An "initok" of 0 forces the initialisation even on an object already marked initialised, and
  // setting it to 1 makes that happen once. With another value, or without the variable, an
  // initialised object is left as it is.
  if (initok != nullptr && *initok == 0) {
    *initok = 1;
  } else if (object.initialised != 0) {
    return;
  }
  object.LoadScriptVariables();
  if (IsLevelManager(object)) {
    // Counted for the check in LoadLevelObjects; its Init waits until the other new objects have
    // been through this pass.
    ++*levelManagers;
    return;
  }
  object.Init();
  object.ReadNameID();
}

}  // namespace

Scripter* LoadObjectScript(const char* objectName, const char* scriptFileName) {
  ClearStringSpace();
  if (ScriptNameHasLocation) return RegisterScripter(objectName, scriptFileName);
  // In a location "town" the file "door.obs" is registered as "door.obs?town".
  std::string withLocation = std::string(scriptFileName) + "?" + CurrentLocationName;
  return RegisterScripter(objectName, withLocation.c_str());
}

void SetObjectFileCreator(const char* extension, ObjectFileCreator creator) {
  // The lookup takes a file name, so ".itm" is passed as "x.itm". An extension outside the table
  // changes nothing.
  std::string name = std::string("x") + (extension != nullptr ? extension : "");
  int index = ObjectFileExtensionIndex(name.c_str());
  if (index >= 0) Creators.creators[index] = creator;
}

GameObject* CreateObjectFromFile(const char* fileName) {
  if (fileName == nullptr || strrchr(fileName, '.') == nullptr)
    RaiseError("Unsupported file extension");
  int index = ObjectFileExtensionIndex(fileName);
  if (index < 0) return nullptr;
  ObjectFileCreator create = Creators.creators[index];
  // Tested before the script is compiled, so there is none to free on this way out.
  if (create == nullptr) {
    GameLogPrintf("No class for the object file %s yet", fileName);
    return nullptr;
  }
  std::string objectName(fileName, strcspn(fileName, "."));
  Scripter* script = LoadObjectScript(objectName.c_str(), fileName);
  GameObject* object = create(script);
  // A creator that made nothing has not taken the script over, so it is deleted here.
  if (object == nullptr && script != nullptr) DeleteScripterInstance(script);
  return object;
}

void SetLevelScriptPaths(const char*) {
  ClearScriptPaths();
  AddScriptPath("GameStart");
  AddScriptPath("classes");
  AddScriptPath("*");
}

void LoadObjectsFromPack(const char* prefix) {
  const DataFile& file = prefix != nullptr ? CommonDataFile : LevelDataFile;
  // Linking at the head reverses the order: entries a, b, c stand in the list as c, b, a, before
  // the older objects.
  for (const std::string& name : TaggedEntryNames(file, prefix))
    if (GameObject* object = CreateObjectFromFile(name.c_str())) LinkObjectAtHead(object);
}

void LoadLevelObjects(const char*) {
  // Must come before the pack is loaded, or new objects would be marked as old and skipped by the
  // passes that test flag.
  ForEachWorldObject([](GameObject& object) { object.flag = 1; });
  LoadObjectsFromPack(nullptr);
  int32_t levelManagers = 0;
  ForEachWorldObject([&](GameObject& object) {
    if (object.flag == 0) InitialiseNewObject(object, &levelManagers);
  });
  // The level manager is initialised after the other new objects, so its Init finds them ready.
  // One that is already initialised skips Init but still gets the entry call.
  ForEachWorldObject([](GameObject& object) {
    if (!IsLevelManager(object)) return;
    if (object.initialised == 0) object.Init();
    object.OnLocationEntered();
    object.ReadNameID();
  });
  // Includes the level manager, whose OnLocationEntered therefore runs twice in one load.
  ForEachWorldObject([](GameObject& object) { object.OnLocationEntered(); });
  RefreshHeroList();
  ForEachWorldObject([](GameObject& object) {
    if (IsLevelManager(object)) object.Restore();
  });
  ForEachWorldObject([](GameObject& object) {
    if (!IsLevelManager(object)) object.Restore();
  });
  // PostInit comes once every object has been restored, and only for new objects.
  ForEachWorldObject([](GameObject& object) {
    if (object.flag == 0) object.PostInit();
  });
  if (levelManagers != 1) RaiseError("Level must contain exactly 1 level manager");
  // Leaves the flags at 0, so that 1 means an older object only while a load runs.
  ForEachWorldObject([](GameObject& object) { object.flag = 0; });
}
