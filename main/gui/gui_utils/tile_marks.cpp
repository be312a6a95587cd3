/*
 * Draws markings on grid cells from corners that CellToWorld yields. The outline and the filled
 * cell keep nothing between calls. The selection marker does: StepSelectionMarker moves the
 * particles held in Marker and DrawSelectionMarker only shows them, so a step has to come first,
 * as fresh particles all lie at the origin. The trains are laid out once per game reset; later
 * steps place them on whatever cell is passed, so the marker changes cells without starting its
 * run again.
 */
#include "main/gui/gui_utils/tile_marks.h"

#include <cmath>

#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/textured_square.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

constinit float GridMarkHeight = 0.0f;
constinit uint8_t cftSelectedTileFX[3] = {};

namespace {

constexpr int32_t kTextureKind = 5;
constexpr char kMarkerTexture[] = "sel.3df";
constexpr float kMarkerStep = 0.08f;
constexpr float kSmallestSize = 10.0f;
constexpr float kSizeGrowth = 0.12f;
constexpr int32_t kTrainLength = 25;
constexpr float kHalfPi = 1.5707964f;
// The software rasteriser's ramp takes the colour; its vertices a pale tint.
constexpr float kSoftwareTint[3] = {0.8f, 1.0f, 0.8f};
constexpr float kSoftwareAlphaLift = 0.1f;

RGBAdjustable selectedTileTunable("cftSelectedTileFX", cftSelectedTileFX);

// The corners of each style, in drawing order; a count of 3 is a triangle.
struct TileStyle {
  int32_t count;
  // In a style with a count of 3 the last entry is filler that the face loop does not reach.
  int32_t corners[4];
};
constexpr TileStyle kTileStyles[] = {
    {4, {0, 1, 2, 3}}, {3, {1, 2, 3, 0}}, {3, {0, 2, 3, 0}}, {3, {0, 1, 2, 0}}, {3, {0, 1, 3, 0}},
};

struct SelectionMarkerState {
  SelectionParticle particles[kSelectionParticles];
  uint8_t laidOut = 0;
  int32_t texture = -1;
  // Kept apart from the texture number, so that AddTexture is asked once per reset whatever it
  // answers.
  uint8_t textureLooked = 0;
};
SelectionMarkerState MakeMarker() {
  SelectionMarkerState marker;
  for (SelectionParticle& p : marker.particles)
    p = {0.0f, kSmallestSize, 0, 1, {0.0f, 0.0f, 0.0f}, {0.0f, -kHalfPi, kHalfPi}};
  return marker;
}
SelectionMarkerState Marker = MakeMarker();
// Replacing the whole state also clears laidOut and textureLooked, so the next step lays the
// trains out again and the next draw looks the texture up again.
const StateReset markerReset(ResetLayer::kGame, [] { Marker = MakeMarker(); });

// The corners of the cell in the marker's order: (c + 1, r), (c + 1, r + 1), (c, r + 1), (c, r).
void MarkerCorners(int32_t col, int32_t row, Vec3 (&corners)[4]) {
  const float c = float(col), r = float(row);
  CellToWorld(c + 1.0f, r, &corners[0]);
  CellToWorld(c + 1.0f, r + 1.0f, &corners[1]);
  CellToWorld(c, r + 1.0f, &corners[2]);
  CellToWorld(c, r, &corners[3]);
}

// The overshoot past a corner is dropped, so an edge takes 13 advances.
void Advance(SelectionParticle& p, const Vec3 (&corners)[4]) {
  p.t += kMarkerStep;
  if (p.t >= 1.0f) {
    // The end of the finished edge becomes the start of the next, and corner 3 leads back to 0.
    // With t at 0 the particle then stands exactly on the corner.
    p.from = p.to;
    p.to = p.from == 3 ? 0 : p.from + 1;
    p.t = 0.0f;
  }
  const Vec3& a = corners[p.from];
  const Vec3& b = corners[p.to];
  p.position[0] = a.x + p.t * (b.x - a.x);
  p.position[1] = a.y + p.t * (b.y - a.y);
  p.position[2] = a.z + p.t * (b.z - a.z);
}

// Particle k of a train is moved k advances ahead of its start, so the squares are spread along
// the path and the largest leads. The last one, k = 24, turns the corner at its 13th advance and
// ends 11 advances along the next edge, at t = 0.88. This relies on t being 0 beforehand, as
// MakeMarker leaves it.
void LayOutTrains(const Vec3 (&corners)[4]) {
  for (int32_t k = 0; k < kTrainLength; ++k) {
    const int32_t triangle = k * (k + 1) / 2;  // whole: k(k+1) is even
    // The growth is quadratic along the train: k = 0 gives 10, k = 24 gives 10 + 0.12 * 300 = 46.
    const float size = kSmallestSize + kSizeGrowth * float(triangle);
    for (int32_t train = 0; train < 2; ++train) {
      SelectionParticle& p = Marker.particles[train * kTrainLength + k];
      // The trains start at corners 0 and 2, which are opposite, so they stay half a round apart.
      p.from = train * 2;
      p.to = train * 2 + 1;
      p.size = size;
      for (int32_t step = 0; step < k; ++step) Advance(p, corners);
    }
  }
  Marker.laidOut = 1;
}

}  // namespace

void DrawTileOutline(int32_t col, int32_t row, uint8_t red, uint8_t green, uint8_t blue) {
  PlaceModelScaled({0.0f, 0.0f, GridMarkHeight}, 0.0f, 1.0f);
  Vec3 p[4];
  const float c = float(col), r = float(row);
  CellToWorld(c, r, &p[0]);
  CellToWorld(c + 1.0f, r, &p[1]);
  CellToWorld(c + 1.0f, r + 1.0f, &p[2]);
  CellToWorld(c, r + 1.0f, &p[3]);
  BeginDebugLines();
  SetDebugLineColor(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f);
  for (int32_t i = 0; i < 4; ++i) {
    const Vec3& a = p[i];
    // The remainder closes the outline: the fourth line runs from corner 3 back to corner 0.
    const Vec3& b = p[(i + 1) % 4];
    DrawDebugLine(a.x, a.y, a.z, b.x, b.y, b.z);
  }
  EndDebugLines();
}

void DrawTileFrame(float red, float green, float blue, float alpha, int32_t col, int32_t row,
                   int32_t style) {
  if (style < 0 || style >= int32_t(std::size(kTileStyles))) return;
  PlaceModelScaled({0.0f, 0.0f, GridMarkHeight}, 0.0f, 1.0f);
  const bool software = IsSoftwareRenderer() != 0;
  if (software) SetSoftwareTint(red, green, blue);
  const float* tint = software ? kSoftwareTint : nullptr;
  const float a = software ? alpha + kSoftwareAlphaLift : alpha;
  const uint32_t colour = PackVertexColour(
      ColourChannelByte(tint ? tint[0] : red), ColourChannelByte(tint ? tint[1] : green),
      ColourChannelByte(tint ? tint[2] : blue), ColourChannelByte(a));
  const float c = float(col), r = float(row);
  const float cornerCol[4] = {c, c + 1.0f, c + 1.0f, c};
  const float cornerRow[4] = {r, r, r + 1.0f, r + 1.0f};
  MeshPosition positions[4];
  MeshVertex vertices[4];
  for (int32_t k = 0; k < 4; ++k) {
    Vec3 at;
    CellToWorld(cornerCol[k], cornerRow[k], &at);
    positions[k] = {at.x, at.y, at.z, colour, 0};
    // The vertices point into the local positions array and the faces into vertices, so all three
    // must live until the faces are drawn.
    vertices[k] = {&positions[k], nullptr, k, k, 0.0f, 0.0f, 0.0f, 0.0f};
  }
  const TileStyle& shape = kTileStyles[style];
  // A zero plane is never culled: the tile shows from either side.
  MeshFace faces[2];
  int32_t faceCount = 0;
  // A fan around the first corner: four corners give the faces 0-1-2 and 0-2-3, three corners give
  // one face. The two entries of faces are therefore enough for every style in the table.
  for (int32_t first = 1; first + 1 < shape.count; ++first)
    faces[faceCount++] = {0.0f,
                          0.0f,
                          0.0f,
                          0.0f,
                          {&vertices[shape.corners[0]], &vertices[shape.corners[first]],
                           &vertices[shape.corners[first + 1]]},
                          0};
  BindTexture(-1);
  DrawMeshFacesClipped(faces, faceCount, nullptr);
  FlushTriangles();
}

void StepSelectionMarker(int32_t col, int32_t row) {
  Vec3 corners[4];
  MarkerCorners(col, row, corners);
  if (Marker.laidOut == 0) LayOutTrains(corners);
  // This also runs right after the layout, so after the first step even the hindmost particle has
  // left its corner, at t = 0.08.
  for (SelectionParticle& p : Marker.particles) Advance(p, corners);
}

void DrawSelectionMarker() {
  if (Marker.textureLooked == 0) {
    Marker.texture = TxtMan::AddTexture(ResourcePath(kTextureKind, kMarkerTexture));
    Marker.textureLooked = 1;
  }
  PushDepthWrite();
  PushDepthTest();
  PushBlendMode();
  SetBlendMode(1);
  SetDepthWrite(0);
  // With the test on and writes off, nearer geometry hides the squares, but they do not hide one
  // another where they overlap.
  SetDepthTest(1);
  ModelFlatColor[0] = float(cftSelectedTileFX[0]) / 255.0f;
  ModelFlatColor[1] = float(cftSelectedTileFX[1]) / 255.0f;
  ModelFlatColor[2] = float(cftSelectedTileFX[2]) / 255.0f;
  ModelFlatColor[3] = 1.0f;
  for (const SelectionParticle& p : Marker.particles)
    DrawTexturedSquare({p.position[0], p.position[1], p.position[2]},
                       {p.angles[0], p.angles[1], p.angles[2]}, p.size, Marker.texture, 0);
  // The pops mirror the pushes above; a return between them would leave the render states changed
  // for whatever is drawn next.
  PopBlendMode();
  PopDepthTest();
  PopDepthWrite();
}

const SelectionParticle* SelectionMarkerParticles() { return Marker.particles; }
