/*
 * Keeps the objects of a location that is left behind and puts them back on return.
 * SaveLocationState builds a record, moves the non-persistent objects out of the world list into
 * it and links it at the head of LocationSnapshots. RestoreLocationState finds it by name, moves
 * the objects back, runs the entry and restore calls, applies the rest of the record and frees it.
 * The world list and the snapshots link an object through the same prev and next, so it must leave
 * one list before it joins another. A record serves one return only; leaving again builds a new
 * one.
 */
#include "main/gameobj/gameobj/location_snapshots.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

constinit LocationSnapshot* LocationSnapshots = nullptr;

namespace {

std::string DescribeSnapshots() {
  std::string text = "snapshots:";
  for (const LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next)
    text += std::string(" ") + snapshot->name;
  return text;
}
const StateReset snapshotsReset(ResetLifetime::kGame, ResetLayer::kGameStore, "location snapshots",
                                DestroyLocationSnapshots, DescribeSnapshots);

// The first 32 characters, always terminated.
void CopyName(char (&destination)[kSnapshotNameLength + 1], const char* name) {
  // The precision has to match kSnapshotNameLength, which FindSnapshot compares by: a 40-character
  // name is cut to 32 here, and its full form still finds the record. A null name is stored as an
  // empty one.
  snprintf(destination, sizeof destination, "%.32s", name != nullptr ? name : "");
}

// The caller owns the record afterwards and must free or relink it. Moving the head along is what
// lets DestroyLocationSnapshots loop until the list is empty.
void Unlink(LocationSnapshot* snapshot) {
  if (snapshot->prev != nullptr) snapshot->prev->next = snapshot->next;
  if (snapshot->next != nullptr) snapshot->next->prev = snapshot->prev;
  if (LocationSnapshots == snapshot) LocationSnapshots = snapshot->next;
  snapshot->prev = snapshot->next = nullptr;
}

void FreeSnapshot(LocationSnapshot* snapshot) {
  if (snapshot == nullptr) return;
  ClearSnapshot(*snapshot);
  delete snapshot;
}

// LocationSnapshot has no destructor that frees its lists, so a plain delete would leave its
// objects and shadows behind.
struct SnapshotDeleter {
  void operator()(LocationSnapshot* snapshot) const { FreeSnapshot(snapshot); }
};
using OwnedSnapshot = std::unique_ptr<LocationSnapshot, SnapshotDeleter>;

// Overwrites both links, so the object must already be out of the world list.
void PushObject(LocationSnapshot& snapshot, GameObject* object) {
  object->prev = nullptr;
  object->next = snapshot.objects;
  if (snapshot.objects != nullptr) snapshot.objects->prev = object;
  snapshot.objects = object;
}

void RemoveObjectFromSnapshot(LocationSnapshot& snapshot, GameObject* object) {
  if (object->prev != nullptr) object->prev->next = object->next;
  if (object->next != nullptr) object->next->prev = object->prev;
  if (snapshot.objects == object) snapshot.objects = object->next;
  object->prev = object->next = nullptr;
}

// Without a level, a script, a known name or the variable itself the answer is no.
bool ShadowsWanted() {
  if (CurrentLevel == nullptr || CurrentLevel->scripter == nullptr) return false;
  int32_t id = FindNameId("shadowActive");
  int32_t* active = id >= 0 ? CurrentLevel->scripter->FindIntVariable(id) : nullptr;
  return active != nullptr && *active != 0;
}

void StoreAreaStates(LocationSnapshot& snapshot) {
  for (AreaPolygon* polygon = AreaPolygonList(); polygon != nullptr; polygon = polygon->next) {
    if (polygon->walkMode == kAreaNoWalkMark) continue;
    // Tested before the write: with 32 entries stored, a 33rd marked area stops here instead of
    // landing past the array. Unmarked areas take no entry and do not count.
    if (snapshot.areaStateCount >= kSnapshotAreaStateCapacity) RaiseError("MAX_DIS_AREAS");
    SnapshotAreaState& entry = snapshot.areaStates[snapshot.areaStateCount++];
    snprintf(entry.areaName, sizeof entry.areaName, "%.31s", polygon->name);
    entry.walkState = polygon->walkMode;
    entry.walkValue = polygon->walkMap;
  }
}

void RestoreAreaStates(const LocationSnapshot& snapshot) {
  for (int32_t i = 0; i < snapshot.areaStateCount; ++i) {
    const SnapshotAreaState& entry = snapshot.areaStates[i];
    AreaPolygon* polygon = FindAreaPolygon(entry.areaName);
    // An area that no longer exists under the stored name is passed over.
    if (polygon == nullptr) continue;
    polygon->walkMode = uint8_t(entry.walkState);
    polygon->walkMap = entry.walkValue;
  }
}

void LinkShadow(LocationSnapshot& snapshot, ObjectShadow* shadow) {
  shadow->prev = nullptr;
  shadow->next = snapshot.shadows;
  if (snapshot.shadows != nullptr) snapshot.shadows->prev = shadow;
  snapshot.shadows = shadow;
}

// UnlinkObject and LinkObjectAtHead take no list and work on the world list, so a move given
// another list would change the wrong one.
void RequireWorldList(const WorldObjectList& list) {
  if (&list != &WorldList) RaiseAssert("&list == &WorldList", "main/gameobj", __LINE__);
}

}  // namespace

int32_t ObjectShadow::IsActorShadow() {
  int32_t code = GetTypeCode();
  return code == 1 || code == 6 ? 1 : 0;
}

void ObjectShadow::Write(DStream& out) {
  char line[kSnapshotNameLength + 8];
  snprintf(line, sizeof line, "name=%s\n", name);
  out.WriteText(line);
}

void ObjectShadow::Read(DStream& in) {
  char line[kShadowLineBuffer];
  while (in.ReadLine(line, kShadowLineBuffer) != nullptr) {
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length == 0) return;
    // Split at the first "=", so the value may hold more of them: "name=a=b" gives the value
    // "a=b".
    char* equals = strchr(line, '=');
    if (equals == nullptr) continue;
    *equals = '\0';
    ParseKey(line, equals + 1);
  }
}

int32_t ObjectShadow::ParseKey(const char* key, const char* value) {
  if (strcmp(key, "name") != 0) return 0;
  CopyName(name, value);
  return 1;
}

LocationSnapshot* FindSnapshot(const char* name) {
  if (name == nullptr) return nullptr;
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next)
    if (strncmp(snapshot->name, name, kSnapshotNameLength) == 0) return snapshot;
  return nullptr;
}

void MoveNonPersistentObjects(LocationSnapshot& destination, WorldObjectList& source) {
  RequireWorldList(source);
  GameObject* object = source.head;
  while (object != nullptr) {
    // Read before the move, because PushObject makes object->next point into the snapshot's list.
    GameObject* next = object->next;
    if (object->IsPersistent() == 0) {
      // Through the world list, so every pass still running sees the list change.
      UnlinkObject(object);
      PushObject(destination, object);
    }
    object = next;
  }
}

// Pushing at the head a second time undoes the reversal: a world A, B, C is stored as C, B, A and
// comes back as A, B, C, in front of the objects already there.
void MoveNonPersistentObjects(WorldObjectList& destination, LocationSnapshot& source) {
  RequireWorldList(destination);
  GameObject* object = source.objects;
  while (object != nullptr) {
    GameObject* next = object->next;
    if (object->IsPersistent() == 0) {
      RemoveObjectFromSnapshot(source, object);
      LinkObjectAtHead(object);
    }
    object = next;
  }
}

void ClearSnapshot(LocationSnapshot& snapshot) {
  while (GameObject* object = snapshot.objects) {
    // Unlinking first moves the head on, so the loop ends, and DestroyObject gets an object
    // without neighbours.
    RemoveObjectFromSnapshot(snapshot, object);
    DestroyObject(object);
  }
  while (ObjectShadow* shadow = snapshot.shadows) {
    snapshot.shadows = shadow->next;
    delete shadow;
  }
  snapshot.areaStateCount = 0;
}

// Overwrites the list pointers without freeing anything; a record that already holds objects needs
// ClearSnapshot first.
void InitSnapshot(LocationSnapshot& snapshot, const char* name) {
  CopyName(snapshot.name, name);
  snapshot.objects = nullptr;
  snapshot.shadows = nullptr;
  snapshot.scrollX = snapshot.scrollY = 0;
  snapshot.musicPosition = 0.0f;
  snapshot.areaStateCount = 0;
}

void LinkSnapshot(LocationSnapshot* snapshot) {
  if (snapshot == nullptr) return;
  snapshot->prev = nullptr;
  snapshot->next = LocationSnapshots;
  if (LocationSnapshots != nullptr) LocationSnapshots->prev = snapshot;
  LocationSnapshots = snapshot;
}

void DestroyLocationSnapshots() {
  while (LocationSnapshot* snapshot = LocationSnapshots) {
    Unlink(snapshot);
    FreeSnapshot(snapshot);
  }
}

void SaveLocationState() {
  if (CurrentLocationName[0] == '\0' || NewGameStarting != 0) return;
  const bool shadows = ShadowsWanted();
  if (LocationSnapshot* old = FindSnapshot(CurrentLocationName)) {
    Unlink(old);
    FreeSnapshot(old);
  }
  OwnedSnapshot snapshot(new LocationSnapshot);
  InitSnapshot(*snapshot, CurrentLocationName);
  // The marks first: a location with too many fails before any object has moved.
  StoreAreaStates(*snapshot);
  MoveNonPersistentObjects(*snapshot, WorldList);
  if (shadows) {
    // After the move only persistent objects are left in the world list. Disabled ones get no
    // shadow, and MakeShadow may answer null.
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
      if (object->enabled == 0) continue;
      if (ObjectShadow* shadow = object->MakeShadow()) LinkShadow(*snapshot, shadow);
    }
  }
  snapshot->scrollX = TheBitmapEngine.scrollX;
  snapshot->scrollY = TheBitmapEngine.scrollY;
  snapshot->musicPosition = 0.0f;
  // A combat location is never kept: its objects go with the snapshot.
  if (strstr(CurrentLocationName, "__") != nullptr) return;
  // Until this release every way out, an exception included, frees the record with the objects
  // already moved into it.
  LinkSnapshot(snapshot.release());
}

int32_t RestoreLocationState(const char* locationName, float* musicPosition) {
  LocationSnapshot* snapshot = FindSnapshot(locationName);
  if (snapshot == nullptr) return 0;
  MoveNonPersistentObjects(WorldList, *snapshot);
  // The level enters and restores before any other object is told of the entry. The others then
  // all enter before the first shadow is applied, and restore last.
  ForEachWorldObject([](GameObject& object) {
    if (object.IsLevel() == 0) return;
    object.OnLocationEntered();
    object.Restore();
  });
  ForEachWorldObject([](GameObject& object) {
    if (object.IsLevel() == 0) object.OnLocationEntered();
  });
  for (ObjectShadow* shadow = snapshot->shadows; shadow != nullptr; shadow = shadow->next)
    if (GameObject* object = FindObjectByName(shadow->name)) object->ApplyShadow(shadow);
  ForEachWorldObject([](GameObject& object) {
    if (object.IsLevel() == 0) object.Restore();
  });
  TheBitmapEngine.SetScroll(snapshot->scrollX, snapshot->scrollY);
  if (musicPosition != nullptr) *musicPosition = snapshot->musicPosition;
  // Has to follow SetScroll, as the camera is set up for the current scroll.
  SetupLevelCamera();
  Unlink(snapshot);
  // Frees the record on return, so the area states can still be read from it below.
  OwnedSnapshot owned(snapshot);
  RestoreAreaStates(*snapshot);
  ReapplyAreaWalkMarks();
  return 1;
}
