/*
 * Reads the named polygons of an areas file into one global, doubly linked list, answers whether a
 * point lies inside one, and lets polygons allow or forbid walking on cells of a walk map.
 * LoadAreas empties the list, remembers the path and hands a stream to ReadAreas, which builds and
 * links one polygon per record; a malformed record ends in LoadError. The list owns its polygons,
 * so pointers handed out go stale at the next load or free. Code that changes points must call
 * RecomputeBounds afterwards, because ContainsPoint first rejects by the stored box. SaveAreas
 * writes the list back in the format that ReadAreas accepts.
 */
#include "main/gameobj/gameobj/area_polygons.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/level_walk_maps.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/render_system.h"

namespace {

// RecomputeBounds starts from an inverted box, minimum above maximum, so the first point within
// this range replaces all four sides. A polygon without points keeps the inverted box.
constexpr int32_t kBoxStart = 100000;
// MarkWalkCells takes its box from these starts, not RecomputeBounds's.
constexpr int32_t kMarkBoxMinStart = 10000;
constexpr int32_t kMarkBoxMaxStart = 0;
// DeletePoint stops here, so a polygon edited down still encloses an area.
constexpr int32_t kMinimumEditorPoints = 3;

// The path and the edit mode outlive the polygons: FreeAreaPolygons touches only the head.
struct AreaState {
  AreaPolygon* head = nullptr;
  char path[kAreaPathSize] = {};
  uint8_t editMode = 0;
};
// Constant initialisation makes the state ready before any file's dynamic initialisers run.
constinit AreaState Areas;

const StateReset areasReset(ResetLayer::kGame, [] {
  // The polygons go first, because assigning a fresh AreaState drops the head and would leak them.
  FreeAreaPolygons();
  Areas = AreaState();
});
// Leaving a location frees its polygons, after its snapshot took their walk marks.
std::string DescribeLocationAreas() {
  // The names come in list order, newest first, as in "polygons: yard gate".
  std::string text = "polygons:";
  for (const AreaPolygon* polygon = Areas.head; polygon != nullptr; polygon = polygon->next)
    text += std::string(" ") + polygon->name;
  return text;
}
const StateReset locationAreasReset(ResetLifetime::kLocation, ResetLayer::kGame, "area polygons",
                                    FreeAreaPolygons, DescribeLocationAreas);

// Being noreturn, it lets the callers go on without a return of their own after a failed check.
[[noreturn]] void LoadError() { RaiseError("Area file load error"); }

// Cuts the text to capacity - 1 characters and terminates it; null becomes the empty string. The
// text must not overlap the destination, which snprintf does not allow.
void CopyBounded(char* destination, size_t capacity, const char* text) {
  snprintf(destination, capacity, "%s", text != nullptr ? text : "");
}

// The polygon must not be in the list yet, since both its links are overwritten.
void LinkAtFront(AreaPolygon* polygon) {
  polygon->prev = nullptr;
  polygon->next = Areas.head;
  if (Areas.head != nullptr) Areas.head->prev = polygon;
  Areas.head = polygon;
}

// The readers of the file's fields follow sscanf's: a number skips blanks, takes a sign and at
// least one digit; a literal must follow at once. A number beyond the int range is malformed.
enum class Scanned { kOk, kMissing, kOutOfRange };

// Moves text past the number only on success, so after a failure the caller still stands where it
// was. "-7,3" gives -7 and leaves ",3".
Scanned ScanInt(const char*& text, int32_t* value) {
  const char* start = text;
  while (isspace(static_cast<unsigned char>(*start))) ++start;
  const char* digits = start + (*start == '+' || *start == '-' ? 1 : 0);
  if (!isdigit(static_cast<unsigned char>(*digits))) return Scanned::kMissing;
  // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  long long number = strtoll(start, &end, 10);
  if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return Scanned::kOutOfRange;
  *value = int32_t(number);
  text = end;
  return Scanned::kOk;
}

// strtof skips leading blanks itself; an end equal to the start means that no number was there,
// and value keeps what it held.
bool ScanFloat(const char*& text, float* value) {
  char* end = nullptr;
  float number = strtof(text, &end);
  if (end == text) return false;
  *value = number;
  text = end;
  return true;
}

bool ScanLiteral(const char*& text, const char* literal) {
  size_t length = strlen(literal);
  if (strncmp(text, literal, length) != 0) return false;
  text += length;
  return true;
}

// "<prefix>%d" of a line that must parse.
int32_t RequiredCount(const char* line, const char* prefix) {
  // A null line, which ReadLine gives when there is none, fails in the same way as a wrong prefix.
  const char* text = line;
  int32_t value = 0;
  if (line == nullptr || !ScanLiteral(text, prefix) || ScanInt(text, &value) != Scanned::kOk)
    LoadError();
  return value;
}

// "%d,%d,%f" or "%d,%d": the number of values read (2 or 3), 0 when the two integers are not
// there. Out of range is fatal.
int32_t ScanPoint(const char* text, AreaPoint* point, float* angle) {
  // The coordinates are stored as they are read, so a result of 0 can leave x already changed.
  Scanned x = ScanInt(text, &point->x);
  if (x == Scanned::kOutOfRange) LoadError();
  if (x != Scanned::kOk || !ScanLiteral(text, ",")) return 0;
  Scanned y = ScanInt(text, &point->y);
  if (y == Scanned::kOutOfRange) LoadError();
  if (y != Scanned::kOk) return 0;
  // The angle is optional: "10,20,1.5" returns 3, while "10,20" and "10,20," return 2 and leave
  // the angle as the caller set it.
  if (ScanLiteral(text, ",") && ScanFloat(text, angle)) return 3;
  return 2;
}

// The name ends at the first blank, so "areaName: north gate" gives "north"; a line with no name
// is fatal.
void ReadName(const char* line, AreaPolygon& polygon) {
  const char* text = line;
  if (line == nullptr || !ScanLiteral(text, "areaName:")) LoadError();
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  size_t length = 0;
  while (text[length] != '\0' && !isspace(static_cast<unsigned char>(text[length]))) ++length;
  if (length == 0) LoadError();
  // Longer names are cut to what the record holds.
  length = std::min(length, size_t(kAreaNameSize - 1));
  memcpy(polygon.name, text, length);
  polygon.name[length] = '\0';
}

// Reads one record: name, point count, that many point lines and perhaps a control point. It
// expects a newly built polygon, since count is raised from its present value.
void ReadArea(DStream& stream, AreaPolygon& polygon) {
  char line[kAreaLineBuffer];
  ReadName(stream.ReadLine(line, kAreaLineBuffer), polygon);
  int32_t pointCount = RequiredCount(stream.ReadLine(line, kAreaLineBuffer), "pointCnt=");
  // The arrays hold kAreaPointCapacity points, and the average below divides by the count, so both
  // ends of the range matter.
  if (pointCount <= 0 || pointCount > kAreaPointCapacity) LoadError();
  polygon.controlPoint = {0, 0};
  polygon.controlAngle = 0.0f;
  // 64 bits, because up to 63 coordinates near the int limit would overflow a 32-bit sum.
  int64_t sumX = 0, sumY = 0;
  for (int32_t i = 0; i < pointCount; ++i) {
    ++polygon.count;
    const char* text = stream.ReadLine(line, kAreaLineBuffer);
    polygon.angles[i] = 0.0f;
    if (text == nullptr || ScanPoint(text, &polygon.points[i], &polygon.angles[i]) == 0)
      LoadError();
    sumX += polygon.points[i].x;
    sumY += polygon.points[i].y;
  }
  // The control point is optional: a line that is not one belongs to the next area.
  int32_t mark = stream.Tell();
  const char* text = stream.ReadLine(line, kAreaLineBuffer);
  // Scanned into locals, so a half-read control point does not reach the polygon.
  AreaPoint control = {0, 0};
  float angle = 0.0f;
  if (text != nullptr && ScanLiteral(text, "controlPoint:") && ScanPoint(text, &control, &angle)) {
    polygon.controlPoint = control;
    polygon.controlAngle = angle;
  } else {
    // Without a control point the average of the points stands in: (0,0), (10,0), (5,10) sum to
    // (15,10) and give (5,3).
    polygon.controlPoint = {int32_t(sumX / pointCount), int32_t(sumY / pointCount)};
    // Puts the line back for the next area's ReadName; otherwise that area would lose its name
    // line.
    stream.Seek(mark);
  }
  polygon.RecomputeBounds();
}

// Each area goes to the front, so a file with A, B, C gives the list C, B, A. A count of 0 or less
// reads nothing.
void ReadAreas(DStream& stream) {
  char line[kAreaLineBuffer];
  int32_t areaCount = RequiredCount(stream.ReadLine(line, kAreaLineBuffer), "areaCnt=");
  // Every area takes lines, so a count beyond the file's ends in the error at its end.
  for (int32_t i = 0; i < areaCount; ++i) {
    auto* polygon = new AreaPolygon;
    // Linked before it is read, so the list already owns the polygon if ReadArea raises the error.
    LinkAtFront(polygon);
    ReadArea(stream, *polygon);
  }
}

// Both walkable bits of the cell's first word.
constexpr uint32_t kWalkBits = 0xC0000000u;

}  // namespace

AreaPolygon::AreaPolygon() : minX(kBoxStart), minY(kBoxStart), maxX(-kBoxStart), maxY(-kBoxStart) {
  CopyBounded(name, sizeof name, "unnamed");
}

int32_t AreaPolygon::ContainsPoint(int32_t px, int32_t py) const {
  // The box is inclusive and comes from the last RecomputeBounds; after a change of points without
  // it, points inside could be rejected here.
  if (count <= 0 || px < minX || px > maxX || py < minY || py > maxY) return 0;
  int32_t crossings = 0;
  for (int32_t i = 0; i < count; ++i) {
    const AreaPoint& a = points[i];
    const AreaPoint& b = points[(i + 1) % count];
    if (a.y == b.y) continue;  // a horizontal edge never counts
    // Each vertex is judged once, by the edge that ends there. With py = 10, neighbours at y 0 and
    // 20 make one crossing, while neighbours at 0 and 5 make none.
    if (py == b.y) {
      // The vertex on the ray: one crossing when the polygon goes on to the other side.
      if (px < b.x) {
        const AreaPoint& c = points[(i + 2) % count];
        if ((a.y < py && c.y >= py) || (a.y > py && c.y < py)) ++crossings;
      }
      continue;
    }
    // Edges that only start on the ray are dropped here too, since the previous edge has judged
    // that vertex.
    if (py <= std::min(a.y, b.y) || py >= std::max(a.y, b.y)) continue;
    // A vertical edge needs its own test, because the half-open x range used for slanted edges
    // would be empty.
    if (a.x == b.x) {
      if (px < b.x) ++crossings;
      continue;
    }
    // Single precision in this order, so boundary points fall on the same side as they always
    // have.
    float slope = float(b.x - a.x) / float(b.y - a.y);
    float crossing = (slope * float(py) + float(a.x)) - slope * float(a.y);
    int32_t x = SaturateToInt(double(crossing));
    if (px < x && std::min(a.x, b.x) <= x && x < std::max(a.x, b.x)) ++crossings;
  }
  // An odd number of crossings means inside.
  return crossings & 1;
}

void AreaPolygon::MarkWalkCells(int32_t map, int32_t allow) {
  if (map != 0 && map != 1) return;
  // Remembered before the checks that may return early, so ReapplyAreaWalkMarks can still apply
  // the mark once a usable walk map is there.
  walkMode = allow != 0 ? kAreaWalkAllowed : kAreaWalkForbidden;
  walkMap = map;
  if (count <= 0) return;
  int32_t boxMinX = kMarkBoxMinStart, boxMinY = kMarkBoxMinStart;
  int32_t boxMaxX = kMarkBoxMaxStart, boxMaxY = kMarkBoxMaxStart;
  for (int32_t i = 0; i < count; ++i) {
    boxMinX = std::min(boxMinX, points[i].x);
    boxMinY = std::min(boxMinY, points[i].y);
    boxMaxX = std::max(boxMaxX, points[i].x);
    boxMaxY = std::max(boxMaxY, points[i].y);
  }
  // A box without width or height encloses no cell centre worth testing.
  if (boxMinX >= boxMaxX || boxMinY >= boxMaxY) return;
  WalkMapView view = GetWalkMapView(map);
  // The cell array carries a border of one cell on each side, hence the 2 extra columns and rows.
  if (view.cells == nullptr || view.cellSize < 1 || view.width <= 0 || view.height <= 0 ||
      view.stride < view.width + 2 || view.rows < view.height + 2)
    return;
  const int32_t s = view.cellSize;
  // Columns and rows outside the map (negative points included) are never visited.
  int32_t firstColumn = std::max(boxMinX / s, 0),
          lastColumn = std::min(boxMaxX / s, view.width - 1);
  int32_t firstRow = std::max(boxMinY / s, 0), lastRow = std::min(boxMaxY / s, view.height - 1);
  for (int32_t r = firstRow; r <= lastRow; ++r) {
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
      // The centre in background pixels: column 3 with cells of 8 gives 3 * 8 + 4 = 28. The
      // product is formed in double, so it cannot overflow an int.
      int32_t centreCellX = SaturateToInt(double(c) * s + s / 2);
      int32_t centreCellY = SaturateToInt(double(r) * s + s / 2);
      if (ContainsPoint(centreCellX, centreCellY) == 0) continue;
      // Skips the border: with a stride of 42, row 2 and column 3 give 3 * 42 + 4 = 130.
      uint32_t& flags = view.cells[int64_t(r + 1) * view.stride + c + 1].flags;
      flags = allow != 0 ? flags | kWalkBits : flags & ~kWalkBits;
    }
  }
}

// The centre of the bounding box as of the last RecomputeBounds, not the average of the points.
void AreaPolygon::GetCentre(int32_t* x, int32_t* y) const {
  *x = centreX;
  *y = centreY;
}

void AreaPolygon::RecomputeBounds() {
  minX = minY = kBoxStart;
  maxX = maxY = -kBoxStart;
  if (count <= 0) {
    centreX = centreY = 0;
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxX = std::max(maxX, points[i].x);
    maxY = std::max(maxY, points[i].y);
  }
  // Added in 64 bits so that large coordinates cannot overflow; 10 and 25 give 17.
  centreX = int32_t((int64_t(minX) + maxX) / 2);
  centreY = int32_t((int64_t(minY) + maxY) / 2);
}

void AreaPolygon::InsertPoint(int32_t i) {
  if (count >= kAreaPointCapacity || i < 0 || i >= count) {
    RecomputeBounds();
    return;
  }
  // Both ends are copied before the shift moves them. After the last point the successor is point
  // 0, so the new point is simply appended.
  const AreaPoint from = points[i];
  const AreaPoint to = points[(i + 1) % count];
  // Runs from the back so that nothing is overwritten before it is moved. With 4 points and i = 1,
  // points 3 and 2 move to 4 and 3, which frees slot 2.
  for (int32_t k = count; k > i + 1; --k) {
    points[k] = points[k - 1];
    angles[k] = angles[k - 1];
  }
  ++count;
  points[i + 1] = {int32_t((int64_t(from.x) + to.x) / 2), int32_t((int64_t(from.y) + to.y) / 2)};
  angles[i + 1] = 0.0f;
  RecomputeBounds();
}

void AreaPolygon::DeletePoint(int32_t i) {
  if (count <= kMinimumEditorPoints || i < 0 || i >= count) return;
  // Closes the gap from the front, moving each angle along with its point.
  for (int32_t k = i; k < count - 1; ++k) {
    points[k] = points[k + 1];
    angles[k] = angles[k + 1];
  }
  --count;
  RecomputeBounds();
}

void AreaPolygon::Draw(Kanwa& canvas) const {
  const KanwaPixelFormat& format = ScreenPixelFormat;
  const uint32_t red = format.red.Place(255), green = format.green.Place(255);
  const uint32_t blue = format.blue.Place(255);
  // Points are in background pixels; subtracting the scroll gives screen positions.
  const int32_t sx = TheBitmapEngine.scrollX, sy = TheBitmapEngine.scrollY;
  for (int32_t i = 0; i < count; ++i) {
    const AreaPoint& a = points[i];
    const AreaPoint& b = points[(i + 1) % count];
    canvas.DrawLine(a.x - sx, a.y - sy, b.x - sx, b.y - sy, selected != 0 ? red : green);
  }
  canvas.FillRect(controlPoint.x - sx - 4, controlPoint.y - sy - 4, 8, 8, red | blue);
  // Red on the first point and green on the second show the direction in which the points are
  // numbered.
  if (count > 0) canvas.FillRect(points[0].x - sx - 2, points[0].y - sy - 2, 4, 4, red);
  if (count > 1) canvas.FillRect(points[1].x - sx - 2, points[1].y - sy - 2, 4, 4, green);
}

AreaPolygon* AreaPolygonList() { return Areas.head; }

void LoadAreas(const char* path) {
  FreeAreaPolygons();
  CopyBounded(Areas.path, sizeof Areas.path, path);
  // A null path still empties the list and the remembered path.
  if (path == nullptr) return;
  DStream stream("areas");
  if (trybBD) {
    stream.Open(path, 'r', 0);
  } else {
    uint8_t* data = nullptr;
    int32_t size = 0;
    if (LevelDataFile.Find(path, &data, &size, 1) && data != nullptr && size >= 0)
      stream.OpenMemory(data, size, 0);
  }
  // A stream that did not open leaves the list empty and raises no error.
  if (stream.kodw != kStreamOk) return;
  ReadAreas(stream);
}

// Leaves the remembered path alone, so SaveAreas would still write to the one from the last
// LoadAreas.
void LoadAreasFromMemory(const void* bytes, int32_t size) {
  FreeAreaPolygons();
  DStream stream("areas");
  stream.OpenMemory(bytes, size, 0);
  if (stream.kodw != kStreamOk) return;
  ReadAreas(stream);
}

void FreeAreaPolygons() {
  while (AreaPolygon* polygon = Areas.head) {
    // The head moves on first, because the link is lost with the polygon.
    Areas.head = polygon->next;
    delete polygon;
  }
}

AreaPolygon* FindAreaPolygon(const char* name) {
  if (name == nullptr) return nullptr;
  // Of several areas with one name, the one nearest the front is found, which after a load is the
  // one read last.
  for (AreaPolygon* polygon = Areas.head; polygon != nullptr; polygon = polygon->next)
    if (strcmp(polygon->name, name) == 0) return polygon;
  return nullptr;
}

// Where areas overlap, the polygon further down the list marks last, so its mark stays in the
// shared cells.
void ReapplyAreaWalkMarks() {
  for (AreaPolygon* polygon = Areas.head; polygon != nullptr; polygon = polygon->next) {
    if (polygon->walkMode == kAreaWalkForbidden) polygon->MarkWalkCells(polygon->walkMap, 0);
    if (polygon->walkMode == kAreaWalkAllowed) polygon->MarkWalkCells(polygon->walkMap, 1);
  }
}

const char* AreaFilePath() { return Areas.path; }

void SetAreaEditMode(int32_t on) {
  // Stored before the objects are told, so one that asks AreaDisplayShown meanwhile gets the new
  // value.
  Areas.editMode = on != 0 ? 1 : 0;
  ForEachWorldObject([on](GameObject& object) { object.NotifyEditMode(on != 0 ? 1 : 0); });
}

int32_t AreaDisplayShown() { return Areas.editMode; }

void DrawAreaPolygons() {
  if (Areas.editMode == 0) return;
  Kanwa* canvas = GetScreenCanvas();
  if (canvas == nullptr) return;
  for (AreaPolygon* polygon = Areas.head; polygon != nullptr; polygon = polygon->next)
    polygon->Draw(*canvas);
}

AreaPolygon* NewAreaPolygon() {
  auto* polygon = new AreaPolygon;
  const int32_t sx = TheBitmapEngine.scrollX, sy = TheBitmapEngine.scrollY;
  // Screen positions; adding the scroll turns them into background pixels.
  const AreaPoint corners[3] = {{220, 140}, {420, 140}, {320, 340}};
  for (const AreaPoint& corner : corners) {
    polygon->points[polygon->count] = {corner.x + sx, corner.y + sy};
    polygon->angles[polygon->count++] = 0.0f;
  }
  // The centre of the corners' box: x from 220 to 420 gives 320, y from 140 to 340 gives 240.
  polygon->controlPoint = {320 + sx, 240 + sy};
  polygon->RecomputeBounds();
  LinkAtFront(polygon);
  return polygon;
}

void SelectAreaPolygon(AreaPolygon* polygon) {
  for (AreaPolygon* each = Areas.head; each != nullptr; each = each->next) each->selected = 0;
  if (polygon != nullptr) polygon->selected = 1;
}

int32_t SelectPoint(AreaPolygon* polygon, const AreaPoint* point, int32_t mode) {
  if (polygon == nullptr) return 1;
  if (mode == 2) {
    polygon->RecomputeBounds();
    return 1;
  }
  SelectAreaPolygon(polygon);
  polygon->selectedPoint = -1;
  // Compared by address, so a copy with equal coordinates selects no point.
  for (int32_t i = 0; i < polygon->count; ++i)
    if (point == &polygon->points[i]) polygon->selectedPoint = i;
  return 1;
}

void RemoveAreaPolygon(AreaPolygon* polygon) {
  if (polygon == nullptr) return;
  // The pointer is searched for before it is used, so a polygon that is not in the list is neither
  // read nor freed.
  for (AreaPolygon* each = Areas.head; each != nullptr; each = each->next) {
    if (each != polygon) continue;
    if (polygon->prev != nullptr) polygon->prev->next = polygon->next;
    if (polygon->next != nullptr) polygon->next->prev = polygon->prev;
    if (Areas.head == polygon) Areas.head = polygon->next;
    delete polygon;
    return;
  }
}

void SaveAreas() {
  DStream out("areas");
  out.Open(Areas.path, 'c', 0);
  if (out.kodw != kStreamOk) {
    ReportMessage("Area file read only");
    return;
  }
  int32_t areaCount = 0;
  // The count comes first in the file, so the list is walked once just for it.
  for (AreaPolygon* polygon = Areas.head; polygon != nullptr; polygon = polygon->next) ++areaCount;
  char line[kAreaLineBuffer];
  snprintf(line, sizeof line, "areaCnt=%d\n", areaCount);
  out.WriteText(line);
  for (AreaPolygon* polygon = Areas.head; polygon != nullptr; polygon = polygon->next) {
    // A line feed within the text lets one buffer carry two lines of the file.
    snprintf(line, sizeof line, "areaName: %s\npointCnt=%d\n", polygon->name, polygon->count);
    out.WriteText(line);
    for (int32_t i = 0; i < polygon->count; ++i) {
      snprintf(line, sizeof line, "%d,%d,%f\n", polygon->points[i].x, polygon->points[i].y,
               double(polygon->angles[i]));
      out.WriteText(line);
    }
    // Written for each area, so a centre that ReadArea had averaged becomes a fixed control point
    // after a save.
    snprintf(line, sizeof line, "controlPoint: %d,%d,%f\n", polygon->controlPoint.x,
             polygon->controlPoint.y, double(polygon->controlAngle));
    out.WriteText(line);
  }
  out.Close();
}
