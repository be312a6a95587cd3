// Writes the sample models into a folder of common data sources: samplemodel OUTPUT_FOLDER makes,
// for each figure of kFigures, gfx_3d/NAME.msh (a figure of boxes, feet at y = 0, y up, facing
// +z: two sub-meshes, "body" and "head", six bones, the sixth holding the weapons' link points),
// its animation gfx_3d/NAME.ani with the key data gfx_3d/NAME.bfr ("walk": frames 0-15 with a
// "step" sound at frames 4 and 12; "idle": frame 16; "fidget" and the attacks: frames 13-16),
// and its texture gfx_3d/textures/NAME.3df (64x64, paletted). The
// figures are "walker" (624 model units tall, the heroes) and "brute" (a squat, broad monster);
// the main menu's monster "menu" is the brute with the one sequence "menu" (the walk), at a sixth
// of the size (the menu places it at a fixed scale). Also the
// effects' models without bones (and the projectiles' boxes, rocket.msh to kula.msh, each with
// its texture): the textured square gfx_3d/kwadrat.msh, the flying ring
// ring.msh (texture ring.3df), the shock wave wave.msh, the transformation's halo nowy.msh
// (texture nowy.3df), the distractor's rings disturb.msh and the satellite's column beam.msh
// (texture beam.3df). The build packs the folder into other.dat. Everything is
// computed here, so no model or picture files are kept.
//
// The tables below are in figure units; the models are written in model units, kModelUnits to
// a figure unit. Levels draw actors and their effects at their actor scale (a model unit is
// 0.15 world units unless a level says otherwise), at which the walker stands some 94 world
// units tall and the height the combat rules aim at (300 model units above a cell) falls about
// halfway up a figure.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/angles.h"
#include "tools/sample_support.h"

namespace {

struct Vec {
  float x, y, z;
};
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Vertex {
  Vec p;
  float u, v;
  int32_t bone;
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::array<uint16_t, 3>> triangles;
};

// The texture's four bands, top to bottom: skin, shirt, trousers, shoes.
enum Band { kSkin, kShirt, kTrousers, kShoes };

// A box on one bone, its faces textured with one band. Each face is wound counter-clockwise
// seen from outside, as the loader's planes expect.
void AddBox(Mesh& mesh, Vec lo, Vec hi, int32_t bone, Band band) {
  const Vec centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  float v0 = float(band) * 0.25f + 0.02f, v1 = float(band) * 0.25f + 0.23f;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float fixed = side ? (&hi.x)[axis] : (&lo.x)[axis];
      int a = (axis + 1) % 3, b = (axis + 2) % 3;
      Vec corners[4];
      const int pattern[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k) {
        float c[3];
        c[axis] = fixed;
        c[a] = pattern[k][0] ? (&hi.x)[a] : (&lo.x)[a];
        c[b] = pattern[k][1] ? (&hi.x)[b] : (&lo.x)[b];
        corners[k] = {c[0], c[1], c[2]};
      }
      Vec outward = Sub(corners[0], centre);
      if (Dot(Cross(Sub(corners[1], corners[0]), Sub(corners[2], corners[0])), outward) < 0)
        std::swap(corners[1], corners[3]);
      uint16_t first = uint16_t(mesh.vertices.size());
      const float uv[4][2] = {{0.1f, v0}, {0.9f, v0}, {0.9f, v1}, {0.1f, v1}};
      for (int k = 0; k < 4; ++k) mesh.vertices.push_back({corners[k], uv[k][0], uv[k][1], bone});
      mesh.triangles.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
      mesh.triangles.push_back({first, uint16_t(first + 2), uint16_t(first + 3)});
    }
}

constexpr int32_t kLimbBones = 5;  // torso, left leg, right leg, left arm, right arm
// A sixth bone without vertices carries the weapons' link points: it turns with the torso but
// its x axis points forward (the figures face +z), the way the beams leave the hands.
constexpr int32_t kAimBone = 5, kBones = 6;
constexpr int32_t kWalkFrames = 16;
constexpr float kModelUnits = 6.0f;           // model units to a figure unit
constexpr int32_t kFrames = kWalkFrames + 1;  // the last one is the rest pose

struct Box {
  Vec lo, hi;
  int32_t bone;
  Band band;
  bool head;  // in the "head" sub-mesh, else in "body"
};

// A link point on the aim bone, where it lies on the figure at rest.
struct AimPoint {
  const char* name;
  Vec at;
};

// A figure: its boxes, the limbs' pivots (hips and shoulders), the colours of its texture's
// four bands, how far below the shoulder its hands hang (the links "hand_l" and "hand_r") and
// the weapons' points: "two_hands" where beams and bolts leave (turned 0.8 radians to the right
// about the figure's upright axis, as the flame thrower's jet, which turns back by as much from
// the way to the hands, wants it), "t1" to "t2" the flame's way,
// "current1" to "current3" and "current2" to "current4" the arcs (in front of the chest and head,
// so the figure hides none of them), "oko1" and "oko2" the eyes,
// on the monster "kula1" and "kula2" the hands a held fireball floats between.
struct FigureShape {
  const char* name;
  std::vector<Box> boxes;
  Vec pivots[kLimbBones];
  uint32_t bandColours[4];
  float handDrop;
  std::vector<AimPoint> aimPoints;
  float stepLift = 1.5f;  // how far the walk lifts the whole figure at each step
};

Vec Times(Vec v, float k) { return {v.x * k, v.y * k, v.z * k}; }

// The figure k times larger: its boxes, pivots, links and the walk's lift.
FigureShape Enlarged(FigureShape shape, float k) {
  for (Box& box : shape.boxes) {
    box.lo = Times(box.lo, k);
    box.hi = Times(box.hi, k);
  }
  for (Vec& pivot : shape.pivots) pivot = Times(pivot, k);
  for (AimPoint& point : shape.aimPoints) point.at = Times(point.at, k);
  shape.handDrop *= k;
  shape.stepLift *= k;
  return shape;
}

const FigureShape kFigures[] = {
    {"walker",
     {{{-13, 0, -5}, {-3, 50, 5}, 1, kTrousers, false},
      {{3, 0, -5}, {13, 50, 5}, 2, kTrousers, false},
      {{-13, 0, -5}, {-3, 6, 8}, 1, kShoes, false},
      {{3, 0, -5}, {13, 6, 8}, 2, kShoes, false},
      {{-14, 50, -7}, {14, 88, 7}, 0, kShirt, false},
      {{-22, 48, -4}, {-14, 88, 4}, 3, kShirt, false},
      {{14, 48, -4}, {22, 88, 4}, 4, kShirt, false},
      {{-8, 88, -8}, {8, 104, 8}, 0, kSkin, true}},
     {{0, 55, 0}, {-8, 50, 0}, {8, 50, 0}, {-18, 86, 0}, {18, 86, 0}},
     {0xFFE0B090, 0xFF3060C0, 0xFF404850, 0xFF201810},
     38,
     {{"two_hands", {-10.04f, 52, 9.75f}},
      {"t1", {0, 52, 16}},
      {"t2", {0, 52, 40}},
      {"current1", {-18, 48, 12}},
      {"current2", {18, 48, 12}},
      {"current3", {-6, 104, 12}},
      {"current4", {6, 104, 12}},
      {"oko1", {-4, 97, 8}},
      {"oko2", {4, 97, 8}}}},
    // Short legs, a wide chest, long arms and a small head, in green, rust and brown.
    {"brute",
     {{{-17, 0, -7}, {-4, 38, 7}, 1, kTrousers, false},
      {{4, 0, -7}, {17, 38, 7}, 2, kTrousers, false},
      {{-18, 0, -7}, {-3, 7, 11}, 1, kShoes, false},
      {{3, 0, -7}, {18, 7, 11}, 2, kShoes, false},
      {{-22, 38, -11}, {22, 84, 11}, 0, kShirt, false},
      {{-33, 28, -6}, {-22, 84, 6}, 3, kShirt, false},
      {{22, 28, -6}, {33, 84, 6}, 4, kShirt, false},
      {{-7, 84, -6}, {7, 98, 9}, 0, kSkin, true}},
     {{0, 45, 0}, {-10, 38, 0}, {10, 38, 0}, {-27, 80, 0}, {27, 80, 0}},
     {0xFF80B060, 0xFFA03820, 0xFF584030, 0xFF181410},
     50,
     {{"two_hands", {-12.91f, 40, 12.54f}},
      {"t1", {0, 40, 20}},
      {"t2", {0, 40, 44}},
      {"current1", {-27, 30, 16}},
      {"current2", {27, 30, 16}},
      {"current3", {-5, 98, 16}},
      {"current4", {5, 98, 16}},
      {"oko1", {-3, 92, 9}},
      {"oko2", {3, 92, 9}},
      {"kula1", {-20, 44, 16}},
      {"kula2", {20, 44, 16}}}},
};

std::vector<Mesh> Figure(const FigureShape& shape) {
  Mesh body{"body", {}, {}}, head{"head", {}, {}};
  for (const Box& box : shape.boxes)
    AddBox(box.head ? head : body, box.lo, box.hi, box.bone, box.band);
  return {body, head};
}

// The pose of a bone: a turn by `angle` about the x axis through its pivot, then `lift` up. The
// rotation is stored by columns.
std::array<float, 12> Pose(const FigureShape& shape, int32_t bone, float angle, float lift) {
  float c = std::cos(angle), s = std::sin(angle);
  Vec p = shape.pivots[bone];
  // R p for R = ((1,0,0), (0,c,-s), (0,s,c)).
  Vec rp = {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
  return {1, 0, 0, 0, c, s, 0, -s, c, p.x - rp.x, p.y - rp.y + lift, p.z - rp.z};
}

// The aim bone's pose: the torso's lift with a quarter turn about y through the torso's pivot,
// taking x onto z (columns (0, 0, 1), (0, 1, 0), (-1, 0, 0)).
std::array<float, 12> AimPose(const FigureShape& shape, float lift) {
  const Vec p = shape.pivots[0];
  return {0, 0, 1, 0, 1, 0, -1, 0, 0, p.x + p.z, lift, p.z - p.x};
}

// A point of the figure at rest as an offset in the aim bone's own frame (the inverse turn).
Vec AimOffset(const FigureShape& shape, Vec at) {
  const Vec d = Sub(at, shape.pivots[0]);
  return {d.z, d.y, -d.x};
}

std::array<std::array<float, 12>, kBones> FramePoses(const FigureShape& shape, int32_t frame) {
  float swing = 0.0f, lift = 0.0f;
  if (frame < kWalkFrames) {
    float phase = 2.0f * kPiF * float(frame) / kWalkFrames;
    swing = std::sin(phase);
    lift = shape.stepLift * std::fabs(std::cos(phase));
  }
  return {Pose(shape, 0, 0.0f, lift),          Pose(shape, 1, 0.5f * swing, lift),
          Pose(shape, 2, -0.5f * swing, lift), Pose(shape, 3, -0.4f * swing, lift),
          Pose(shape, 4, 0.4f * swing, lift),  AimPose(shape, lift)};
}

Vec Apply(const std::array<float, 12>& b, Vec p) {
  return {b[0] * p.x + b[3] * p.y + b[6] * p.z + b[9], b[1] * p.x + b[4] * p.y + b[7] * p.z + b[10],
          b[2] * p.x + b[5] * p.y + b[8] * p.z + b[11]};
}

std::string ModelFile(const FigureShape& shape, const std::vector<Mesh>& meshes) {
  const std::string name = shape.name;
  Bytes file;
  auto chunk = [&file](uint32_t id, const std::string& body) {
    file.U32(uint32_t(8 + body.size())).U32(id);
    file.data += body;
  };
  Bytes bones;
  bones.U32(kBones);
  for (const Vec& p : shape.pivots) bones.F32(p.x).F32(p.y).F32(p.z);
  bones.F32(shape.pivots[0].x).F32(shape.pivots[0].y).F32(shape.pivots[0].z);
  chunk(1, bones.data);
  chunk(8, Bytes().U32(uint32_t(meshes.size())).data);
  for (const Mesh& mesh : meshes) {
    chunk(2, "");
    chunk(3, Bytes().Text(mesh.name).data);
    Bytes vertices, ranges, triangles, influences;
    vertices.U32(uint32_t(mesh.vertices.size()));
    ranges.U32(uint32_t(mesh.vertices.size()));
    influences.U32(uint32_t(mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vertex& v = mesh.vertices[i];
      vertices.F32(v.p.x).F32(v.p.y).F32(v.p.z).F32(v.u).F32(v.v).U16(0);
      ranges.U32(uint32_t(i)).U32(uint32_t(i + 1));
      influences.U32(uint32_t(v.bone)).F32(100.0f);
    }
    triangles.U32(uint32_t(mesh.triangles.size()));
    for (const auto& t : mesh.triangles) triangles.U16(t[0]).U16(t[1]).U16(t[2]);
    chunk(4, vertices.data);
    chunk(5, ranges.data);
    chunk(6, triangles.data);
    chunk(7, influences.data);
    chunk(9, Bytes().Text(name + ".3df").data);
  }
  chunk(10, Bytes().Text(name + ".ani").data);
  Bytes links;
  links.U32(uint32_t(2 + shape.aimPoints.size()));
  links.Text("hand_l").F32(0).F32(-shape.handDrop).F32(0).F32(0).F32(0).F32(0).U32(3);
  links.Text("hand_r").F32(0).F32(-shape.handDrop).F32(0).F32(0).F32(0).F32(0).U32(4);
  for (const AimPoint& point : shape.aimPoints) {
    const Vec o = AimOffset(shape, point.at);
    links.Text(point.name).F32(o.x).F32(o.y).F32(o.z).F32(0).F32(0).F32(0).U32(kAimBone);
  }
  chunk(13, links.data);
  return file.data;
}

// The attacks' sequences the fighters play: each the last steps of the walk settling into the
// rest pose, so the link points of the aim bone have their pose while a weapon fires.
constexpr const char* kAttackSequences[] = {
    "attack_rifle",   "attack_sniper",   "attack_gun",     "attack_ionrifle", "attack_flame",
    "attack_blaster", "attack_bazooka",  "attack_grenade", "attack_knife",    "attack_stone",
    "attack_boxing",  "attack_timebomb", "ude_radio",      "short_attack",    "long_attack"};

std::string AnimationFile() {
  Bytes file;
  file.U32(uint32_t(3 + std::size(kAttackSequences)));
  file.Text("walk").U32(0).U32(kWalkFrames - 1).U32(0).U32(2);
  file.Text("step").U32(4).U8(0);
  file.Text("step").U32(12).U8(0);
  file.Text("idle").U32(kWalkFrames).U32(kWalkFrames).U32(0).U32(0);
  // A second idle: the last steps of the walk settling into the rest pose.
  file.Text("fidget").U32(kWalkFrames - 3).U32(kWalkFrames).U32(0).U32(0);
  for (const char* attack : kAttackSequences)
    file.Text(attack).U32(kWalkFrames - 3).U32(kWalkFrames).U32(0).U32(0);
  return file.data;
}

// The main menu's monster walks on the spot: its one sequence "menu" is the walk's frames.
std::string MenuAnimationFile() {
  Bytes file;
  file.U32(1);
  file.Text("menu").U32(0).U32(kWalkFrames - 1).U32(0).U32(0);
  return file.data;
}

// Every frame's poses, then every frame's box of the skinned figure.
std::string KeyData(const FigureShape& shape, const std::vector<Mesh>& meshes) {
  Bytes file;
  file.U32(kFrames);
  std::vector<std::array<float, 6>> boxes;
  for (int32_t f = 0; f < kFrames; ++f) {
    auto poses = FramePoses(shape, f);
    for (const auto& pose : poses)
      for (float value : pose) file.F32(value);
    std::array<float, 6> box = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const Mesh& mesh : meshes)
      for (const Vertex& v : mesh.vertices) {
        Vec q = Apply(poses[size_t(v.bone)], v.p);
        const float c[3] = {q.x, q.y, q.z};
        for (int i = 0; i < 3; ++i) {
          box[size_t(i)] = std::min(box[size_t(i)], c[i]);
          box[3 + size_t(i)] = std::max(box[3 + size_t(i)], c[i]);
        }
      }
    boxes.push_back(box);
  }
  for (const auto& box : boxes)
    for (float value : box) file.F32(value);
  return file.data;
}

// A 64x64 paletted texture with every smaller level: four bands with a little shading.
std::string Texture(const FigureShape& shape) {
  // Entry 16 band + 4 shade: the band's colour, darker with the shade.
  std::string out = Paletted3dfHeader(1, 64, [&shape](int i) {
    if (i >= 64) return uint32_t(0xFF000000);
    uint32_t base = shape.bandColours[i / 16];
    int shade = 16 - (i % 16) / 2;
    uint32_t r = ((base >> 16) & 0xFF) * shade / 16, g = ((base >> 8) & 0xFF) * shade / 16,
             b = (base & 0xFF) * shade / 16;
    return 0xFF000000 | r << 16 | g << 8 | b;
  });
  for (int size = 64; size >= 1; size /= 2)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int band = y * 4 / size;
        int shade = ((x * 64 / size) / 8 + (y * 64 / size) / 8) % 2 * 3 + (x * 8 / size) % 3;
        out += char(band * 16 + shade);
      }
  return out;
}

// A model without bones or animation: one sub-mesh, wound both ways so it shows from either
// side, with its own texture when `texture` is not empty.
struct FlatVertex {
  Vec p;
  float u, v;
};
std::string StaticModel(const std::string& meshName, const std::vector<FlatVertex>& vertices,
                        const std::vector<std::array<uint16_t, 3>>& faces,
                        const std::string& texture) {
  Bytes file;
  auto chunk = [&file](uint32_t id, const std::string& body) {
    file.U32(uint32_t(8 + body.size())).U32(id);
    file.data += body;
  };
  chunk(1, Bytes().U32(0).data);
  chunk(8, Bytes().U32(1).data);
  chunk(2, "");
  chunk(3, Bytes().Text(meshName).data);
  Bytes points, triangles;
  points.U32(uint32_t(vertices.size()));
  for (const FlatVertex& v : vertices)
    points.F32(v.p.x).F32(v.p.y).F32(v.p.z).F32(v.u).F32(v.v).U16(0);
  triangles.U32(uint32_t(faces.size() * 2));
  for (const auto& t : faces) triangles.U16(t[0]).U16(t[1]).U16(t[2]);
  for (const auto& t : faces) triangles.U16(t[0]).U16(t[2]).U16(t[1]);
  chunk(4, points.data);
  chunk(6, triangles.data);
  if (!texture.empty()) chunk(9, Bytes().Text(texture).data);
  return file.data;
}

// "kwadrat": the unit square the effects and the interface draw with a texture of their own,
// in the model's x-y plane about its origin (the squares' angles lay that plane on the floor).
std::string SquareModel() {
  return StaticModel("square",
                     {{{-0.5f, -0.5f, 0}, 0, 1},
                      {{0.5f, -0.5f, 0}, 1, 1},
                      {{0.5f, 0.5f, 0}, 1, 0},
                      {{-0.5f, 0.5f, 0}, 0, 0}},
                     {{0, 1, 2}, {0, 2, 3}}, "");
}

// A flat band between radii `inner` and `outer` about the origin, made of 32 quads, in
// the plane of the axes `a` and `b` (0 x, 1 y, 2 z). `planar`: the texture lies flat over the
// disc of radius `outer` (u, v from the position); else u runs round and v across the band.
std::string Annulus(const std::string& meshName, float inner, float outer, int axisA, int axisB,
                    bool planar, const std::string& texture) {
  constexpr int kSegments = 32;
  std::vector<FlatVertex> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 2.0f * kPiF * float(i) / kSegments;
    for (int side = 0; side < 2; ++side) {
      const float r = side == 0 ? inner : outer;
      float c[3] = {0, 0, 0};
      c[axisA] = r * std::cos(a);
      c[axisB] = r * std::sin(a);
      const float u = planar ? 0.5f + c[axisA] / (2 * outer) : float(i) / kSegments;
      const float v = planar ? 0.5f + c[axisB] / (2 * outer) : float(side);
      vertices.push_back({{c[0], c[1], c[2]}, u, v});
    }
    if (i == kSegments) break;
    const auto k = uint16_t(2 * i);
    faces.push_back({k, uint16_t(k + 1), uint16_t(k + 3)});
    faces.push_back({k, uint16_t(k + 3), uint16_t(k + 2)});
  }
  return StaticModel(meshName, vertices, faces, texture);
}

// "ring": an upright band (x-y plane, y up) facing its flight, which runs along the model's z
// axis; 40 figure units across the outside, drawn additively with its texture "ring.3df".
std::string RingModel() {
  return Annulus("ring", 15.0f * kModelUnits, 20.0f * kModelUnits, 0, 1, false, "ring.3df");
}

// "wave": the shock wave, a band lying on the floor (x-z plane) 120 units across, its texture
// (the effect's ring frames) laid flat over it so the frames' ring falls on the band.
std::string WaveModel() {
  return Annulus("wave", 24.0f * kModelUnits, 60.0f * kModelUnits, 0, 2, true, "");
}

// "disturb": the rings a placed distractor sends out, a disc in the model's y-z plane (its
// placement lays the model's x upright) 40 units across, the texture "disturb.3df" (a ring)
// laid flat over it.
std::string DisturbModel() {
  return Annulus("disturb", 4.0f * kModelUnits, 20.0f * kModelUnits, 1, 2, true, "disturb.3df");
}

// "beam": the satellite's column of light, two crossed quads standing on the origin along the
// model's z (its placement stretches z), 40 units wide and 100 tall, the texture "beam.3df"
// brightest along the middle.
std::string BeamModel() {
  std::vector<FlatVertex> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
  for (int across = 0; across < 2; ++across) {
    const auto k = uint16_t(vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      const float u = corner == 1 || corner == 2 ? 1.0f : 0.0f, v = corner >= 2 ? 1.0f : 0.0f;
      const float side = (40.0f * u - 20.0f) * kModelUnits;
      vertices.push_back(
          {{across == 0 ? side : 0.0f, across == 0 ? 0.0f : side, 100.0f * kModelUnits * v}, u, v});
    }
    faces.push_back({k, uint16_t(k + 1), uint16_t(k + 2)});
    faces.push_back({k, uint16_t(k + 2), uint16_t(k + 3)});
  }
  return StaticModel("beam", vertices, faces, "beam.3df");
}

// "nowy": the transformation's halo, an egg round a figure's height (y up from the feet, 120
// units tall, 80 across), its texture "nowy.3df" brightest about the middle.
std::string HaloModel() {
  constexpr int kRings = 8, kSegments = 16;
  std::vector<FlatVertex> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float t = float(ring) / kRings, radius = 40.0f * kModelUnits * std::sin(kPiF * t);
    for (int i = 0; i <= kSegments; ++i) {
      const float a = 2.0f * kPiF * float(i) / kSegments;
      vertices.push_back({{radius * std::cos(a), 120.0f * kModelUnits * t, radius * std::sin(a)},
                          float(i) / kSegments,
                          t});
      if (ring == kRings || i == kSegments) continue;
      const auto k = uint16_t(ring * (kSegments + 1) + i), up = uint16_t(k + kSegments + 1);
      faces.push_back({k, uint16_t(k + 1), uint16_t(up + 1)});
      faces.push_back({k, uint16_t(up + 1), up});
    }
  }
  return StaticModel("halo", vertices, faces, "nowy.3df");
}

// A box about the origin, half sizes hx, hy, hz, each face textured whole.
std::string BoxModel(const std::string& meshName, float hx, float hy, float hz,
                     const std::string& texture) {
  std::vector<FlatVertex> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
  const float h[3] = {hx, hy, hz};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = -1; side <= 1; side += 2) {
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      const auto k = uint16_t(vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float ua = corner == 1 || corner == 2 ? 1.0f : 0.0f, vb = corner >= 2 ? 1.0f : 0.0f;
        float c[3];
        c[axis] = float(side) * h[axis];
        c[a] = (2.0f * ua - 1.0f) * h[a];
        c[b] = (2.0f * vb - 1.0f) * h[b];
        vertices.push_back({{c[0], c[1], c[2]}, ua, vb});
      }
      faces.push_back({k, uint16_t(k + 1), uint16_t(k + 2)});
      faces.push_back({k, uint16_t(k + 2), uint16_t(k + 3)});
    }
  return StaticModel(meshName, vertices, faces, texture);
}

// The projectiles' models: boxes that fly along their x axis (placed as a projectile, the
// model's x points along the flight), each with a texture of its own colour, bright in the middle.
struct ProjectileModelSpec {
  const char* name;
  float hx, hy, hz;
  uint32_t colour;
};
const ProjectileModelSpec kProjectileModels[] = {
    {"rocket", 30, 6, 6, 0xFFB0B0B0},    {"chaingun", 16, 4, 4, 0xFFFFD060},
    {"pocisk", 8, 8, 40, 0xFF909090},  // the satellite rocket: its body is turned onto z
    {"grenade", 10, 8, 8, 0xFF407030},   {"bomb_stun", 10, 8, 8, 0xFF6080C0},
    {"molotov", 18, 6, 6, 0xFF50A050},   {"stone", 8, 9, 7, 0xFF808070},
    {"vodka", 18, 5, 5, 0xFFC0E0FF},     {"butlagas", 14, 9, 9, 0xFFC04020},
    {"napalmcan", 12, 9, 9, 0xFFB06020}, {"knife_throwing", 20, 2, 5, 0xFFE0E0E0},
    {"brain", 10, 12, 10, 0xFFE090A0},   {"kula", 6, 6, 6, 0xFF60A0FF},
};

// A 32x32 paletted texture of one colour, each texel's brightness 0..1 from `shade` at its
// centre's (u, v), with every smaller level.
std::string ShadedTexture(uint32_t colour, const std::function<float(float, float)>& shade) {
  std::string out = Paletted3dfHeader(1, 32, [colour](int i) {
    auto part = [&](int shift) { return ((colour >> shift) & 0xFF) * uint32_t(i) / 255 << shift; };
    return 0xFF000000u | part(16) | part(8) | part(0);
  });
  for (int size = 32; size >= 1; size /= 2)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float b = shade((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
        out += char(std::clamp(int(255.0f * b), 0, 255));
      }
  return out;
}

// Brightest across the middle of v, dark at both edges.
float Band(float, float v) { return 1.0f - std::fabs(2.0f * v - 1.0f); }

// The figure under another name, with that name's animation.
bool WriteFigure(const std::filesystem::path& root, FigureShape shape, const char* name,
                 const std::string& animation) {
  shape.name = name;
  std::vector<Mesh> meshes = Figure(shape);
  const std::string base = name;
  return Write(root / (base + ".msh"), ModelFile(shape, meshes)) &&
         Write(root / (base + ".ani"), animation) &&
         Write(root / (base + ".bfr"), KeyData(shape, meshes)) &&
         Write(root / "textures" / (base + ".3df"), Texture(shape));
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root;
  if (!OutputFolderArgument(argc, argv, &root)) return 2;
  root /= "gfx_3d";
  bool effects =
      Write(root / "kwadrat.msh", SquareModel()) && Write(root / "ring.msh", RingModel()) &&
      Write(root / "wave.msh", WaveModel()) && Write(root / "nowy.msh", HaloModel()) &&
      Write(root / "disturb.msh", DisturbModel()) && Write(root / "beam.msh", BeamModel()) &&
      Write(root / "textures" / "beam.3df",
            ShadedTexture(0xFFA0D0FF,
                          [](float u, float v) { return Band(0, u) * (1.0f - 0.6f * v); })) &&
      Write(root / "textures" / "ring.3df", ShadedTexture(0xFF90C0FF, Band)) &&
      Write(root / "textures" / "nowy.3df",
            ShadedTexture(0xFFA0A0FF, [](float, float v) { return 0.3f + 0.7f * Band(0, v); }));
  for (const ProjectileModelSpec& m : kProjectileModels) {
    const std::string texture = std::string(m.name) + ".3df";
    effects = effects &&
              Write(root / (std::string(m.name) + ".msh"),
                    BoxModel(m.name, m.hx * kModelUnits, m.hy * kModelUnits, m.hz * kModelUnits,
                             texture)) &&
              Write(root / "textures" / texture, ShadedTexture(m.colour, [](float u, float v) {
                      return 0.45f + 0.55f * Band(0, u) * Band(0, v);
                    }));
  }
  if (!effects) {
    fprintf(stderr, "samplemodel: cannot write into %s\n", argv[1]);
    return 1;
  }
  bool written = WriteFigure(root, kFigures[1], "menu", MenuAnimationFile());
  for (const FigureShape& shape : kFigures) {
    written =
        written && WriteFigure(root, Enlarged(shape, kModelUnits), shape.name, AnimationFile());
    if (!written) {
      fprintf(stderr, "samplemodel: cannot write into %s\n", argv[1]);
      return 1;
    }
  }
  return 0;
}
