// The combat grid's lines: the edge list, its growth animation and the drawing of each edge as
// a flat textured hexagon in the map's own plane.
#include <cmath>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/render_state.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

// Half a line's thickness as a fraction of a cell's x size, since DrawEdge multiplies it by xSize;
// at 0 every hexagon collapses to a line without area.
constinit float grid_width = 0.0f;
constinit int32_t grid_mode = 0;
constinit uint8_t grid_color[3] = {};

namespace {

constexpr int32_t kTextureKind = 5;
constexpr char kGridTexture[] = "combatGrid.3df";
// Only cells nearer (0, 0) than this start the edge walk.
constexpr float kStartDistanceLimit = 141.42135f;
// AnimateGrid charges this for each edge it changes. A budget of 4 changes 15 edges, because the
// 16th charge brings it to exactly 0 and stops the pass.
constexpr float kEdgeStepCost = 0.25f;
constexpr int32_t kGrowBudgetStep = 4;
// One sixteenth: growth 8 draws at half brightness and growth 16 at the full grid colour.
constexpr float kGrowthScale = 0.0625f;

FloatAdjustable gridWidthTunable("grid_width", &grid_width);
IntAdjustable gridModeTunable("grid_mode", &grid_mode);
RGBAdjustable gridColorTunable("grid_color", grid_color);

// The texture is looked up once, on the first drawing, and kept.
struct GridTextureRecord {
  int32_t slot = -1;
  uint8_t looked = 0;
};
// The reset below puts looked back to 0, so the next Draw asks the texture manager again instead
// of using an old slot.
constinit GridTextureRecord GridTexture;
const StateReset kGridTextureReset(ResetLayer::kGame, [] { GridTexture = GridTextureRecord(); });

enum CellState : uint8_t { kUnseen = 0, kQueued = 1, kDone = 2 };

// A side's neighbour, in the side order 1 (row - 1), 2 (col + 1), 3 (row + 1), 4 (col - 1).
constexpr int32_t kSideCol[4] = {0, 1, 0, -1};
constexpr int32_t kSideRow[4] = {-1, 0, 1, 0};

// The six corners A to F of each side's hexagon, as (x, y) choices: 0 x0, 1 x1 and, with the
// line's half-width w, offsets -1, 0, +1 times w.
struct HexCorner {
  int8_t x, dx, y, dy;  // x: 0 x0 / 1 x1; y: 0 y0 / 1 y1
};
// With x0 = 10, x1 = 20, y0 = 0 and w = 1, side 1 gives (10, 0), (11, -1), (19, -1), (20, 0), (19,
// 1), (11, 1): a bar centred on the border, whose points lie on the cell's corners so that
// neighbouring lines meet there.
constexpr HexCorner kHexagons[4][6] = {
    {{0, 0, 0, 0}, {0, 1, 0, -1}, {1, -1, 0, -1}, {1, 0, 0, 0}, {1, -1, 0, 1}, {0, 1, 0, 1}},
    {{1, 0, 0, 0}, {1, 1, 0, 1}, {1, 1, 1, -1}, {1, 0, 1, 0}, {1, -1, 1, -1}, {1, -1, 0, 1}},
    {{0, 0, 1, 0}, {0, 1, 1, -1}, {1, -1, 1, -1}, {1, 0, 1, 0}, {1, -1, 1, 1}, {0, 1, 1, 1}},
    {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 1, -1}, {0, 0, 1, 0}, {0, -1, 1, -1}, {0, -1, 0, 1}},
};
// u runs across the line and v along it, so both pointed ends sample the middle of the texture at
// u 0.5.
constexpr float kHexU[6] = {0.5f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
constexpr float kHexV[6] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
// The diagonal from A to D splits the hexagon into two quads of two triangles each, all wound the
// same way.
constexpr int32_t kHexTriangles[4][3] = {{0, 1, 3}, {1, 2, 3}, {3, 4, 5}, {0, 3, 5}};

}  // namespace

// Walks breadth first from the usable cell nearest (0, 0), so the list is ordered by steps from
// that cell, and AnimateGrid relies on this order to spread the lines outwards. Usable cells not
// connected to the start by their sides get no edges. Column and row are stored in a byte each, so
// they must stay below 256.
void CombatMap::BuildEdges() {
  int32_t startCol = -1, startRow = -1;
  float nearest = kStartDistanceLimit;
  for (int32_t row = 0; row < height; ++row)
    for (int32_t col = 0; col < width; ++col) {
      if (!IsUsable(col, row)) continue;
      float distance = std::sqrt(float(col * col + row * row));
      // Strictly nearer, so a tie keeps the first cell in row order: column 1 of row 0 wins over
      // column 0 of row 1.
      if (distance < nearest) {
        nearest = distance;
        startCol = col;
        startRow = row;
      }
    }
  edges.clear();
  if (startCol < 0) return;
  std::vector<uint8_t> state(size_t(cellCount), kUnseen);
  std::vector<CellPoint> queue = {{startCol, startRow}};
  state[size_t(Index(startCol, startRow))] = kQueued;
  for (size_t head = 0; head < queue.size(); ++head) {
    // A copy, because the push_back below can move the queue's storage.
    CellPoint at = queue[head];
    for (int32_t side = 0; side < 4; ++side) {
      int32_t col = at.col + kSideCol[side], row = at.row + kSideRow[side];
      CombatMapEdge edge = {uint8_t(at.col), uint8_t(at.row), uint8_t(side + 1), 0};
      if (!IsUsable(col, row)) {
        edges.push_back(edge);
        continue;
      }
      uint8_t& seen = state[size_t(Index(col, row))];
      if (seen == kUnseen) {
        seen = kQueued;
        queue.push_back({col, row});
      }
      if (seen != kDone) edges.push_back(edge);  // a side between two cells comes once
    }
    // Set only after all four sides are handled. For neighbours P and Q with P first, P adds their
    // shared side while Q is queued; when Q's turn comes, P is done and the side is skipped.
    state[size_t(Index(at.col, at.row))] = kDone;
  }
}

// State 1 grows the lines and state 2 takes them back. The budget rises from call to call, so each
// pass reaches further along the list, while an edge changes by at most one step per call.
void CombatMap::AnimateGrid() {
  if (gridDisplayState != 1 && gridDisplayState != 2) return;
  if (gridGrowBudget < kGridGrowBudgetLimit) gridGrowBudget += kGrowBudgetStep;
  float budget = float(gridGrowBudget);
  if (gridDisplayState == 1) {
    for (CombatMapEdge& edge : edges) {
      if (edge.growth >= kEdgeFullGrowth) continue;
      budget -= kEdgeStepCost;
      if (budget <= 0.0f) return;
      ++edge.growth;
    }
    return;
  }
  bool lowered = false;
  // Runs from the back, so the edges added last, furthest from the start cell, fade first.
  for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
    if (edge->growth <= 0) continue;
    budget -= kEdgeStepCost;
    if (budget <= 0.0f) break;
    --edge->growth;
    lowered = true;
  }
  // A pass that found nothing to lower ends the fade; state 0 then makes later calls return at
  // once.
  if (!lowered) gridDisplayState = 0;
}

void CombatMap::Draw() {
  PushBlendMode();
  PushDepthWrite();
  PushDepthTest();
  SetDepthWrite(0);
  SetDepthTest(1);
  SetBlendMode(grid_mode == 0 ? kBlendAdditive : kBlendOpaque);
  // The flag and not the slot decides, so whatever AddTexture returned is kept and not asked for
  // again on every drawing.
  if (GridTexture.looked == 0) {
    GridTexture.slot = TxtMan::AddTexture(ResourcePath(kTextureKind, kGridTexture));
    GridTexture.looked = 1;
  }
  BindTexture(GridTexture.slot);
  PlaceModelScaled({centerX, centerY, centerZ}, rotation, 1.0f);
  for (const CombatMapEdge& edge : edges) {
    if (edge.growth <= 0) continue;
    float g = float(edge.growth) * kGrowthScale;
    // Fading darkens the colour and leaves alpha at 255: a channel of 200 at growth 4 becomes 50.
    // Under additive blending a darker line adds less light.
    auto channel = [g](uint8_t c) { return uint8_t(int32_t(float(c) * g)); };
    DrawEdge(edge, PackVertexColour(channel(grid_color[0]), channel(grid_color[1]),
                                    channel(grid_color[2]), 255));
  }
  PopDepthTest();
  PopDepthWrite();
  PopBlendMode();
}

void CombatMap::DrawEdge(const CombatMapEdge& edge, uint32_t colour) const {
  // The side picks the table row as side - 1, so anything outside 1 to 4 would read past
  // kHexagons.
  if (edge.side < 1 || edge.side > 4) return;
  float x[2] = {float(edge.col) * xSize, 0.0f}, y[2] = {float(edge.row) * ySize, 0.0f};
  x[1] = x[0] + xSize;
  y[1] = y[0] + ySize;
  float w = xSize * grid_width;
  MeshPosition positions[6];
  MeshVertex vertices[6];
  for (int32_t k = 0; k < 6; ++k) {
    const HexCorner& c = kHexagons[edge.side - 1][k];
    positions[k] = {x[c.x] + float(c.dx) * w, y[c.y] + float(c.dy) * w, 0.0f, colour, 0};
    vertices[k] = {&positions[k], nullptr, k, k, kHexU[k], kHexV[k], 0.0f, 0.0f};
  }
  // A zero plane is never culled: the grid shows from either side.
  MeshFace faces[4];
  for (int32_t t = 0; t < 4; ++t)
    faces[t] = {0.0f,
                0.0f,
                0.0f,
                0.0f,
                {&vertices[kHexTriangles[t][0]], &vertices[kHexTriangles[t][1]],
                 &vertices[kHexTriangles[t][2]]},
                0};
  DrawMeshFacesClipped(faces, 4, nullptr);
  FlushTriangles();
}
