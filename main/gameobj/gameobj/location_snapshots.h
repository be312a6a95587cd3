// Location snapshots: when the party leaves an ordinary location, its objects (all that do not
// travel with the party), the view's scroll, the walk marks scripts gave to areas and, when the
// level asks, shadows of the party's own objects are kept under the location's name. Coming
// back restores the location from them instead of loading it anew, so doors stay open and
// dropped items stay where they lie. Combat locations are never kept.
#pragma once

#include <cstdint>

class DStream;
class GameObject;
struct WorldObjectList;

// Names are compared on their first 32 characters; the records keep a terminator besides.
constexpr int32_t kSnapshotNameLength = 32;
constexpr int32_t kSnapshotAreaStateCapacity = 32;
// Shadow lines keep at most 255 characters.
constexpr int32_t kShadowLineBuffer = 256;

// A record of a party object kept with a snapshot (ActorShadow derives from it).
class ObjectShadow {
 public:
  ObjectShadow() = default;
  ObjectShadow(const ObjectShadow&) = delete;
  ObjectShadow& operator=(const ObjectShadow&) = delete;
  // Snapshots free their shadows through this.
  virtual ~ObjectShadow() = default;

  // The type code of the shadowed object's kind.
  virtual int32_t GetTypeCode() = 0;
  // 1 for the codes of actors and heroes (1, 6).
  virtual int32_t IsActorShadow();
  // "name=%s\n"; derived shadows add their own lines.
  virtual void Write(DStream& out);
  // key=value lines up to the first empty one, each handed to ParseKey; lines without "=" are
  // skipped.
  virtual void Read(DStream& in);
  // "name" takes the value (first 32 characters) and answers 1; any other key answers 0.
  virtual int32_t ParseKey(const char* key, const char* value);

  ObjectShadow* prev = nullptr;
  ObjectShadow* next = nullptr;
  char name[kSnapshotNameLength + 1] = {};
};

// A walk mark of an area, as scripts left it.
struct SnapshotAreaState {
  char areaName[kSnapshotNameLength + 1];
  int32_t walkState;  // 1 forbidden, 2 allowed
  int32_t walkValue;  // the walk map it applies to
};

struct LocationSnapshot {
  char name[kSnapshotNameLength + 1] = {};
  // Owned; linked through the objects' own prev and next, outside the world list.
  GameObject* objects = nullptr;
  // Owned.
  ObjectShadow* shadows = nullptr;
  LocationSnapshot* prev = nullptr;
  LocationSnapshot* next = nullptr;
  int32_t scrollX = 0, scrollY = 0;
  float musicPosition = 0.0f;  // always 0.0 here
  SnapshotAreaState areaStates[kSnapshotAreaStateCapacity] = {};
  int32_t areaStateCount = 0;
};

// Newest first.
extern LocationSnapshot* LocationSnapshots;

// Destroys every stored snapshot with the objects and shadows it holds.
void DestroyLocationSnapshots();
// Stores the current location's objects, shadows and area states (leaving a location);
// nothing without a location or while a new game starts, and nothing kept of a combat location
// (a name with "__"). More than 32 marked areas are fatal: "MAX_DIS_AREAS".
void SaveLocationState();
// Puts back the location's stored objects and state; 1 when a snapshot of that name existed,
// with its music position, 0 otherwise (nothing changes).
int32_t RestoreLocationState(const char* locationName, float* musicPosition);
// The first snapshot whose name equals the first 32 characters of the name, or null.
LocationSnapshot* FindSnapshot(const char* name);
// Every non-persistent object of the world list to the head of the snapshot's list (which
// reverses them), the others left in the world; and back.
void MoveNonPersistentObjects(LocationSnapshot& destination, WorldObjectList& source);
void MoveNonPersistentObjects(WorldObjectList& destination, LocationSnapshot& source);
// Destroys the snapshot's objects, frees its shadows and forgets its area states.
void ClearSnapshot(LocationSnapshot& snapshot);
// The name (32 characters), empty lists, scroll and area states: a snapshot the game load fills.
void InitSnapshot(LocationSnapshot& snapshot, const char* name);
// Links a snapshot the game load built at the head of LocationSnapshots.
void LinkSnapshot(LocationSnapshot* snapshot);
