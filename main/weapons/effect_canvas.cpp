/*
 * Carries out the effects' drawing calls on the real renderer, behind an interface that can be
 * swapped. An effect opens a state block, places a frame, draws in it and closes the block, which
 * brings back the render state it found. The placement is shared renderer state, so the draw and
 * camera queries refer to whatever was placed last. Canvas() picks the installed canvas, or the
 * game's own when none is installed.
 */
#include "main/weapons/effect_canvas.h"

#include <algorithm>
#include <cstddef>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/weapons/effect_drawing.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/render_state.h"
#include "renderapi/screen_rects.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"

namespace {

// The most quads one call draws: a beam segment's two.
constexpr int32_t kMostQuads = 2;
constexpr int32_t kQuadCorners = 4;
// Passed to Render as the upper limit for sub-meshes, meant to lie above what a model has.
constexpr int32_t kAllSubMeshes = 100000;

class RenderCanvas final : public EffectCanvas {
 public:
  // Three states are pushed and EndEffect pops the same three, so the calls must be paired. Depth
  // writing goes off while the depth test stays on: effects are hidden by what stands in front of
  // them but do not hide what is drawn later.
  void BeginEffect(int32_t blendMode) override {
    PushBlendMode();
    PushDepthWrite();
    SetDepthWrite(0);
    PushDepthTest();
    SetDepthTest(1);
    // The mode was pushed above even when it is kept, so the pop in EndEffect stays balanced.
    if (blendMode != kKeepBlendMode) SetBlendMode(blendMode);
  }
  void BeginOverlay(int32_t blendMode) override {
    // Pushes nothing beyond BeginEffect, so EndEffect closes an overlay too. Turning the depth
    // test off draws it over whatever is already there.
    BeginEffect(blendMode);
    SetDepthTest(0);
  }
  void EndEffect() override {
    PopDepthTest();
    PopDepthWrite();
    PopBlendMode();
  }
  // Leaves the depth states alone and pushes only the blend mode; it must be closed with EndBody,
  // since EndEffect would pop two states that were not pushed.
  void BeginBody(int32_t blendMode) override {
    PushBlendMode();
    SetBlendMode(blendMode);
  }
  void EndBody() override { PopBlendMode(); }
  void BindFrame(int32_t slot) override { BindTexture(slot); }
  void PlaceScaled(const Vec3& point, float scale) override {
    PlaceModelScaled(point, 0.0f, scale);
  }
  void PlaceTilted(const Vec3& point, const Mat3& rotation, float scale) override {
    PlaceModelTilted(point, rotation, scale);
  }
  void PlaceTurned(const Vec3& point, float heading, float scale) override {
    PlaceModel(point, heading, scale);
  }
  void PlaceEuler(const Vec3& point, const Vec3& angles, float scale) override {
    PlaceModelEuler(point, angles, scale);
  }
  void DrawQuads(const EffectCorner* corners, int32_t count, uint32_t colour) override;
  Vec3 PlacedOriginInCamera() override { return PlacedPointInCamera(ZeroVec3); }
  Vec3 PlacedPointInCamera(const Vec3& local) override {
    const Mat3* model = nullptr;
    const Vec3* at = nullptr;
    GetModelTransform(&model, &at);
    const Mat3* view = nullptr;
    const Vec3* shift = nullptr;
    GetViewMatrix(&view, &shift);
    // The inner step takes the point from the placed frame to the world, the outer one from the
    // world to the camera; each rotates first and then shifts.
    return Apply(*view, Apply(*model, local) + *at) + *shift;
  }
  Vec3 CameraInPlacedFrame() override {
    const Mat3* camera = nullptr;
    const Vec3* eye = nullptr;
    GetCameraMatrix(&camera, &eye);
    const Mat3* inverse = nullptr;
    const Vec3* shift = nullptr;
    GetInverseModelTransform(&inverse, &shift);
    // The opposite direction: the camera's world position is taken back through the inverse of the
    // current placement.
    return Apply(*inverse, *eye) + *shift;
  }
  void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, float depth) override {
    DrawTexturedRect(x, y, w, h, colour, 0.0f, 0.0f, 1.0f, 1.0f, depth);
  }
  void DrawFrame(AnimatedTexture& texture, const EffectSprite& s) override {
    texture.DrawFrame(s.at.x, s.at.y, s.at.z, s.frame, s.size, s.alpha, s.colour.x, s.colour.y,
                      s.colour.z);
  }
  void FlushFrames() override { DrawQuadBatch(); }
  void RenderModel(ModelTemplate& model, const float tint[4]) override {
    // ModelFlatColor is global and is not put back afterwards, so the tint stays until something
    // else sets it. The caller must supply four floats.
    std::copy(tint, tint + 4, ModelFlatColor);
    RenderEffectModel(model, 1);
  }
  void RenderModelTextured(ModelTemplate& model, int32_t slot, const float tint[4]) override {
    std::copy(tint, tint + 4, ModelFlatColor);
    RenderModelWithTexture(model, slot, 1);
  }
  // Lit drawing takes only the alpha of the model colour.
  int32_t RenderModelLit(ModelTemplate& model, float alpha, AnimationPlayer* player) override {
    ModelFlatColor[3] = alpha;
    return model.Render(player, -1, 0, 0, kAllSubMeshes) != 0 ? 1 : 0;
  }
  void DrawText(const char* text, uint32_t colour, float x, float y, float scale) override {
    if (GameFont3D != nullptr) GameFont3D->DrawText(text, colour, 0, x, y, scale);
  }
};

void RenderCanvas::DrawQuads(const EffectCorner* corners, int32_t count, uint32_t colour) {
  // The local arrays hold two quads, so a larger count is cut to 2 and a negative one draws
  // nothing.
  count = std::clamp(count, 0, kMostQuads);
  MeshPosition positions[kMostQuads * kQuadCorners];
  MeshVertex vertices[kMostQuads * kQuadCorners];
  MeshFace faces[kMostQuads * 2];
  for (int32_t i = 0; i < count * kQuadCorners; ++i) {
    const EffectCorner& c = corners[i];
    positions[i] = {c.at.x, c.at.y, c.at.z, colour, 0};
    // The vertices point into the positions array, so both must stay in place until the faces are
    // drawn.
    vertices[i] = {&positions[i], nullptr, i, i, c.u, c.v, c.u, c.v};
  }
  // A zero plane is never culled: the quads show from either side.
  for (size_t q = 0; q < size_t(count); ++q) {
    MeshVertex* v = &vertices[q * kQuadCorners];
    // The quad is split along the diagonal from corner 0 to corner 2, so the corners must come in
    // order around the edge. The second quad uses vertices 4, 5, 6 and 4, 6, 7.
    faces[q * 2] = {0.0f, 0.0f, 0.0f, 0.0f, {&v[0], &v[1], &v[2]}, 0};
    faces[q * 2 + 1] = {0.0f, 0.0f, 0.0f, 0.0f, {&v[0], &v[2], &v[3]}, 0};
  }
  DrawMeshFacesClipped(faces, count * 2, nullptr);
  // Drawn at once, while the caller's blend and depth states still apply.
  FlushTriangles();
}

// constinit has both set up at compile time, so Canvas() works even from another file's static
// initialiser.
constinit RenderCanvas gameCanvas;
constinit EffectCanvas* installed = nullptr;

// A reset of the game layer drops the installed canvas, so a replacement does not outlast it.
const StateReset canvasReset(ResetLayer::kGame, [] { installed = nullptr; });

}  // namespace

EffectCanvas& Canvas() { return installed != nullptr ? *installed : gameCanvas; }

// Only the pointer is kept, so the canvas must outlive its use; null brings the game's own back.
void SetEffectCanvas(EffectCanvas* canvas) { installed = canvas; }
