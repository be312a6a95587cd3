// Model lighting: the light selection by spheres, the per-vertex arithmetic and the packing.
#include "main/bitmapengine/model_lighting.h"

#include <gtest/gtest.h>

#include <cmath>

#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "renderapi/pipeline.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/vertex_colour.h"

namespace {

class ModelLightingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPipeline(16);
    SetModelTransform(IdentityMat3, ZeroVec3, 0);
    // No directional term unless a test asks for one: the light along z, normals in x and y.
    ModelLighting.worldLightDirection = {0.0f, 0.0f, 1.0f};
  }
  void TearDown() override { ShutdownPipeline(); }
  static OmniLight& AddSceneLight(const Vec3& at, float radius, float r, float g, float b) {
    OmniLight& light = SceneLights.lights[SceneLights.count++];
    light = {};
    light.worldPosition = at;
    light.radius = radius;
    light.colour[0] = r, light.colour[1] = g, light.colour[2] = b;
    return light;
  }
  static void Light() { SetupModelLighting({-1, -1, -1}, {1, 1, 1}); }
};

}  // namespace

TEST_F(ModelLightingTest, AmbientAloneAndOnePointLightsFalloff) {
  Light();
  VertexLight lit = LightVertex({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(lit.diffuse[0], 0.3f);
  EXPECT_EQ(lit.diffuse[2], 0.3f);
  // 2 units along the normal, radius 4: falloff 1/16, f = 0.75, cosine 1.
  AddSceneLight({2, 0, 0}, 4.0f, 0.2f, 0.4f, 0.0f);
  Light();
  ASSERT_EQ(ActiveLights.count, 1);
  EXPECT_FLOAT_EQ(SceneLights.lights[0].falloff, 1.0f / 16.0f);
  lit = LightVertex({0, 0, 0}, {1, 0, 0});
  EXPECT_FLOAT_EQ(lit.diffuse[0], 0.3f + 0.75f * 0.2f);
  EXPECT_FLOAT_EQ(lit.diffuse[1], 0.3f + 0.75f * 0.4f);
  lit = LightVertex({0, 0, 0}, {-1, 0, 0});  // facing away
  EXPECT_FLOAT_EQ(lit.diffuse[0], 0.3f);
}

// A light whose sphere does not reach the model's lights nothing, even a vertex in its radius;
// the selection walks the location's lights first, then the dynamic ones; falloff follows the
// model's scale.
TEST_F(ModelLightingTest, LightsAreChosenBySpheresInListOrder) {
  // The box's sphere has the radius 2 sqrt(3) under the doubled placement: 10 - 5 is beyond it.
  AddSceneLight({10, 0, 0}, 5.0f, 1, 1, 1);
  OmniLight& near = AddSceneLight({3, 0, 0}, 2.0f, 1, 1, 1);
  static OmniLight dynamic[2];
  dynamic[0] = {};
  dynamic[0].worldPosition = {0, 3, 0};
  dynamic[0].radius = 5.0f;
  SetDynamicLightSource({[] { return 1; }, [](int32_t i) { return &dynamic[i]; }});
  Mat3 doubled = {{2, 0, 0, 0, 2, 0, 0, 0, 2}};
  SetModelTransform(doubled, {0, 0, 0}, 0);
  Light();
  SetDynamicLightSource({nullptr, nullptr});
  ASSERT_EQ(ActiveLights.count, 2);
  EXPECT_EQ(ActiveLights.lights[0], &near);
  EXPECT_EQ(ActiveLights.lights[1], &dynamic[0]);
  EXPECT_NEAR(ModelLighting.sphereRadius, 2.0f * std::sqrt(3.0f), 1e-5f);
  // World to model halves lengths: the falloff is 1 / (0.5 x 2)^2.
  EXPECT_NEAR(near.falloff, 1.0f, 1e-5f);
  EXPECT_NEAR(near.localPosition.x, 1.5f, 1e-6f);
  // A vertex outside the box, within the far light's radius and facing it: still unlit by it.
  VertexLight lit = LightVertex({4, 0, 0}, {1, 0, 0});
  EXPECT_FLOAT_EQ(lit.diffuse[0], 0.3f);
}

// Channels are held inside 0..1: above 1 gives 255, a negative colour from a lights file gives
// 0 and never spills into the other channels.
TEST_F(ModelLightingTest, ChannelsAreHeldInsideTheByte) {
  ModelLighting.ambient[0] = 3.0f;
  ModelLighting.ambient[1] = -2.0f;
  ModelLighting.ambient[2] = 0.5f;
  Light();
  VertexLight lit = LightVertex({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(lit.diffuse[0], 1.0f);
  EXPECT_EQ(lit.diffuse[1], 0.0f);
  MeshTemplate mesh;
  MeshPosition position = {0, 0, 0, 0, 0};
  Vec3 normal = {1, 0, 0};
  mesh.positions = &position;
  mesh.normals = &normal;
  mesh.normalCount = 1;
  CurrentSubMesh = &mesh;
  SetSoftwareRenderer(1);
  LitVertexColour(&position);
  EXPECT_EQ(position.diffuse, PackSoftwareColour(255, 0, 127, 255));
  SetSoftwareRenderer(0);
  ModelFlatColor[3] = 0.5f;
  LitVertexColour(&position);
  EXPECT_EQ(position.diffuse, PackGLColour(255, 0, 127, 127));
  CurrentSubMesh = nullptr;
  mesh.positions = nullptr;
  mesh.normals = nullptr;
}

// Both lights reach the vertex: the diffuse sums them, the specular word is the second's alone;
// the specular factor is 1 at cosine 1 and 0.5 / 64.5 at cosine 0.5.
TEST_F(ModelLightingTest, TheLastReachingLightDecidesTheSpecular) {
  OmniLight& first = AddSceneLight({0, 0, 1}, 10.0f, 1, 0, 0);
  OmniLight& second = AddSceneLight({std::sqrt(3.0f), 0, 1}, 10.0f, 0, 1, 0);
  first.specular = second.specular = 1.0f;
  Light();
  ASSERT_EQ(ActiveLights.count, 2);
  VertexLight lit = LightVertex({0, 0, 0}, {0, 0, 1});
  EXPECT_FLOAT_EQ(lit.specular[0], 0.0f);
  EXPECT_NEAR(lit.specular[1], 0.5f / 64.5f, 1e-7f);  // the second at cosine 1/2
  EXPECT_GT(lit.diffuse[0], 0.3f);
  EXPECT_GT(lit.diffuse[1], 0.3f);
  SceneLights.count = 1;
  Light();
  lit = LightVertex({0, 0, 0}, {0, 0, 1});
  EXPECT_FLOAT_EQ(lit.specular[0], 1.0f);
}

// White at full alpha packs alike on both back ends; the directional term uses the light's
// direction in model space, normalised.
TEST_F(ModelLightingTest, DirectionalTermAndWhitePacking) {
  ModelLighting.worldLightDirection = {0.0f, 0.0f, 5.0f};
  ModelLighting.ambient[0] = ModelLighting.ambient[1] = ModelLighting.ambient[2] = 0.5f;
  Light();
  EXPECT_FLOAT_EQ(ModelLighting.lightDirection.z, 1.0f);
  VertexLight lit = LightVertex({0, 0, 0}, {0, 0, 1});
  EXPECT_FLOAT_EQ(lit.diffuse[0], 1.0f);
  EXPECT_EQ(PackSoftwareColour(255, 255, 255, 255), PackGLColour(255, 255, 255, 255));
  Mat3 zero = {{0, 0, 0, 0, 0, 0, 0, 0, 0}};
  SetModelTransform(zero, ZeroVec3, 0);  // a degenerate placement gives no NaN
  Light();
  lit = LightVertex({0, 0, 0}, {0, 0, 1});
  EXPECT_FALSE(std::isnan(lit.diffuse[0]));
}
