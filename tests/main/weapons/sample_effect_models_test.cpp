// The effects' models in the sample data as the build makes them (tools/samplemodel): each loads
// by the name its effect asks for, lies in the plane its placement assumes (the square in its x-y
// plane, which the squares' angles lay on the floor; the ring upright in x-y, facing its flight
// along z; the wave on the floor in x-z) and has its own texture where it is drawn with it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_template.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/weapons/effect_resources.h"
#include "tests/main/weapons/weapon_fixture.h"

namespace {

class SampleEffectModels : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    const std::filesystem::path data =
        std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-data";
    if (!std::filesystem::exists(data / ".built")) GTEST_SKIP() << "build the sample data first";
    CommonDataFile.Close();
    ASSERT_EQ(CommonDataFile.Open((data / "dat" / "common" / "other.dat").c_str(), "", 0), 1);
  }
  void TearDown() override {
    CommonDataFile.Close();
    WeaponTest::TearDown();
  }
};

TEST_F(SampleEffectModels, EachLoadsInItsPlaneWithItsTexture) {
  struct Case {
    const char* name;
    int flatAxis;     // 0 x, 1 y, 2 z: the axis the model has no extent along; -1 none
    float reach;      // half its width along the first axis in its plane
    bool ownTexture;  // drawn with its own texture
  };
  const Case cases[] = {
      {"kwadrat", 2, 0.5f, false},
      {"ring", 2, 120.0f, true},
      {"wave", 1, 360.0f, false},
      {"nowy", -1, 240.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelTemplate* model = AcquireEffectModel(c.name);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->subMeshCount, 1);
    EXPECT_EQ(model->animation, nullptr);
    const float* box = model->GetBox(0);
    for (int axis = 0; axis < 3; ++axis) {
      const float extent = box[3 + axis] - box[axis];
      if (axis == c.flatAxis)
        EXPECT_FLOAT_EQ(extent, 0.0f) << "axis " << axis;
      else
        EXPECT_GT(extent, 0.0f) << "axis " << axis;
    }
    EXPECT_NEAR(box[3], c.reach, c.reach * 0.01f);
    EXPECT_NEAR(box[0], -c.reach, c.reach * 0.01f);
    EXPECT_EQ(model->subMeshes[0].textureSlot >= 0, c.ownTexture);
    ModelManager().Release(model);
  }
  // The halo stands on the feet, a figure's height tall.
  ModelTemplate* halo = AcquireEffectModel("nowy");
  ASSERT_NE(halo, nullptr);
  EXPECT_NEAR(halo->GetBox(0)[1], 0.0f, 0.01f);
  EXPECT_NEAR(halo->GetBox(0)[4], 720.0f, 0.01f);
  ModelManager().Release(halo);
}

// The projectiles' boxes: each loads with its own texture; the long ones lie along x, the axis
// that points along the flight.
TEST_F(SampleEffectModels, EachProjectileModelLoadsWithItsTexture) {
  for (const char* name :
       {"rocket", "chaingun", "pocisk", "grenade", "bomb_stun", "molotov", "stone", "vodka",
        "butlagas", "napalmcan", "knife_throwing", "brain", "kula"}) {
    SCOPED_TRACE(name);
    ModelTemplate* model = AcquireEffectModel(name);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->subMeshCount, 1);
    EXPECT_GE(model->subMeshes[0].textureSlot, 0);
    ModelManager().Release(model);
  }
  // Their effect textures, by the names the projectiles ask for.
  const std::pair<const char*, int32_t> textures[] = {
      {"Trail1", 8},   {"Rocket", 4}, {"Rocket1", 1}, {"flame", 4},   {"kula", 3},
      {"trucizna", 4}, {"arrows", 1}, {"smoke1", 6},  {"molotov", 6}, {"poswiata", 1}};
  for (const auto& [name, frames] : textures) {
    AnimatedTexture* texture = AcquireEffectTexture(name);
    ASSERT_NE(texture, nullptr) << name;
    EXPECT_EQ(texture->frameCount, frames) << name;
    EXPECT_GE(texture->frames[0], 0) << name;
    AnimatedTextureList().Release(texture);
  }
  ModelTemplate* rocket = AcquireEffectModel("rocket");
  ASSERT_NE(rocket, nullptr);
  const float* box = rocket->GetBox(0);
  EXPECT_GT(box[3] - box[0], 4.0f * (box[4] - box[1]));
  ModelManager().Release(rocket);
}

// The satellite's column stands on the origin along z, crossed in x and y; the distractor's
// rings lie in the y-z plane (their placement lays x upright). Each has its own texture.
TEST_F(SampleEffectModels, TheBeamColumnAndTheRingsLoadInTheirPlanes) {
  struct Case {
    const char* name;
    float lo[3], hi[3];
  };
  const Case cases[] = {{"beam", {-120, -120, 0}, {120, 120, 600}},
                        {"disturb", {0, -120, -120}, {0, 120, 120}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelTemplate* model = AcquireEffectModel(c.name);
    ASSERT_NE(model, nullptr);
    const float* box = model->GetBox(0);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(box[axis], c.lo[axis], 0.5f) << "axis " << axis;
      EXPECT_NEAR(box[3 + axis], c.hi[axis], 0.5f) << "axis " << axis;
    }
    EXPECT_GE(model->subMeshes[0].textureSlot, 0);
    ModelManager().Release(model);
  }
}

// The fighters' weapon points: each on the aim bone, whose pose in every frame of the attacks
// takes the bone's x axis onto the figure's forward +z, so the beams leave the way it faces; at
// rest "two_hands" lies before the chest, turned to the right, the arcs' points before the whole
// figure and "t2" further along the flame's way than "t1"; the monster holds a fireball between
// "kula1" and "kula2".
TEST_F(SampleEffectModels, TheFiguresCarryTheWeaponPointsOnAForwardAxis) {
  for (const char* figure : {"walker", "brute"}) {
    SCOPED_TRACE(figure);
    ModelTemplate* model = AcquireEffectModel(figure);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->animation, nullptr);
    ASSERT_EQ(model->boneCount, 6);
    auto restPoint = [&](const char* name) {
      const int32_t index = model->FindLink(name);
      EXPECT_GE(index, 0) << name;
      if (index < 0) return Vec3{};
      const ModelLink* link = model->GetLink(index);
      EXPECT_EQ(link->bone, 5) << name;
      const float* b = model->animation->FramePoses(16)[5].b;
      const Vec3& pivot = model->BoneTable[5];
      const Vec3 rest = {link->offset.x + pivot.x, link->offset.y + pivot.y,
                         link->offset.z + pivot.z};
      return Vec3{b[0] * rest.x + b[3] * rest.y + b[6] * rest.z + b[9],
                  b[1] * rest.x + b[4] * rest.y + b[7] * rest.z + b[10],
                  b[2] * rest.x + b[5] * rest.y + b[8] * rest.z + b[11]};
    };
    for (const char* name : {"oko1", "oko2"}) restPoint(name);
    // The arcs run before the figure, which would hide them otherwise.
    const float front = model->GetBox(0)[5];
    for (const char* name : {"current1", "current2", "current3", "current4"})
      EXPECT_GT(restPoint(name).z, front) << name;
    if (figure == std::string("brute")) {
      EXPECT_GT(restPoint("kula2").x - restPoint("kula1").x, 30.0f);  // between its hands
    }
    const Vec3 hands = restPoint("two_hands"), t1 = restPoint("t1"), t2 = restPoint("t2");
    // Turned 0.8 radians to the figure's right (its -x) about its upright axis: the flame
    // thrower's jet leaves "two_hands" turned back by 0.8, straight ahead.
    EXPECT_GT(std::hypot(hands.x, hands.z), 10.0f);
    EXPECT_NEAR(std::atan2(-hands.x, hands.z), 0.8f, 0.01f);
    EXPECT_GT(t2.z, t1.z + 10.0f);
    const int32_t attack = model->animation->FindSequenceIndex("attack_ionrifle");
    ASSERT_GE(attack, 0);
    const AnimationSequence& sequence = model->animation->sequences[attack];
    for (int32_t frame = sequence.firstFrame; frame <= sequence.lastFrame; ++frame) {
      const float* b = model->animation->FramePoses(frame)[5].b;
      EXPECT_NEAR(b[0], 0.0f, 1e-5f);
      EXPECT_NEAR(b[1], 0.0f, 1e-5f);
      EXPECT_NEAR(b[2], 1.0f, 1e-5f);
    }
    ModelManager().Release(model);
  }
}

}  // namespace
