// Model rendering: the sub-mesh range, culling, the shadow passes' choice of sub-meshes, the
// flat colour's packing and the blob shadow's quad.
#include "main/bitmapengine/model_render.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/light_icons.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_brightness.h"
#include "main/bitmapengine/model_lighting.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "renderapi/pipeline.h"
#include "renderapi/projected_shadows.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/scene_lights.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"
#include "tests/main/bitmapengine/model_fixture.h"

namespace {

// A sub-mesh of n triangles in a fan around the origin, 10 units wide, y 0..10.
ModelFileSubMesh Fan(const std::string& name, int32_t triangles) {
  ModelFileSubMesh mesh;
  mesh.name = name;
  mesh.vertices.push_back({0, 10, 0, 0.5f, 0.5f});
  for (int32_t i = 0; i <= triangles; ++i) {
    float a = float(i) / float(triangles) * 3.0f;
    mesh.vertices.push_back({5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a), 0, 0});
  }
  for (int32_t i = 0; i < triangles; ++i)
    mesh.triangles.push_back({0, uint16_t(i + 1), uint16_t(i + 2)});
  return mesh;
}

std::vector<const MeshTemplate*> drawn;

class ModelRenderTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    InitPipeline(16);
    // The parallel camera of the shadow tests: pixels, z toward the viewer.
    SetViewportFrustum({0, 0, 1}, -320, 320, -240, 240, 0, -1000);
    SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
    drawn.clear();
    MeshFlushHook = [] { drawn.push_back(CurrentSubMesh); };
  }
  void TearDown() override {
    MeshFlushHook = nullptr;
    ShutdownPipeline();
    ModelTest::TearDown();
  }
  ModelTemplate* Load(const std::string& name, const std::vector<int32_t>& faces) {
    ModelFile file;
    for (size_t i = 0; i < faces.size(); ++i)
      file.subMeshes.push_back(Fan("part" + std::to_string(i), faces[i]));
    std::string entry = "gfx_3d\\" + name + ".msh";
    for (char& c : entry) c = char(tolower(c));  // data files hold lower-case names
    UseData({{entry, ModelFileBytes(file)}});
    return ModelManager().Acquire(("gfx_3d\\" + name + ".msh").c_str());
  }
  static void Place(const Vec3& at) { SetModelTransform(IdentityMat3, at, 0); }
  // One triangle facing the camera, both windings, so one of them is drawn.
  ModelTemplate* LoadCard() {
    ModelFile file;
    ModelFileSubMesh card;
    card.name = "card";
    card.vertices = {{-5, -5, 0, 0, 0}, {5, -5, 0, 1, 0}, {0, 5, 0, 0.5f, 1}};
    card.triangles = {{0, 1, 2}, {0, 2, 1}};
    file.subMeshes = {card};
    UseData({{"gfx_3d\\card.msh", ModelFileBytes(file)}});
    return ModelManager().Acquire("gfx_3d\\card.msh");
  }
};

}  // namespace

// Sub-meshes first to last, held to those the model has; a model off screen is still tried
// with box index -1 (its sub-meshes are culled), and culled as a whole with a box index.
TEST_F(ModelRenderTest, SubMeshRangeAndCulling) {
  ModelTemplate* model = Load("four", {1, 2, 3, 4});
  Place({0, 0, -500});
  EXPECT_EQ(model->Render(nullptr, -1, 1, 2, 10), 1);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], &model->subMeshes[2]);
  EXPECT_EQ(drawn[1], &model->subMeshes[3]);
  drawn.clear();
  EXPECT_EQ(model->Render(nullptr, -1, 1, -3, 0), 1);
  EXPECT_EQ(drawn.size(), 1u);
  drawn.clear();
  Place({5000, 0, -500});
  EXPECT_EQ(model->Render(nullptr, -1, 1, 0, 3), 1);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(model->Render(nullptr, 0, 1, 0, 3), 0);
  EXPECT_EQ(TransformStackDepth(), 1);
}

// Billboards queued before a model are drawn before it; the model keeps its owner's placement.
TEST_F(ModelRenderTest, QueuedBillboardsAreDrawnFirstAndThePlacementKept) {
  ModelTemplate* model = Load("one", {3});
  LoadGLFunctions(kGLLoadReset);
  AllocBatchVertexBuffer();
  AnimatedTexture fire;
  fire.frameCount = 1;
  fire.DrawFrame(0, 0, 0, 0, 1, 1, 1, 1, 1);
  ASSERT_EQ(QueuedQuadCount(), 1);
  Mat3 turned = {{0, -1, 0, 1, 0, 0, 0, 0, 1}};
  SetModelTransform(turned, {40, 0, -500}, 0);
  EXPECT_EQ(model->Render(nullptr, -1, 1, 0, 0), 1);
  EXPECT_EQ(QueuedQuadCount(), 0);
  EXPECT_EQ(drawn.size(), 1u);
  const Mat3* m;
  const Vec3* t;
  GetModelTransform(&m, &t);
  EXPECT_EQ(memcmp(m, &turned, sizeof turned), 0);
  EXPECT_FLOAT_EQ(t->x, 40.0f);
  FreeBatchVertexBuffer();
}

// The record pass records and draws nothing: every sub-mesh of "rura" or "fang" in any case,
// else only the sub-mesh with the most faces (the first of equals); nothing while shadows are
// suppressed, which still counts as drawn.
TEST_F(ModelRenderTest, RecordPassChoosesTheSubMeshesThatCast) {
  struct Case {
    const char* name;
    std::vector<int32_t> faces;
    int32_t suppressed;
    std::vector<int32_t> recorded;
  };
  const Case cases[] = {{"RURA", {10, 50, 50}, 0, {0, 1, 2}},
                        {"Fang", {3, 4}, 0, {0, 1}},
                        {"crate", {10, 50, 50}, 0, {1}},
                        {"crate", {10, 50, 50}, 1, {}}};
  int owner = 0;
  for (const Case& c : cases) {
    ModelTemplate* model = Load(c.name, c.faces);
    ResetShadowBuffer(ShadowBuffer);
    Place({0, 0, -500});
    ShadowBuffer.lightPosition = {0, 200, -500};  // above the model, in view space
    ShadowRecordPass = 1;
    ModelShadowsSuppressed = c.suppressed;
    CurrentDrawnObject = &owner;
    EXPECT_EQ(model->Render(nullptr, -1, 0, 0, 10), 1) << c.name;
    ShadowRecordPass = 0;
    ModelShadowsSuppressed = 0;
    EXPECT_TRUE(drawn.empty()) << c.name;
    ASSERT_EQ(ShadowBuffer.count, int32_t(c.recorded.size())) << c.name;
    for (size_t i = 0; i < c.recorded.size(); ++i) {
      EXPECT_EQ(ShadowBuffer.records[i].faces, model->subMeshes[c.recorded[i]].faces) << c.name;
      EXPECT_EQ(ShadowBuffer.records[i].owner, &owner);
      EXPECT_EQ(ShadowBuffer.records[i].model, model);
    }
    ModelManager().Release(model);
  }
}

// Flat drawing stores the packed ModelFlatColor in every drawn position: red at full alpha is
// 255, 0, 0, 255 from the top byte down under GL and 255, 255, 0, 0 in software.
TEST_F(ModelRenderTest, FlatColourIsPackedForTheRenderer) {
  ModelTemplate* model = LoadCard();
  LoadGLFunctions(kGLLoadReset);  // GL calls do nothing here
  AllocBatchVertexBuffer();
  Place({0, 0, -500});
  ModelFlatColor[0] = 1, ModelFlatColor[1] = 0, ModelFlatColor[2] = 0, ModelFlatColor[3] = 1;
  for (int32_t software : {0, 1}) {
    SetSoftwareRenderer(software);
    model->Render(nullptr, -1, 1, 0, 0);
    const MeshTemplate& mesh = model->subMeshes[0];
    uint32_t word = mesh.positions[0].diffuse;
    uint32_t expected = software ? 0xFFFF0000u : 0xFF0000FFu;
    EXPECT_EQ(word, expected) << "software " << software;
    EXPECT_EQ(mesh.positions[2].diffuse, expected);
  }
  FreeBatchVertexBuffer();
}

// The model brightness (a glinting item) scales the colour of flat and lit drawing, held to
// 255, and leaves the alpha alone. The card has no normals, so a lit vertex is the ambient.
TEST_F(ModelRenderTest, TheBrightnessFactorScalesFlatAndLitColoursButNotTheAlpha) {
  ModelTemplate* model = LoadCard();
  LoadGLFunctions(kGLLoadReset);
  AllocBatchVertexBuffer();
  Place({0, 0, -500});
  ModelFlatColor[0] = 0.4f, ModelFlatColor[1] = 0.2f, ModelFlatColor[2] = 0.8f;
  ModelFlatColor[3] = 0.6f;
  for (int32_t k = 0; k < 3; ++k) ModelLighting.ambient[k] = ModelFlatColor[k];
  struct Case {
    float brightness;
    uint8_t red, green, blue;
  } cases[] = {{1.0f, 102, 51, 204}, {0.5f, 51, 25, 102}, {2.0f, 204, 102, 255}, {0.0f, 0, 0, 0}};
  for (const Case& c : cases) {
    for (int32_t flat : {1, 0}) {
      ModelBrightnessFactor = c.brightness;
      model->Render(nullptr, -1, flat, 0, 0);
      const uint32_t word = model->subMeshes[0].positions[0].diffuse;
      EXPECT_EQ(word, PackVertexColour(c.red, c.green, c.blue, 153))
          << c.brightness << (flat != 0 ? " flat" : " lit");
    }
  }
  ModelBrightnessFactor = 1.0f;
  FreeBatchVertexBuffer();
}

// The blob: a quad of length 2a along the light's horizontal direction and width a b across
// it, placed by the displacement, in the intensity's grey; billboards queued before it are
// drawn first, not dropped.
TEST_F(ModelRenderTest, BlobShadowQuadFollowsTheLightAndTheTunables) {
  ModelLighting.worldLightDirection = {0.0f, 1.0f, 0.7f};
  FakeShadowDisplacement = 0.5f;
  FakeShadowIntensity = 0.25f;
  Vec3 corners[4];
  BlobShadowQuad({10, 20, 3}, 4, 0.5f, corners);
  const Vec3 expected[4] = {{11, 16, 3}, {11, 24, 3}, {9, 24, 3}, {9, 16, 3}};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(corners[k].x, expected[k].x) << k;
    EXPECT_FLOAT_EQ(corners[k].y, expected[k].y) << k;
    EXPECT_FLOAT_EQ(corners[k].z, expected[k].z) << k;
  }
  ModelLighting.worldLightDirection = {0.0f, 0.0f, 1.0f};  // straight down: still finite
  BlobShadowQuad({0, 0, 0}, 1, 1, corners);
  EXPECT_FLOAT_EQ(corners[2].x, 1.0f);
  AnimatedTexture fire;
  fire.frameCount = 1;
  fire.DrawFrame(0, 0, 0, 0, 1, 1, 1, 1, 1);
  ASSERT_EQ(QueuedQuadCount(), 1);
  DrawBlobShadow(10, 20, 3, 4, 0.5f);
  EXPECT_EQ(QueuedQuadCount(), 0);
  EXPECT_EQ(BlobShadowTexture, -1) << "no shadow.3df in these data";
}

// The icons of the dynamic lights: the model "light" flat in each light's colour, over the
// scene, only with display_dynamic_omnis set; the render state comes back as it was. Without
// the model no icon is drawn and the game goes on.
OmniLight lamp;

class LightIconTest : public ModelRenderTest {
 protected:
  void SetUp() override {
    ModelRenderTest::SetUp();
    lamp = {};
    lamp.radius = 50.0f;
    lamp.colour[0] = 1.0f, lamp.colour[1] = 0.5f, lamp.colour[2] = 0.0f;
    SetDynamicLightSource({[] { return 1; }, [](int32_t) { return &lamp; }});
    SceneCamera.offset = {0, 0, -500};
  }
  void TearDown() override {
    SetDynamicLightSource({nullptr, nullptr});
    ModelRenderTest::TearDown();
  }
};

TEST_F(LightIconTest, OnlyWithTheTunableAndWithoutTheModelNothingIsDrawn) {
  const RenderStateCache before = RenderStates;
  DrawLightIcons();
  EXPECT_EQ(UnselectedOmniScale, 0.0f);
  DisplayDynamicOmnis = 1;
  DrawLightIcons();  // no model "light" in these data
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(UnselectedOmniScale, 1.0f);
  EXPECT_EQ(LightIconModel(), nullptr);
  EXPECT_EQ(RenderStates.depthTest, before.depthTest);
  EXPECT_EQ(RenderStates.textureMode, before.textureMode);
  EXPECT_EQ(RenderStates.wireframe, before.wireframe);
  EXPECT_EQ(RenderStates.depthTestStack.count, before.depthTestStack.count);
  EXPECT_EQ(RenderStates.textureModeStack.count, before.textureModeStack.count);
}

TEST_F(LightIconTest, EachDynamicLightIsTheIconInItsColour) {
  ModelFile file;
  file.subMeshes = {Fan("rays", 4)};
  UseData({{"gfx_3d\\light.msh", ModelFileBytes(file)}});
  const RenderStateCache before = RenderStates;
  DisplayDynamicOmnis = 1;
  DrawLightIcons();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(ModelFlatColor[1], 0.5f);
  EXPECT_EQ(ModelFlatColor[3], 1.0f);
  EXPECT_EQ(RenderStates.depthTestStack.count, before.depthTestStack.count);
  EXPECT_EQ(RenderStates.textureModeStack.count, before.textureModeStack.count);
  EXPECT_EQ(RenderStates.depthTest, before.depthTest);
  EXPECT_EQ(RenderStates.textureMode, before.textureMode);
}
