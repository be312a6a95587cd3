// The shadow buffer, its record and draw passes, the GL overlay and "shadow_intensity".
#include "renderapi/projected_shadows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/rdzen/state_reset.h"
#include "main/utility/console/console.h"
#include "renderapi/draw_gl_enums.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/plane_clip.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/shadow_texture.h"

// Shadows pass through three stages that share ShadowBuffer and the tiles of ShadowTexture.
// Recording projects a model's box onto its floor, flags the tiles that the result touches and
// stores the faces with the light. Drawing replays the records of one owner and model, flattening
// the faces turned to the light and handing them to the triangle clipper. The overlay converts the
// flagged tiles to texels and draws them as quads at the floor's depth. ResetShadowBuffer has to
// come before recording, and the model transform current at a record or draw call must be that
// object's own.
constinit ShadowBufferState ShadowBuffer = {};
constinit float ShadowIntensity = 1.0f;
constinit uint8_t ShadowRecordPass = 0;
constinit uint8_t ShadowDrawPass = 0;
constinit ShadowObjectTransformState ShadowObjectTransform = {};

namespace {

// Inverted on purpose: recorded bounds lie within 0..640 and 0..480, so the first merge replaces
// all four sides. Merging (100, 50, 200, 150) into it gives exactly that rectangle.
constexpr ShadowRectangle kEmptyRectangle = {642, 482, 0, 0};
// A tile is 64 cells square in the cell buffer and 32 texels square in the texture. Eight columns
// therefore need 512 cells and 256 texels per row, the minimums DrawShadowOverlay tests.
constexpr int32_t kTileCells = 64;
constexpr int32_t kTileTexels = 32;
constexpr int32_t kTileColumns = 8;
constexpr int32_t kScreenW = 640, kScreenH = 480;
// The overlay's quads map pixels to the device as (x - 320) / 320 and (240 - y) / 240.
constexpr float kHalfW = 320.0f, kHalfH = 240.0f;
// The floor is drawn this much nearer than itself, so the overlay passes the floor's depth.
constexpr float kOverlayDepthBias = 0.002f;
constexpr float kFacingThreshold = 0.0001f;

// Leaves the rectangles zeroed rather than empty, and a merge into a zeroed one would keep its
// left and top at 0. ResetShadowBuffer is still needed before the first record.
void ResetShadows() {
  ShadowBuffer = ShadowBufferState{};
  ShadowIntensity = 1.0f;
  ShadowRecordPass = ShadowDrawPass = 0;
  ShadowObjectTransform = ShadowObjectTransformState{};
}
const StateReset shadowsReset(ResetLayer::kRender, ResetShadows);

// A leading number becomes the new intensity, stored as given with no range applied; text without
// one prints the current value instead.
void ShadowIntensityCommand(const char* text) {
  float value = 0.0f;
  if (sscanf(text, "%f", &value) == 1)
    ShadowIntensity = value;
  else
    TheConsole->Printf("shadow_intensity=%f\n", double(ShadowIntensity));
}
ConsoleCommand shadowIntensityCommand("shadow_intensity", ShadowIntensityCommand);

Vec3 Apply(const Mat3& m, const Vec3& t, const Vec3& p) {
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + t.x, m[3] * p.x + m[4] * p.y + m[5] * p.z + t.y,
          m[6] * p.x + m[7] * p.y + m[8] * p.z + t.z};
}

// Goes through the inverse of the current model transform, so the light can be tested directly
// against face planes and heights in the model's own coordinates.
Vec3 ToModelSpace(const Vec3& view) {
  const Mat3* m;
  const Vec3* t;
  GetInverseModelTransform(&m, &t);
  return Apply(*m, *t, view);
}

bool Finite(float v) { return std::isfinite(v); }

// The level camera's emitters divide by depth when the pipeline's back-face reference is the eye.
bool PerspectiveProjection() { return Pipeline.backFaceReference == BackFaceReference::kEyePoint; }

// Whether the light can throw a shadow of a point at height y onto the floor h: the point lies on
// the floor's side of the light, clearly below it. At or beyond the light's height the projection
// would divide by zero or invert.
bool BelowLight(float y, float lightY, float h) {
  // The sign of reach lets the same test serve a light under the floor. With the light at 10 and
  // the floor at 0, a point at 4 has gap 6 and passes, while one at 10 has gap 0 and fails. A
  // light lying in the floor plane casts nothing.
  float reach = lightY - h;
  float gap = (lightY - y) * (reach > 0.0f ? 1.0f : -1.0f);
  return reach != 0.0f && gap > 1e-4f * std::fabs(reach);
}

// The point's shadow on the plane y = h, cast from the light.
Vec3 ProjectToFloor(const Vec3& p, const Vec3& light, float h) {
  // Negative for a point between floor and light, which pushes the point away from the light. With
  // p = (3, 4), the light at (0, 10) and h = 0, s is 4 / -6 and x becomes 3 + 2 = 5. Callers must
  // use BelowLight to discard results whose divisor is near zero.
  float s = (p.y - h) / ((p.y - h) - (light.y - h));
  return {p.x + s * (light.x - p.x), h, p.z + s * (light.z - p.z)};
}

// Folds view after model into one transform: V(Mp + t) + v equals (VM)p + (Vt + v). ToCanonical
// reads this shared result, so the capture has to be made again whenever the model or view
// changes.
void CaptureObjectTransform() {
  const Mat3 *model, *view;
  const Vec3 *modelT, *viewT;
  GetModelTransform(&model, &modelT);
  GetViewMatrix(&view, &viewT);
  Mat3Multiply(ShadowObjectTransform.rotation, *view, *model);
  ShadowObjectTransform.translation = Apply(*view, *viewT, *modelT);
}

Vec3 ToCanonical(const Vec3& p) {
  return Apply(ShadowObjectTransform.rotation, ShadowObjectTransform.translation, p);
}

// The floor plane in canonical x, y and the depth D = -0.998 z, where the emitters place it.
struct FloorPlane {
  // Points on the floor satisfy a x + b y + c D + d = 0 with (a, b, c) of unit length. All four
  // are zero for a degenerate floor, which FloorDepthAt turns into the far depth.
  float a, b, c, d;
  bool perspective;
};

// An affine map keeps a plane a plane, so three transformed floor points are enough to rebuild it.
// The depth scale is applied to the points before the cross product, because a normal taken
// earlier would no longer be perpendicular after the uneven scaling.
FloorPlane MakeFloorPlane(float h, bool perspective) {
  auto lifted = [](const Vec3& p) {
    Vec3 q = ToCanonical(p);
    return Vec3{q.x, q.y, -0.998f * q.z};
  };
  Vec3 a = lifted({0.0f, h, 0.0f}), b = lifted({0.0f, h, 1.0f}), c = lifted({1.0f, h, 1.0f});
  Vec3 u = {a.x - b.x, a.y - b.y, a.z - b.z}, v = {c.x - b.x, c.y - b.y, c.z - b.z};
  Vec3 n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Written as a negated comparison so that a NaN length is caught along with zero.
  if (!(length > 0.0f) || !Finite(length)) return {0.0f, 0.0f, 0.0f, 0.0f, perspective};
  n = {n.x / length, n.y / length, n.z / length};
  return {n.x, n.y, n.z, -(n.x * a.x + n.y * a.y + n.z * a.z), perspective};
}

// The overlay's depth at a pixel: the floor's D where the pixel's line of sight meets it.
float FloorDepthAt(const FloorPlane& plane, float x, float y) {
  float X = (x - kHalfW) / kHalfW;
  float Y = (kHalfH - y) / kHalfH;
  // Seen edge-on, or met only behind the eye: the far depth.
  float depth;
  if (plane.perspective) {
    // On the line of sight x = X D, y = Y D.
    float denominator = plane.a * X + plane.b * Y + plane.c;
    if (!(std::fabs(denominator) > 1e-6f)) return 1.0f;
    // For a floor 0.5 below a level eye the plane is (0, 1, 0, 0.5). The bottom row has Y = -1 and
    // gives depth 0.5, or 0.498 after the bias; the middle row has a zero denominator and rows
    // above it a negative depth, so both return 1. Flipping the normal changes both signs and
    // leaves the depth alone.
    depth = -plane.d / denominator;
    if (!(depth > 0.0f)) return 1.0f;
  } else {
    // Parallel lines of sight keep x and y fixed, so only the slope along D matters. A negative
    // depth is possible here and is clamped to 0 below.
    if (!(std::fabs(plane.c) > 1e-6f)) return 1.0f;
    depth = -(plane.a * X + plane.b * Y + plane.d) / plane.c;
  }
  if (!Finite(depth)) return 1.0f;
  return std::clamp(depth - kOverlayDepthBias, 0.0f, 1.0f);
}

// Truncation toward zero held inside the 32-bit range; NaN gives 0.
int32_t Truncated(float v) {
  // NaN passes through clamp unchanged, and converting it to an integer is undefined. The limit
  // 2147483520 is the largest float below 2^31.
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

void MergeRectangle(ShadowRectangle& into, const ShadowRectangle& r) {
  into.x0 = std::min(into.x0, r.x0);
  into.y0 = std::min(into.y0, r.y0);
  into.x1 = std::max(into.x1, r.x1);
  into.y1 = std::max(into.y1, r.y1);
}

// Both ends are inclusive, so a rectangle ending at x = 80 reaches the tile that starts at 80 as
// well as the one that ends there.
bool TileOverlaps(const ShadowTile& tile, const ShadowRectangle& r) {
  return tile.screen[0] <= float(r.x1) && tile.screen[2] >= float(r.x0) &&
         tile.screen[1] <= float(r.y1) && tile.screen[3] >= float(r.y0);
}

// The screen rectangle of the box's shadow; false when it casts none on screen.
bool ShadowScreenRectangle(const Vec3& boxMin, const Vec3& boxMax, const Vec3& light, float h,
                           bool perspective, ShadowRectangle* out) {
  float minX = 100000.0f, minY = 100000.0f, maxX = -100000.0f, maxY = -100000.0f;
  int32_t cast = 0;
  bool unbounded = false;
  // The three bits of the corner number choose max or min per axis: corner 5 takes max x, min y
  // and max z.
  for (int32_t corner = 0; corner < 8; ++corner) {
    Vec3 p = {corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
              corner & 4 ? boxMax.z : boxMin.z};
    // A corner level with or beyond the light is left out. When this drops all eight, nothing was
    // cast and the function returns false.
    if (!BelowLight(p.y, light.y, h)) continue;
    Vec3 q = ToCanonical(ProjectToFloor(p, light, h));
    if (perspective) {
      float w = -q.z;
      if (!(w > kNearClipDepth)) {  // reaches to or behind the eye
        unbounded = true;
        continue;
      }
      q.x /= w;
      q.y /= w;
    }
    if (!Finite(q.x) || !Finite(q.y)) {
      unbounded = true;
      continue;
    }
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    ++cast;
  }
  if (cast == 0 && !unbounded) return false;
  // One unbounded corner is enough to take the whole screen, even when others projected well,
  // since the shadow's true extent is then unknown.
  if (unbounded) minX = minY = -1.0f, maxX = maxY = 1.0f;
  const int32_t halfW = kScreenW / 2, halfH = kScreenH / 2;
  // Device y points up and pixel y down, so maxY gives the top edge. A range of -0.5..0.25 in x
  // and -0.25..0.5 in y becomes (160, 120, 400, 300).
  ShadowRectangle r = {
      Truncated((minX + 1.0f) * float(halfW)), Truncated((1.0f - maxY) * float(halfH)),
      Truncated((maxX + 1.0f) * float(halfW)), Truncated((1.0f - minY) * float(halfH))};
  // Tested before the bounds are clamped: x from 700 to 800 would otherwise come out as the
  // inverted 700..640.
  if (r.x0 > kScreenW || r.x1 < 0 || r.y0 > kScreenH || r.y1 < 0) return false;
  // Held to the screen, which is all that the tiles and the redraw region use.
  *out = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, kScreenW), std::min(r.y1, kScreenH)};
  return true;
}

void DrawRecordShadow(const ShadowRecord& record) {
  Vec3 light = ToModelSpace(record.lightPosition);
  float h = record.floorHeight;
  for (int32_t i = 0; i < record.faceCount; ++i) {
    const MeshFace& face = record.faces[i];
    // The face's plane evaluated at the light is positive on its front side. Faces turned away or
    // seen edge-on by the light are skipped; on a closed mesh the lit side alone already covers
    // the whole shadow.
    if (!(face.a * light.x + face.b * light.y + face.c * light.z + face.d > kFacingThreshold))
      continue;
    // These nodes live on the stack and are rebuilt for each face, because clipping relinks its
    // input. They must not be kept past the ClipShadowTriangle call.
    VertexNode nodes[3];
    bool castable = true;
    for (int32_t k = 0; k < 3 && castable; ++k) {
      const MeshVertex* vertex = face.vertices[k];
      if (vertex == nullptr || vertex->position == nullptr) {
        castable = false;
        break;
      }
      Vec3 p = {vertex->position->x, vertex->position->y, vertex->position->z};
      // The projection below runs even when this fails, but its result is then dropped: one vertex
      // that cannot be cast discards the whole face.
      castable = BelowLight(p.y, light.y, h);
      Vec3 q = ProjectToFloor(p, light, h);
      castable = castable && Finite(q.x) && Finite(q.z);
      nodes[k] = {nullptr, q.x, q.y, q.z};
    }
    if (!castable) continue;
    // Linked after the loop because each assignment there writes a null next. The third node keeps
    // its null, which ends the polygon.
    nodes[0].next = &nodes[1];
    nodes[1].next = &nodes[2];
    ClipShadowTriangle(&nodes[0], &nodes[1], &nodes[2]);
  }
}

// A tile's quad, corners (x0, y0), (x1, y0), (x1, y1), (x0, y1).
void DrawTileQuad(const ShadowTile& tile) {
  const GLFunctionPointers& gl = GLFunctionTable;
  const float xs[4] = {tile.screen[0], tile.screen[2], tile.screen[2], tile.screen[0]};
  const float ys[4] = {tile.screen[1], tile.screen[1], tile.screen[3], tile.screen[3]};
  const float ss[4] = {tile.texture[0], tile.texture[2], tile.texture[2], tile.texture[0]};
  const float ts[4] = {tile.texture[1], tile.texture[1], tile.texture[3], tile.texture[3]};
  // Two triangles sharing the diagonal from corner 0 to corner 2. Only vertices are issued, so the
  // call must sit between glBegin and glEnd, and cornerDepth must use the same corner order.
  for (int32_t corner : {0, 1, 2, 2, 3, 0}) {
    gl.glTexCoord2f(ss[corner], ts[corner]);
    gl.glVertex3f((xs[corner] - kHalfW) / kHalfW, (kHalfH - ys[corner]) / kHalfH,
                  tile.cornerDepth[corner]);
  }
}

void ConvertTile(int32_t index) {
  // Tile 10 is row 1, column 2: its texels start at row 32, column 64 and its cells at row 64,
  // column 128. Each texel row advances two cell rows.
  int32_t r = index / kTileColumns, c = index % kTileColumns;
  int32_t pitch = ShadowTexture.shadowSize;
  for (int32_t k = 0; k < kTileTexels; ++k) {
    uint32_t* texels = ShadowTexture.pixels +
                       size_t(kTileTexels * r + k) * size_t(ShadowTexture.width) +
                       size_t(kTileTexels * c);
    const uint8_t* cells = ShadowTexture.cellBuffer +
                           size_t(kTileCells * r + 2 * k) * size_t(pitch) + size_t(kTileCells * c);
    ConvertShadowCells(texels, cells);
  }
}

}  // namespace

float ShadowFloorDepth(float floorHeight, float x, float y) {
  // Has to precede MakeFloorPlane, which reads the captured transform.
  CaptureObjectTransform();
  return FloorDepthAt(MakeFloorPlane(floorHeight, PerspectiveProjection()), x, y);
}

void SetShadowLight(ShadowBufferState& buffer, const Vec3* point) {
  const Mat3* m;
  const Vec3* t;
  GetModelTransform(&m, &t);
  // Set this before the casters are recorded: AddModelShadow copies the position into each record,
  // so a later change does not move shadows already recorded.
  buffer.lightPosition = point == nullptr ? *t : Apply(*m, *t, *point);
}

void AddModelShadow(ShadowBufferState& buffer, const MeshFace* faces, int32_t faceCount,
                    const Vec3& boxMin, const Vec3& boxMax, const void* owner, const void* model,
                    float floorHeight) {
  if (buffer.count >= kShadowRecordCapacity || buffer.count < 0) return;
  if (faces == nullptr || faceCount <= 0) return;
  Vec3 light = ToModelSpace(buffer.lightPosition);
  // Both the screen rectangle and the floor plane below read this capture.
  CaptureObjectTransform();
  const bool perspective = PerspectiveProjection();
  ShadowRectangle screen;
  if (!ShadowScreenRectangle(boxMin, boxMax, light, floorHeight, perspective, &screen)) return;
  // Index 64 means that all rectangles are closed; it maps to 63, the last one.
  int32_t rectangle = std::min(buffer.rectangleIndex, kShadowRectangleCapacity - 1);
  FloorPlane floor = MakeFloorPlane(floorHeight, perspective);
  for (ShadowTile& tile : ShadowTexture.tiles) {
    // The first record to reach a tile fixes its flag and corner depths. Later records that
    // overlap it leave both alone.
    if (tile.flag != 0 || !TileOverlaps(tile, screen)) continue;
    // Stored one higher so that 0 can mean untouched; rectangle 0 flags its tiles with 1.
    tile.flag = rectangle + 1;
    const float xs[4] = {tile.screen[0], tile.screen[2], tile.screen[2], tile.screen[0]};
    const float ys[4] = {tile.screen[1], tile.screen[1], tile.screen[3], tile.screen[3]};
    for (int32_t k = 0; k < 4; ++k) tile.cornerDepth[k] = FloorDepthAt(floor, xs[k], ys[k]);
  }
  MergeRectangle(buffer.rectangles[rectangle], screen);
  // Reached only by shadows on screen, so a growing count tells NextShadowFrame that the object
  // added something. The faces are held by pointer and must stay alive until the shadow is drawn.
  buffer.records[buffer.count++] = {faces, faceCount, floorHeight, buffer.lightPosition,
                                    owner, model};
}

void DrawModelShadow(ShadowBufferState& buffer, const void* owner, const void* model) {
  if (buffer.count <= 0) return;
  PreparePipelineDraw();
  if (BeginShadowCasters() == 0) return;
  for (int32_t i = 0; i < buffer.count && i < kShadowRecordCapacity; ++i) {
    const ShadowRecord& record = buffer.records[i];
    // Every sub-mesh recorded for the pair is drawn in this one call, between a single begin and
    // end.
    if (record.owner == owner && record.model == model) DrawRecordShadow(record);
  }
  EndShadowCasters();
}

void DrawShadowOverlay(ShadowBufferState&) {
  // The width and pitch tests keep ConvertTile inside its rows for all eight columns.
  if (IsSoftwareRenderer() || ShadowTexture.pixels == nullptr || ShadowTexture.glName == 0 ||
      ShadowTexture.cellBuffer == nullptr || ShadowTexture.width < kTileColumns * kTileTexels ||
      ShadowTexture.shadowSize < kTileColumns * kTileCells)
    return;
  const GLFunctionPointers& gl = GLFunctionTable;
  bool flagged = false;
  for (int32_t i = 0; i < kShadowTileCount; ++i) {
    if (ShadowTexture.tiles[i].flag == 0) continue;
    ConvertTile(i);
    flagged = true;
  }
  gl.glBindTexture(kGlTexture2D, ShadowTexture.glName);
  gl.glTexSubImage2D(kGlTexture2D, 0, 0, 0, ShadowTexture.width, ShadowTexture.height, kGlRgba,
                     kGlUnsignedByte, ShadowTexture.pixels);
  // The bind above bypassed the cached texture state, so the cache is marked unknown; otherwise a
  // later bind could be skipped as redundant.
  RenderStates.boundTexture = -1;
  if (!flagged) return;
  SetBlendMode(kBlendDarken);
  PushTextureMode();
  SetTextureMode(3);
  PushDepthWrite();
  PushDepthTest();
  SetDepthWrite(0);
  SetDepthTest(1);
  // An active colour sum would add the secondary colour to the quads, so it is set to black.
  if (RenderStates.effectiveColorSum != 0 && GLExtensionFlags.secondaryColor != 0)
    gl.glSecondaryColor3ubEXT(0, 0, 0);
  gl.glColor4f(ShadowIntensity, ShadowIntensity, ShadowIntensity, 1.0f);
  // The texture was bound above; the texture mode's change forgot it, so bind it again.
  gl.glBindTexture(kGlTexture2D, ShadowTexture.glName);
  gl.glBegin(draw_gl::kTriangles);
  for (const ShadowTile& tile : ShadowTexture.tiles)
    if (tile.flag != 0) DrawTileQuad(tile);
  gl.glEnd();
  // Pops run in the reverse order of the pushes above.
  PopDepthTest();
  PopDepthWrite();
  PopTextureMode();
  SetBlendMode(kBlendOpaque);
}

void ResetShadowBuffer(ShadowBufferState& buffer) {
  // Old records stay in memory, but a zero count makes them unreachable. The light position is
  // kept.
  buffer.count = buffer.countAtMark = buffer.rectangleIndex = 0;
  for (ShadowTile& tile : ShadowTexture.tiles) tile.flag = 0;
  for (ShadowRectangle& rectangle : buffer.rectangles) rectangle = kEmptyRectangle;
}

void NextShadowFrame(ShadowBufferState& buffer) {
  // If the mark is 0 and an object raises count to 3, the mark becomes 3 and the next rectangle
  // opens. An object that added nothing leaves the current rectangle for its successor.
  if (buffer.count == buffer.countAtMark) return;
  buffer.countAtMark = buffer.count;
  if (buffer.rectangleIndex < kShadowRectangleCapacity) ++buffer.rectangleIndex;
}

void ClearShadowCells(ShadowBufferState&) {
  uint8_t* cells = ShadowTexture.cellBuffer;
  int32_t pitch = ShadowTexture.shadowSize;
  if (cells == nullptr || pitch < 8 * kTileCells) return;
  for (int32_t i = 0; i < kShadowTileCount; ++i) {
    // Depends on the flags still being set, so it has to run before ResetShadowBuffer clears them.
    if (ShadowTexture.tiles[i].flag == 0) continue;
    uint8_t* row = cells + size_t(i / 8) * kTileCells * pitch + size_t(i % 8) * kTileCells;
    // Clears 64 bytes and then steps a full pitch, leaving the neighbouring tiles in the same rows
    // untouched.
    for (int32_t y = 0; y < kTileCells; ++y, row += pitch) memset(row, 0, kTileCells);
  }
}
