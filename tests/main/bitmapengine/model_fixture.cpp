/*
 * Gives each model test a clean start and a small generated world to load from. SetUp clears the
 * error text and recorded sounds and installs services that point at the static members; a test
 * then builds entries, passes them to UseData and acquires models by path. TearDown frees the
 * lists before the data file closes.
 */
#include "tests/main/bitmapengine/model_fixture.h"

#include "core/rdzen/log.h"
#include "main/bitmapengine/model_services.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/tdf_writer.h"

std::vector<StartedSound> ModelTest::sounds;
float ModelTest::fraction = 0.0f;

void ModelTest::SetUp() {
  InTempDirTest::SetUp();
  ClearErrorText();
  sounds.clear();
  fraction = 0.0f;
  SetSoftwareRenderer(1);
  SetScreenColourShifts();
  ModelServices services;
  services.interpolationFraction = &fraction;
  // The lambda captures nothing, so the sounds it records must be in a static member.
  services.startSound = [](const char* name, const Vec3& position, float volume) {
    sounds.push_back({name, position, volume});
    return 0;
  };
  SetModelServices(services);
}

void ModelTest::TearDown() {
  // Models go first because they hold uses of the animations.
  ModelManager().FreeAll();
  AnimationList().FreeAll();
  SetModelServices(ModelServices());
  CommonDataFile.Close();
  InTempDirTest::TearDown();
}

void ModelTest::UseData(std::vector<DataFileFixtureEntry> entries) {
  // The old file must be closed before it is overwritten, as a test may call this repeatedly.
  CommonDataFile.Close();
  WriteFixtureFile("common.dat", DataFileImage(std::move(entries)));
  ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
}

std::vector<DataFileFixtureEntry> ModelTest::HeroEntries(const std::string& modelBytes) const {
  // Tests erase entries by position, so this order matters.
  return {{"gfx_3d\\hero.msh", modelBytes},
          {"gfx_3d\\hero.ani", AnimationFileBytes(HeroSequences())},
          {"gfx_3d\\hero.bfr", KeyDataBytes(20, NumberedPoses(20, 2), NumberedBoxes(20))},
          {"gfx_3d\\textures\\skin.3df", TdfBytes(TdfPattern("p8", 1, 4))}};
}

ModelFile ModelTest::HeroModel() {
  ModelFile model;
  model.bones = std::vector<ModelFileVec>{{0, 0, 0}, {0, 0, 1}};
  ModelFileSubMesh body;
  body.name = "body";
  body.vertices = {{0, 0, 0, 0.0f, 0.0f},
                   {1, 0, 0, 1.0f, 0.0f},
                   {0, 1, 0, 0.0f, 1.0f},
                   {1, 0, 0, 0.5f, 0.5f}};  // at vertex 1's place
  body.ranges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  body.influences = {{1, 50.0f}, {1, 50.0f}, {1, 50.0f}, {1, 50.0f}};
  // Both triangles wind the same way, so their normals agree.
  body.triangles = {{0, 1, 2}, {2, 0, 3}};
  body.texture = "skin.3df";
  model.subMeshes = {body};
  model.animation = "hero.ani";
  model.links = std::vector<ModelFileLink>{{"hand", {0.5f, 0, 0}, {0, 0, 0}, 1}};
  return model;
}

std::vector<AnimationFileSequence> ModelTest::HeroSequences() {
  return {{"idle", 10, 12, 0, {}},
          {"walk", 0, 5, 0, {{"step1", 5}, {"step2", 5}, {"early", 2}, {"step3", 5}}},
          {"one", 7, 7, 0, {}}};
}
