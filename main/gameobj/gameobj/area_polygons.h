// Area polygons: the named closed polygons of a location's areas file, in background pixels.
// They are places (numbered points with a heading each, and a control point), regions (is a
// point inside), scenery tracks, and the shapes by which scripts forbid or allow walking on a
// walk map. One global list, newest first, lives from the level change to leaving the location.
#pragma once

#include <cstdint>

struct Kanwa;

constexpr int32_t kAreaPointCapacity = 63;
constexpr int32_t kAreaNameSize = 32;  // 31 characters and the terminator
constexpr int32_t kAreaPathSize = 128;
// Lines of an areas file keep at most 254 characters.
constexpr int32_t kAreaLineBuffer = 255;

struct AreaPoint {
  int32_t x, y;
};

// walkMode: no mark, cells inside forbidden, cells inside allowed.
enum AreaWalkMode : uint8_t { kAreaNoWalkMark = 0, kAreaWalkForbidden = 1, kAreaWalkAllowed = 2 };

class AreaPolygon {
 public:
  // "unnamed", no points, no walk mark.
  AreaPolygon();

  // Even-odd rule with a ray towards larger x; a vertex on the ray counts once where the
  // polygon passes through the ray, not where it only touches it (see area_polygons.cpp).
  int32_t ContainsPoint(int32_t px, int32_t py) const;
  // Remembers the mark (allow 0 forbids, else allows) and sets or clears both walkable bits of
  // every cell of the level's walk map 0 or 1 whose centre lies inside. Cells outside the map
  // are never touched; another map index marks and remembers nothing.
  void MarkWalkCells(int32_t map, int32_t allow);
  void GetCentre(int32_t* x, int32_t* y) const;
  void RecomputeBounds();

  // Editor: refused (only the box is recomputed) at 63 points or with i outside the used
  // points; otherwise the midpoint of point i and its successor becomes point i + 1.
  void InsertPoint(int32_t i);
  // Refused with 3 points or fewer, or i outside the used points.
  void DeletePoint(int32_t i);
  // Edges, control point and first two points onto the screen canvas, minus the scroll.
  void Draw(Kanwa& canvas) const;

  char name[kAreaNameSize];
  AreaPoint points[kAreaPointCapacity] = {};
  float angles[kAreaPointCapacity] = {};
  AreaPoint controlPoint = {0, 0};
  float controlAngle = 0.0f;
  int32_t minX, minY, maxX, maxY;
  int32_t centreX = 0, centreY = 0;
  int32_t count = 0;
  AreaPolygon* next = nullptr;
  AreaPolygon* prev = nullptr;
  uint8_t selected = 0;
  int32_t selectedPoint = -1;
  uint8_t walkMode = kAreaNoWalkMark;
  int32_t walkMap = 0;
};

// The head of the list (the area read last), null when the location has none.
AreaPolygon* AreaPolygonList();
// Reads the location's areas file (the path of resource kind 6): a loose file in development
// mode, else the entry of the level's data file. A missing file gives no areas; a malformed
// count, name, point count (0 or less, above 63, beyond the int range) or point line raises
// "Area file load error".
void LoadAreas(const char* path);
// The same from bytes already read (tests, fuzzing); what names the file in no message.
void LoadAreasFromMemory(const void* bytes, int32_t size);
// Frees every area polygon.
void FreeAreaPolygons();
// The first polygon of the list with exactly that name (letter case counts), or null.
AreaPolygon* FindAreaPolygon(const char* name);
// The walk marks again after a load or a snapshot restore: mode 1 forbids, 2 allows.
void ReapplyAreaWalkMarks();
// The path LoadAreas read last (SaveAreas writes back to it).
const char* AreaFilePath();

// The editor: a development tool that no game control reaches.
// Turning the edit mode on or off tells every world object (NotifyEditMode).
void SetAreaEditMode(int32_t on);
// 1 while the edit mode is on (the level's overlay pass then draws the polygons).
int32_t AreaDisplayShown();
// Every polygon onto the locked screen frame.
void DrawAreaPolygons();
// A triangle near the screen centre (plus the scroll), at the front of the list.
AreaPolygon* NewAreaPolygon();
// Selects that polygon only (null: none).
void SelectAreaPolygon(AreaPolygon* polygon);
// Mode 2 only recomputes the box; otherwise selects the polygon and the point, given as one of
// its used points (anything else selects no point). Returns 1.
int32_t SelectPoint(AreaPolygon* polygon, const AreaPoint* point, int32_t mode);
void RemoveAreaPolygon(AreaPolygon* polygon);
// Writes every polygon, in list order, to the remembered path; "Area file read only" through
// ReportMessage when it cannot be created.
void SaveAreas();
