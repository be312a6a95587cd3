/*
 * Keeps the game's live objects in a doubly linked list and destroys them without pulling the list
 * from under code that is walking it. An object is loose, in the world or doomed, and its
 * worldLink says which. Destruction is immediate while passDepth is 0; otherwise the object waits
 * on the doomed chain until the outermost DeferDestruction ends. A WorldPass remembers the epoch
 * it began with and stops once a removal has changed it. The resets registered here empty this
 * state, and starting a new game runs them before it loads its first objects.
 */
#include "main/gameobj/gameobj/world_list.h"

#include <strings.h>

#include <string>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"

// constinit sets these before any dynamic initialiser runs, so static constructors elsewhere find
// them ready.
constinit WorldObjectList WorldList;
constinit GameObject* CurrentLevel = nullptr;
constinit GameObject* PreviousLevel = nullptr;
constinit uint8_t LocationLoaded = 0;
constinit uint8_t GameInProgress = 0;
constinit uint8_t NewGameStarting = 0;

namespace {

// GameObject::worldLink: which list holds the object.
enum : uint8_t { kLoose = 0, kInWorld = 1, kDoomed = 2 };

// Each WorldPass already begun returns null from its next Next().
void ChangeEpoch() { ++WorldList.epoch; }

// For objects in the world list only, as it does not mend the ends of the doomed chain. The epoch
// is left to the caller, which lets DeleteKilledObjects unlink without stopping its own pass.
void Unlink(GameObject* object) {
  if (object->prev != nullptr) object->prev->next = object->next;
  if (object->next != nullptr) object->next->prev = object->prev;
  if (WorldList.head == object) WorldList.head = object->next;
  object->prev = object->next = nullptr;
  object->worldLink = kLoose;
}

// There is no tail pointer, so each append walks the whole list.
void LinkAtTail(GameObject* object) {
  object->next = nullptr;
  object->prev = nullptr;
  object->worldLink = kInWorld;
  if (WorldList.head == nullptr) {
    WorldList.head = object;
    return;
  }
  GameObject* last = WorldList.head;
  while (last->next != nullptr) last = last->next;
  last->next = object;
  object->prev = last;
}

void Initialise(GameObject* object) {
  object->Init();
  object->ReadNameID();
  object->PostInit();
}

// Deletes what the passes doomed; a destructor that dooms further objects adds to the chain.
void DeleteDoomed() {
  while (WorldList.doomed != nullptr) {
    GameObject* object = WorldList.doomed;
    // The object leaves the chain and turns loose before the delete, so its destructor finds a
    // sound chain without it.
    WorldList.doomed = object->next;
    if (WorldList.doomed != nullptr)
      WorldList.doomed->prev = nullptr;
    else
      WorldList.lastDoomed = nullptr;
    object->prev = object->next = nullptr;
    object->worldLink = kLoose;
    delete object;
  }
}

// Back to the state at program start: no objects, no level, no game.
void ResetWorldState() {
  ClearWorld(0);
  WorldList.passDepth = 0;
  // With a pass open, ClearWorld only dooms the objects. They are deleted here because overwriting
  // WorldList first would lose the chain and leak them.
  DeleteDoomed();
  WorldList = WorldObjectList();
  CurrentLevel = PreviousLevel = nullptr;
  LocationLoaded = GameInProgress = NewGameStarting = 0;
  NextObjectId = 0;
}

const StateReset worldReset(ResetLayer::kWorld, ResetWorldState);

// "none" stands for a null pointer, "?" for an object without a name.
std::string NameOf(GameObject* object) {
  if (object == nullptr) return "none";
  const char* name = object->GetName();
  return name != nullptr ? name : "?";
}

// The world reset's first steps, after the scriptlets have stopped: the location is no longer
// loaded and every object goes.
void ClearWorldObjects() {
  LocationLoaded = 0;
  ClearWorld(0);
}
// Two objects A and B in a loaded location give "loaded=1 objects: A B doomed=0".
std::string DescribeWorldObjects() {
  std::string text = "loaded=" + std::to_string(LocationLoaded) + " objects:";
  for (GameObject* object = WorldList.head; object != nullptr; object = object->next)
    text += " " + NameOf(object);
  int32_t doomed = 0;
  for (GameObject* object = WorldList.doomed; object != nullptr; object = object->next) ++doomed;
  return text + " doomed=" + std::to_string(doomed);
}
const StateReset worldObjectsReset(ResetLifetime::kGame, ResetLayer::kWorld, "world objects",
                                   ClearWorldObjects, DescribeWorldObjects);

// Its last steps but the interface's, once the stored objects have gone too: no level, no game.
void ClearLevelPointers() {
  GameInProgress = 0;
  CurrentLevel = nullptr;
  PreviousLevel = nullptr;
}
std::string DescribeLevelPointers() {
  return "game=" + std::to_string(GameInProgress) + " current=" + NameOf(CurrentLevel) +
         " previous=" + NameOf(PreviousLevel);
}
const StateReset levelPointersReset(ResetLifetime::kGame, ResetLayer::kGame, "level pointers",
                                    ClearLevelPointers, DescribeLevelPointers);

// Leaving a location, once its objects are stored or gone.
const StateReset locationLoadedReset(
    ResetLifetime::kLocation, ResetLayer::kWorld, "location loaded", [] { LocationLoaded = 0; },
    [] { return "loaded=" + std::to_string(LocationLoaded); });

// Clears NewGameStarting also when the level change raises.
struct NewGameFlag {
  NewGameFlag() { NewGameStarting = 1; }
  ~NewGameFlag() { NewGameStarting = 0; }
};

}  // namespace

DeferDestruction::DeferDestruction() { ++WorldList.passDepth; }

// Scopes nest: leaving an inner one takes the depth from 2 to 1 and deletes nothing; the step from
// 1 to 0 empties the chain.
DeferDestruction::~DeferDestruction() {
  if (--WorldList.passDepth == 0) DeleteDoomed();
}

WorldPass::WorldPass() : next_(WorldList.head), epoch_(WorldList.epoch) {}

WorldPass::~WorldPass() = default;

GameObject* WorldPass::Next() {
  // Checked before next_ is touched, since a removal may have freed the object it points to. The
  // objects not yet visited are skipped.
  if (epoch_ != WorldList.epoch) return nullptr;
  GameObject* current = next_;
  // The successor is taken before the object is handed out, so unlinking the current object does
  // not lose the way. An object appended while the last one is out is missed, as next_ is already
  // null.
  if (current != nullptr) next_ = current->next;
  return current;
}

GameObject* WorldObjectListHead() { return WorldList.head; }

// Destroying an object that is already doomed does nothing, so it is not deleted twice when the
// chain is emptied.
void DestroyObject(GameObject* object) {
  if (object == nullptr || object->worldLink == kDoomed) return;
  if (object->worldLink == kInWorld) {
    Unlink(object);
    ChangeEpoch();
  }
  if (WorldList.passDepth == 0) {
    delete object;
    return;
  }
  object->worldLink = kDoomed;
  object->next = nullptr;
  // Added at the end, so the doomed are deleted in the order they were destroyed.
  object->prev = WorldList.lastDoomed;
  if (WorldList.lastDoomed != nullptr)
    WorldList.lastDoomed->next = object;
  else
    WorldList.doomed = object;
  WorldList.lastDoomed = object;
}

void ForgetDestroyedObject(GameObject* object) {
  if (object->worldLink == kInWorld) {
    Unlink(object);
    ChangeEpoch();
  } else if (object->worldLink == kDoomed) {
    // The same mending as Unlink but for the doomed chain's two ends. No epoch change is needed,
    // since a WorldPass does not walk this chain.
    if (object->prev != nullptr) object->prev->next = object->next;
    if (object->next != nullptr) object->next->prev = object->prev;
    if (WorldList.doomed == object) WorldList.doomed = object->next;
    if (WorldList.lastDoomed == object) WorldList.lastDoomed = object->prev;
    object->prev = object->next = nullptr;
    object->worldLink = kLoose;
  }
  // Done whichever list held the object, so neither level pointer is left dangling.
  if (CurrentLevel == object) CurrentLevel = nullptr;
  if (PreviousLevel == object) PreviousLevel = nullptr;
}

// The epoch stays: a running pass only moves forward, so it carries on and does not meet the new
// object.
void LinkObjectAtHead(GameObject* object) {
  if (object == nullptr || object->worldLink != kLoose) return;
  object->prev = nullptr;
  object->next = WorldList.head;
  if (WorldList.head != nullptr) WorldList.head->prev = object;
  WorldList.head = object;
  object->worldLink = kInWorld;
}

void LinkObjectAtTail(GameObject* object) {
  if (object == nullptr || object->worldLink != kLoose) return;
  LinkAtTail(object);
}

// The object is not deleted; it turns loose and can be linked again.
void UnlinkObject(GameObject* object) {
  if (object == nullptr || object->worldLink != kInWorld) return;
  Unlink(object);
  ChangeEpoch();
}

void AddObject(GameObject* object) {
  if (object == nullptr) return;
  if (object->to_kill != 0) return DestroyObject(object);
  // Linked before it is initialised, so lookups made during Init already find it.
  LinkObjectAtHead(object);
  Initialise(object);
}

void AppendObject(GameObject* object) {
  if (object == nullptr) return;
  if (object->to_kill != 0) return DestroyObject(object);
  // An object already in the list keeps its place and is only initialised.
  if (object->worldLink == kLoose) LinkAtTail(object);
  Initialise(object);
}

void RemoveObject(GameObject* object) { DestroyObject(object); }

// Objects that stay are linked again at the head one by one, so their order turns round:
// persistent A, B, C become C, B, A. They are not initialised again.
void ClearWorld(int32_t keep) {
  GameObject* old = WorldList.head;
  WorldList.head = nullptr;
  ChangeEpoch();
  // Every old object is taken out first, so the destruction below never meets a linked one.
  while (old != nullptr) {
    GameObject* object = old;
    old = object->next;
    if (old != nullptr) old->prev = nullptr;
    object->prev = object->next = nullptr;
    object->worldLink = kLoose;
    if (keep != 0 && object->IsPersistent() != 0)
      LinkObjectAtHead(object);
    else
      DestroyObject(object);
  }
}

// Case is ignored and the first match from the head wins, so of two equal names the one nearer the
// head is found.
GameObject* FindObjectByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (GameObject* object = WorldList.head; object != nullptr; object = object->next)
    if (strcasecmp(object->GetName(), name) == 0) return object;
  return nullptr;
}

GameObject* FindObjectById(int32_t id) {
  for (GameObject* object = WorldList.head; object != nullptr; object = object->next)
    if (object->id == id) return object;
  return nullptr;
}

GameObject* FindObjectByType(int32_t code) {
  for (GameObject* object = WorldList.head; object != nullptr; object = object->next)
    if (object->GetTypeCode() == code) return object;
  return nullptr;
}

// Marks the first match alone; the object stays in the list until DeleteKilledObjects takes it.
void KillObjectByType(int32_t code) {
  if (GameObject* object = FindObjectByType(code)) object->to_kill = 1;
}

void DeleteKilledObjects() {
  // Unlinking here is the tick's own business: passes around it (none in the game) would
  // still have to stop.
  bool nested = WorldList.passDepth > 0;
  bool heroRemoved = false;
  bool removed = false;
  {
    WorldPass pass;
    while (GameObject* object = pass.Next()) {
      // A killed object that is disabled stays until it is enabled again.
      if (object->to_kill == 0 || object->enabled == 0) continue;
      // Asked before DestroyObject, which may delete the object at once.
      if (object->IsHero() != 0) heroRemoved = true;
      // Unlinked without an epoch change, so this pass goes on to the next object.
      Unlink(object);
      removed = true;
      // The object is loose by now, so DestroyObject does not change the epoch either.
      DestroyObject(object);
    }
  }
  if (removed && nested) ChangeEpoch();
  // Called once, after the pass, when every removed hero has left the list.
  if (heroRemoved) RefreshHeroList();
}

void ResetWorld() { ResetLifetimeState(ResetLifetime::kGame); }

void StartNewGame() {
  ResetWorld();
  SetLevelScriptPaths("");
  LoadObjectsFromPack("GameStart");
  // Linked directly by the loader, so this is their only initialisation.
  for (WorldPass pass; GameObject* object = pass.Next();)
    if (object->initialised == 0) Initialise(object);
  {
    // The inner scope drops the flag as soon as the level change is over, before the game counts
    // as in progress.
    NewGameFlag starting;
    ChangeLevel(nullptr, 0, 0);
  }
  // Reached only when ChangeLevel returns; an exception from it skips this line.
  GameInProgress = 1;
}
