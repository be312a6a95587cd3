// Models: loading generated model files through the model list (sub-meshes, welds, texture
// coordinates, the face cut, planes and normals, links, textures, the animation binding and
// its bone count), and damaged files, each of which fails with a message and leaves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/texture_manager.h"
#include "tests/main/bitmapengine/model_fixture.h"
#include "tests/support/capture.h"

namespace {

using ModelFileTest = ModelTest;

// The list's node holds the use count, not the template, so an animation that has no node reads as
// 0, just like a listed one that nobody uses.
int32_t UseCount(const AnimationTemplate* animation) {
  const ResourceNode<AnimationTemplate>* node = AnimationList().NodeOf(animation);
  return node != nullptr ? node->useCount : 0;
}

// A model of one sub-mesh with these vertices and triangles and nothing else.
ModelFile PlainModel(std::vector<ModelFileVertex> vertices, std::vector<ModelFileTriangle> faces) {
  ModelFile model;
  ModelFileSubMesh mesh;
  mesh.name = "plain";
  mesh.vertices = std::move(vertices);
  mesh.triangles = std::move(faces);
  // The list takes a copy of the mesh, so a test that wants other data has to change
  // model.subMeshes[0] after the call.
  model.subMeshes = {mesh};
  return model;
}

}  // namespace

TEST_F(ModelFileTest, TheHeroLoadsWithItsSubMeshLinksTextureAndAnimation) {
  UseData(HeroEntries(ModelFileBytes(HeroModel())));
  ModelTemplate* hero = ModelManager().Acquire("gfx_3d\\hero.msh");
  ASSERT_NE(hero, nullptr) << KernelErrorText;
  EXPECT_STREQ(hero->name, "hero");
  EXPECT_EQ(hero->boneCount, 2);
  // The bone table keeps the file's order: entry 1 is the hero's second bone at (0, 0, 1).
  EXPECT_FLOAT_EQ(hero->BoneTable[1].z, 1.0f);
  ASSERT_EQ(hero->subMeshCount, 1);
  const MeshTemplate& body = hero->subMeshes[0];
  EXPECT_STREQ(body.name, "body");
  EXPECT_EQ(body.loaded, 1);
  EXPECT_EQ(body.vertexCount, 4);
  EXPECT_EQ(body.faceCount, 2);
  EXPECT_EQ(body.normalCount, 4);
  EXPECT_EQ(body.textureSlot, 0);
  // The model file says only "skin.3df"; the texture is listed under the folder path that the
  // loader puts in front of it.
  EXPECT_EQ(TxtMan::Find("gfx_3d\\textures\\skin.3df")->useCount, 1);
  // Each vertex has one influence of 50 in the file, which gives a restWeight of 0.5. The
  // renderIndex stays i even for vertex 3, although it shares the position of vertex 1.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(body.influenceRanges[size_t(i)].restWeight, 0.5f);
    EXPECT_EQ(body.vertices[i].renderIndex, i);
    EXPECT_EQ(body.positions[i].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(body.positions[i].specular, 0u);
  }
  // Both arrays must start on a 32-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(body.positions) % 32, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(body.faces) % 32, 0u);
  // Faces hold pointers into the sub-mesh's own vertex array, not indices. The second triangle is
  // {2, 0, 3}, so its last corner points at vertex 3.
  EXPECT_EQ(body.faces[1].vertices[2], &body.vertices[3]);
  // A box is three minima followed by three maxima. The hero's body is flat in z, so box[5], the
  // largest z, is 0 as well.
  for (float v : {body.box[0], body.box[1], body.box[2], body.box[5]}) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(body.box[3], 1.0f);
  EXPECT_EQ(body.box[4], 1.0f);

  ASSERT_NE(hero->animation, nullptr);
  // The count belongs to the one model that holds the animation, not to the instances that may
  // play it.
  EXPECT_EQ(UseCount(hero->animation), 1);
  EXPECT_STREQ(AnimationList().head->name, "gfx_3d\\hero.ani");
  EXPECT_EQ(hero->animation->boneCount, 2);
  EXPECT_EQ(hero->animation->frameCount, 20);
  // The boxes follow the last frame's poses: box 3 runs from -4 to 4.
  EXPECT_EQ(hero->boxTable, reinterpret_cast<const float*>(hero->animation->keyData + 40));
  // The table starts after 40 poses, 20 frames of 2 bones. Box n runs from -(n + 1) to n + 1, so
  // box 3 begins at -4, frame 99 is held at box 19 with the maximum 20, and frame -5 at box 0 with
  // the maximum 1.
  EXPECT_FLOAT_EQ(hero->GetBox(3)[0], -4.0f);
  EXPECT_FLOAT_EQ(hero->GetBox(99)[3], 20.0f);  // clamped to the last frame
  EXPECT_FLOAT_EQ(hero->GetBox(-5)[3], 1.0f);

  // Link names are compared with their case, unlike model paths, and -1 stands for a name that is
  // not there.
  EXPECT_EQ(hero->FindLink("hand"), 0);
  EXPECT_EQ(hero->FindLink("Hand"), -1);
  EXPECT_EQ(hero->FindLink("foot"), -1);
  ASSERT_NE(hero->GetLink(0), nullptr);
  EXPECT_EQ(hero->GetLink(0)->bone, 1);
  EXPECT_FLOAT_EQ(hero->GetLink(0)->offset.x, 0.5f);
  // The hero has one link, so index 1 is the first past the end; indices outside the list give a
  // null pointer instead of a neighbouring record.
  EXPECT_EQ(hero->GetLink(1), nullptr);
  EXPECT_EQ(hero->GetLink(-1), nullptr);

  // Releasing the last user takes the animation off its list, while the texture's node stays
  // listed with a count of 0. That is why Find can still be dereferenced below.
  ModelManager().Release(hero);
  EXPECT_EQ(AnimationList().Count(), 0);  // the model released its animation
  EXPECT_EQ(TxtMan::Find("gfx_3d\\textures\\skin.3df")->useCount, 0);
}

TEST_F(ModelFileTest, VerticesAtOnePlaceShareOnePositionAndKeepTheirOwnCoordinates) {
  UseData(HeroEntries(ModelFileBytes(HeroModel())));
  const MeshTemplate& body = ModelManager().Acquire("gfx_3d\\hero.msh")->subMeshes[0];
  const MeshVertex& second = body.vertices[1];
  const MeshVertex& fourth = body.vertices[3];
  // Vertices 1 and 3 both lie at (1, 0, 0). Welding points the later one at the earlier one's
  // position and leaves its texture coordinates and renderIndex alone, so a seam in the texture
  // survives.
  EXPECT_EQ(fourth.position, second.position);
  EXPECT_EQ(fourth.position, &body.positions[1]);
  EXPECT_EQ(fourth.positionIndex, 1);
  EXPECT_EQ(fourth.renderIndex, 3);
  EXPECT_FLOAT_EQ(fourth.u, 0.5f);
  EXPECT_FLOAT_EQ(fourth.v2, 0.5f);
  EXPECT_FLOAT_EQ(second.u, 1.0f);
  // Welding does not close the gaps: a vertex at a new place keeps its own index as its position
  // index.
  EXPECT_EQ(body.vertices[2].positionIndex, 2);
  // Face 0 is (0,0,0), (1,0,0), (0,1,0): N = normalise((A - B) x (C - B)) = (0, 0, -1), and the
  // stored normals point the other way, outwards.
  EXPECT_FLOAT_EQ(body.faces[0].c, -1.0f);
  // The plane passes through the origin, so its distance term is 0.
  EXPECT_FLOAT_EQ(body.faces[0].d, 0.0f);
  // Position 1 is used by both faces, by face 0 through vertex 1 and by face 1 through vertex 3.
  // Both planes are (0, 0, -1), so the shared normal is (0, 0, 1) after normalising.
  EXPECT_FLOAT_EQ(body.normals[1].z, 1.0f);
  EXPECT_FLOAT_EQ(body.normals[3].z, 0.0f);  // position 3 is used by no vertex
}

TEST_F(ModelFileTest, TextureCoordinatesAreClampedAndAnEmptyTextureLeavesTheMeshUntextured) {
  ModelFile model =
      PlainModel({{0, 0, 0, -0.5f, 1.5f}, {1, 0, 0, 0.25f, NAN}, {0, 1, 0, 2, -3}}, {{0, 1, 2}});
  model.subMeshes[0].texture = "";
  UseData({{"gfx_3d\\plain.msh", ModelFileBytes(model)}});
  const MeshTemplate& mesh = ModelManager().Acquire("gfx_3d\\plain.msh")->subMeshes[0];
  // Coordinates are held inside 0..1: -0.5 becomes 0, 1.5 and 2 become 1, -3 becomes 0, and NaN
  // also becomes 0. Only 0.25 passes unchanged, so the values can be compared exactly.
  const float expected[3][2] = {{0, 1}, {0.25f, 0}, {1, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mesh.vertices[i].u, expected[i][0]) << i;
    EXPECT_EQ(mesh.vertices[i].v, expected[i][1]) << i;
  }
  // Slot -1 marks a sub-mesh that holds no texture.
  EXPECT_EQ(mesh.textureSlot, -1);
}

TEST_F(ModelFileTest, OnlyASubMeshCountOfZeroLoadsAnEmptyModelWithAPointBox) {
  ModelFile model;
  // Without bones, sub-meshes or an animation, what is left to see is the defaults the loader
  // fills in.
  model.bones.reset();
  UseData({{"gfx_3d\\deep\\empty_one.msh", ModelFileBytes(model)}});
  ModelTemplate* empty = ModelManager().Acquire("gfx_3d\\deep\\empty_one.msh");
  // The name is the last part of the path without its folders and extension, however deep the file
  // lies.
  EXPECT_STREQ(empty->name, "empty_one");
  EXPECT_EQ(empty->subMeshCount, 0);
  EXPECT_EQ(empty->animation, nullptr);
  EXPECT_EQ(empty->boxTable, nullptr);
  // With no box table GetBox falls back to the model's own box, which must be zeros and not an
  // inverted or unset box when there are no vertices to measure.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(empty->GetBox(0)[i], 0.0f);
  EXPECT_FLOAT_EQ(empty->scale, 1.0f);
}

TEST_F(ModelFileTest, AModelWithoutAnimationHasTheUnionOfItsSubMeshBoxes) {
  ModelFile model = PlainModel({{-1, 2, 3, 0, 0}, {4, 0, 0, 0, 0}, {0, -5, 1, 0, 0}}, {{0, 1, 2}});
  ModelFileSubMesh second = model.subMeshes[0];
  // The first sub-mesh spans (-1, -5, 0) to (4, 2, 3) and this one (0, 0, -7) to (2, 1, 9). Each
  // contributes some limits to the union, (-1, -5, -7) to (4, 2, 9), so leaving either out would
  // show.
  second.vertices = {{0, 0, -7, 0, 0}, {1, 1, 1, 0, 0}, {2, 0, 9, 0, 0}};
  model.subMeshes.push_back(second);
  model.position = ModelFileVec{1, 2, 3};
  model.scale = 2.0f;
  model.angles = ModelFileVec{0.1f, 0.2f, 0.3f};
  UseData({{"gfx_3d\\plain.msh", ModelFileBytes(model)}});
  ModelTemplate* plain = ModelManager().Acquire("gfx_3d\\plain.msh");
  const float expected[6] = {-1, -5, -7, 4, 2, 9};
  // The frame alternates between 0 and 1 because a model without a box table must give the same
  // box for every frame. The scale of 2 and the position do not enter into it.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(plain->GetBox(i % 2)[i], expected[i]) << i;
  EXPECT_FLOAT_EQ(plain->position.y, 2.0f);
  EXPECT_FLOAT_EQ(plain->scale, 2.0f);
  EXPECT_FLOAT_EQ(plain->angles.z, 0.3f);
}

TEST_F(ModelFileTest, AFaceThatUsesAVertexTwiceEndsTheFaceList) {
  UseData({{"gfx_3d\\plain.msh",
            ModelFileBytes(
                PlainModel({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
                           {{0, 1, 2}, {1, 3, 2}, {2, 2, 3}, {0, 1, 3}}))}});
  const MeshTemplate& mesh = ModelManager().Acquire("gfx_3d\\plain.msh")->subMeshes[0];
  // The third triangle {2, 2, 3} repeats a vertex and stops the list there. The fourth is sound
  // but comes after it, so it is dropped too and 2 faces remain.
  EXPECT_EQ(mesh.faceCount, 2);
}

TEST_F(ModelFileTest, FacesOnOneLineGetANeutralPlaneAndAddNothingToTheNormals) {
  // Face 0 is a line, face 1 three welded copies of one point (distinct vertices), face 2 real.
  UseData({{"gfx_3d\\plain.msh", ModelFileBytes(PlainModel({{0, 0, 0, 0, 0},
                                                            {1, 0, 0, 0, 0},
                                                            {2, 0, 0, 0, 0},
                                                            {0, 0, 0, 1, 0},
                                                            {0, 0, 0, 0, 1},
                                                            {0, 1, 0, 0, 0}},
                                                           {{0, 1, 2}, {0, 3, 4}, {0, 1, 5}}))}});
  const MeshTemplate& mesh = ModelManager().Acquire("gfx_3d\\plain.msh")->subMeshes[0];
  // The test for a repeated vertex looks at the indices, not the places. Face 1 uses vertices 0, 3
  // and 4, which are welded to one position but differ as vertices, so it does not end the list.
  ASSERT_EQ(mesh.faceCount, 3);
  for (int f = 0; f < 2; ++f) {
    const MeshFace& face = mesh.faces[f];
    for (float value : {face.a, face.b, face.c, face.d}) EXPECT_EQ(value, 0.0f);
  }
  // Face 2 has the same corners as the hero's first face, so a proper plane still follows the two
  // neutral ones.
  EXPECT_FLOAT_EQ(mesh.faces[2].c, -1.0f);
  EXPECT_FLOAT_EQ(mesh.normals[0].z, 1.0f);  // from face 2 alone
  EXPECT_EQ(mesh.normals[2].x, 0.0f);        // only on the line: no normal at all
  EXPECT_EQ(mesh.normals[2].z, 0.0f);
  // Normalising a sum of zero length would divide by zero; the positions that no real face touches
  // must stay at zero instead of turning into NaN.
  for (int i = 0; i < mesh.normalCount; ++i) EXPECT_TRUE(std::isfinite(mesh.normals[i].x));
}

TEST_F(ModelFileTest, ModelsNamingOneAnimationShareItAndUnknownChunksAreSkipped) {
  // The loader's log lines checked below need DebugMode. It is global, so it goes back to 0 at the
  // end for the tests that follow.
  DebugMode = 1;
  ModelFile twin = HeroModel();
  // The list is present but empty, which must load as no links at all: a count of 0 and a null
  // pointer.
  twin.links = std::vector<ModelFileLink>{};
  std::vector<ModelFileChunk> chunks = ModelFileChunks(twin);
  // The unknown chunk stands second, so the chunks after it load only if the loader skips exactly
  // its size.
  chunks.insert(chunks.begin() + 1, ModelFileChunk{77, "xyz"});
  std::vector<DataFileFixtureEntry> entries = HeroEntries(ModelFileBytes(HeroModel()));
  entries.push_back({"gfx_3d\\twin.msh", JoinModelChunks(chunks)});
  UseData(entries);
  ModelTemplate* hero = ModelManager().Acquire("gfx_3d\\hero.msh");
  ModelTemplate* other = ModelManager().Acquire("GFX_3D\\Twin.MSH");
  // Paths are matched without regard to case, so another spelling returns the model already loaded
  // and not a second copy.
  EXPECT_EQ(ModelManager().Acquire("gfx_3d\\HERO.msh"), hero);
  EXPECT_EQ(other->animation, hero->animation);
  // Two different models share one node; the use count goes up once for each of them.
  EXPECT_EQ(UseCount(hero->animation), 2);
  EXPECT_STREQ(AnimationList().head->name, "gfx_3d\\hero.ani");
  EXPECT_EQ(other->linkCount, 0);
  EXPECT_EQ(other->links, nullptr);
  std::string log = ReadWholeFile("game.log");
  EXPECT_NE(log.find("Loading model: gfx_3d\\hero.msh\n"), std::string::npos) << log;
  EXPECT_NE(log.find("linkCnt = 1\n"), std::string::npos) << log;
  // The log keeps the path as the caller spelled it, and the two lines are adjacent because the
  // first chunk logs nothing.
  EXPECT_NE(log.find("Loading model: GFX_3D\\Twin.MSH\nUndefined chunk: 77\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("linkCnt = 0"), std::string::npos) << log;
  DebugMode = 0;
}

TEST_F(ModelFileTest, AModelOfAnotherBoneCountIsRefusedTheSharedAnimation) {
  ModelFile three = HeroModel();
  // The third bone goes only into the model; the key data in the file is still made for two.
  three.bones->push_back({0, 0, 2});
  std::vector<DataFileFixtureEntry> entries = HeroEntries(ModelFileBytes(HeroModel()));
  entries.push_back({"gfx_3d\\three.msh", ModelFileBytes(three)});
  UseData(entries);
  ModelTemplate* hero = ModelManager().Acquire("gfx_3d\\hero.msh");
  // The animation is already listed for two bones, so sharing it would let the three-bone model
  // read the poses with the wrong stride.
  EXPECT_THROW(ModelManager().Acquire("gfx_3d\\three.msh"), Exception);
  EXPECT_NE(strstr(KernelErrorText, "Model three has 3 bones; its animation was loaded for 2"),
            nullptr)
      << KernelErrorText;
  EXPECT_EQ(ModelManager().Count(), 1);
  // The refused model must give back whatever it took: the count is 1 again, for the hero alone.
  EXPECT_EQ(UseCount(hero->animation), 1);

  // Loaded first, the three-bone model cannot read the two-bone key data at all.
  ModelManager().FreeAll();
  // The checks search the text from the start, so the first failure's message has to go before the
  // second is provoked.
  ClearErrorText();
  EXPECT_THROW(ModelManager().Acquire("gfx_3d\\three.msh"), Exception);
  EXPECT_NE(strstr(KernelErrorText, "Animation file not found\n"), nullptr) << KernelErrorText;
  EXPECT_EQ(AnimationList().Count(), 0);
  // The texture was loaded before the animation failed, so its node exists but has no users left.
  EXPECT_EQ(TxtMan::Find("gfx_3d\\textures\\skin.3df")->useCount, 0);
}

TEST_F(ModelFileTest, MissingEntriesFailWithTheirMessages) {
  std::vector<DataFileFixtureEntry> noKeys = HeroEntries(ModelFileBytes(HeroModel()));
  // Entry 2 is the hero's key data, "hero.bfr". The position follows the order in HeroEntries, so
  // a new entry there must go at the end.
  noKeys.erase(noKeys.begin() + 2);
  std::vector<DataFileFixtureEntry> noAnimation = noKeys;
  // This starts from noKeys, so both the animation file and its key data are gone. The next two
  // error texts tell the cases apart: one cannot find the ".ani", the other finds it and fails on
  // the keys.
  noAnimation.erase(noAnimation.begin() + 1);
  struct Case {
    std::vector<DataFileFixtureEntry> entries;
    const char* path;
    const char* error;
  } cases[] = {
      {HeroEntries(ModelFileBytes(HeroModel())), "gfx_3d\\nobody.msh",
       "Unable to load model: gfx_3d\\nobody.msh\n"},
      {noAnimation, "gfx_3d\\hero.msh",
       "Unable to load animation: gfx_3d\\hero.ani\nAnimation file not found\n\n"},
      {noKeys, "gfx_3d\\hero.msh",
       "Error while loading animation file: gfx_3d\\hero.ani\nAnimation file not found\n\n"},
  };
  for (const Case& c : cases) {
    UseData(c.entries);
    ClearErrorText();
    EXPECT_THROW(ModelManager().Acquire(c.path), Exception) << c.path;
    // The whole text is compared, so a failing load must add exactly these lines and nothing
    // before them.
    EXPECT_STREQ(KernelErrorText, c.error);
    EXPECT_EQ(ModelManager().Count(), 0);
    EXPECT_EQ(AnimationList().Count(), 0);
  }
}

// Every cut of the model file inside a chunk is the read past the end of the loader's memory
// stream (unnamed, code 21); counts that do not fit their chunks fail with a message naming the
// model. Nothing stays listed and no texture stays held.
TEST_F(ModelFileTest, CutFilesAndWrongCountsFailCleanly) {
  std::vector<ModelFileChunk> chunks = ModelFileChunks(HeroModel());
  std::string whole = JoinModelChunks(chunks);
  std::vector<DataFileFixtureEntry> entries = HeroEntries(whole);
  std::vector<std::string> damaged;
  size_t start = 0;
  for (const ModelFileChunk& chunk : chunks) {
    // A chunk is 8 header bytes and its body. With a body of 12 bytes the cuts fall after 1 to 19
    // of its 20 bytes; a cut on the boundary is left out, as it leaves only whole chunks and no
    // read past the end.
    size_t end = start + 8 + chunk.body.size();
    for (size_t cut = start + 1; cut < end; ++cut) damaged.push_back(whole.substr(0, cut));
    start = end;
  }
  // Files below this index are cuts and must fail in the stream; those from here on have wrong
  // counts and must fail with a message that names the model.
  const size_t cuts = damaged.size();
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i].body.size() < 4 || chunks[i].id == 10 || chunks[i].id == 9 || chunks[i].id == 3 ||
        chunks[i].id >= 11)
      continue;
    // 0x7FFFFFFF is the largest signed count, 0xFFFFFFFF reads as -1 if taken as signed, and
    // 0x10000 is the first value that no longer fits 16 bits.
    for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u}) {
      std::vector<ModelFileChunk> wrong = chunks;
      memcpy(&wrong[i].body[0], &count, 4);
      damaged.push_back(JoinModelChunks(wrong));
    }
    uint32_t more;
    memcpy(&more, chunks[i].body.data(), 4);
    // One record more than the chunk holds is the smallest overrun, which a check against a coarse
    // limit would miss.
    ++more;
    std::vector<ModelFileChunk> wrong = chunks;
    memcpy(&wrong[i].body[0], &more, 4);
    // Chunk 8 announces how many sub-meshes follow. Only more beginnings than announced are an
    // error, so raising the hero's count from 1 to 2 does not belong among the files that must
    // fail.
    if (chunks[i].id != 8) damaged.push_back(JoinModelChunks(wrong));  // a ninth sub-mesh loads
  }
  for (size_t i = 0; i < damaged.size(); ++i) {
    char name[64];
    snprintf(name, sizeof name, "gfx_3d\\bad%04zu.msh", i);
    entries.push_back({name, damaged[i]});
  }
  UseData(entries);
  for (size_t i = 0; i < damaged.size(); ++i) {
    char name[64];
    // The name must be built just as in the loop above, since the index alone ties a failure to
    // its kind of damage.
    snprintf(name, sizeof name, "gfx_3d\\bad%04zu.msh", i);
    ClearErrorText();
    EXPECT_THROW(ModelManager().Acquire(name), Exception) << name;
    if (i < cuts) {
      EXPECT_STREQ(KernelErrorText, "stream \"\" : odczyt poza strumieniem\n") << name;
      EXPECT_EQ(KernelErrorCode, 21) << name;
    } else {
      EXPECT_NE(strstr(KernelErrorText, name), nullptr) << name << ": " << KernelErrorText;
    }
    EXPECT_EQ(ModelManager().Count(), 0) << name;
    EXPECT_EQ(AnimationList().Count(), 0) << name;
    const TextureNode* skin = TxtMan::Find("gfx_3d\\textures\\skin.3df");
    // A file cut before its texture chunk never asks for the skin, so there may be no node yet;
    // once there is one, each failed load has to return its use.
    EXPECT_TRUE(skin == nullptr || skin->useCount == 0) << name;
  }
  // After all the failures the intact hero still loads from the same data file, so no broken state
  // was left behind.
  EXPECT_NE(ModelManager().Acquire("gfx_3d\\hero.msh"), nullptr);
}

// What the chunks say that does not fit what they index or the order they need.
TEST_F(ModelFileTest, InconsistentModelsFailWithTheirReason) {
  // The change is made before the chunks are written, so sizes and counts agree with it and only
  // the meaning is wrong.
  auto with = [](auto change) {
    ModelFile model = HeroModel();
    change(model);
    return ModelFileChunks(model);
  };
  // Here the finished chunks are changed, which allows a stated size that contradicts the body.
  auto edit = [](std::vector<ModelFileChunk> chunks, uint32_t id, auto change) {
    for (ModelFileChunk& chunk : chunks)
      if (chunk.id == id) change(chunk);
    return chunks;
  };
  auto moved = [](std::vector<ModelFileChunk> chunks, uint32_t id, size_t to) {
    for (size_t i = 0; i < chunks.size(); ++i)
      if (chunks[i].id == id) {
        // The copy is taken before erase, which would leave a reference pointing at another chunk.
        ModelFileChunk chunk = chunks[i];
        chunks.erase(chunks.begin() + long(i));
        // The target is limited after the erase, so hero.size(), now one too many, means the end.
        chunks.insert(chunks.begin() + long(std::min(to, chunks.size())), chunk);
        // Without the break a chunk moved to the end would be met again by the loop.
        break;
      }
    return chunks;
  };
  std::vector<ModelFileChunk> hero = ModelFileChunks(HeroModel());
  // Stated sizes include the 8-byte header, so 12 for chunk 4 leaves room for its count and 0
  // bytes of records. The long animation path has 122 characters, which is allowed as a text; with
  // the 7 of the folder it comes to 129, beyond 127.
  struct Case {
    const char* what;
    std::vector<ModelFileChunk> chunks;
    // Only a part of the message is given; it is searched for, so the text around it may change.
    const char* error;
  } cases[] = {
      {"size below 8", edit(hero, 3, [](ModelFileChunk& c) { c.sizeOverride = 4; }),
       "has size 4 (at least 8"},
      {"size past the end", edit(hero, 13, [](ModelFileChunk& c) { c.sizeOverride = 4000; }),
       "has size 4000"},
      {"unknown chunk of size 0",
       [&] {
         auto c = hero;
         c.push_back({99, "", 0});
         return c;
       }(),
       "chunk 99 at offset"},

      {"a field past its size", edit(hero, 4, [](ModelFileChunk& c) { c.sizeOverride = 12; }),
       "chunk 4 counts 4 records of 22 bytes in 0 bytes"},
      {"triangle on a missing vertex",
       with([](ModelFile& m) { m.subMeshes[0].triangles[1].b = 4; }),
       "a triangle on vertex 4 of 4"},
      {"influence on a missing bone",
       with([](ModelFile& m) { m.subMeshes[0].influences[2].bone = 2; }), "names bone 2 of 2"},
      {"range past the influences", with([](ModelFile& m) {
         // Ranges are half open and the hero has 4 influences, so 4 is the last valid end and 5
         // the first bad one.
         m.subMeshes[0].ranges[3] = {3, 5};
       }),
       "influence range 3..5 outside its 4"},
      {"range backwards", with([](ModelFile& m) {
         m.subMeshes[0].ranges[0] = {2, 1};
       }),
       "influence range 2..1"},
      {"ranges for other vertices", with([](ModelFile& m) { m.subMeshes[0].ranges.pop_back(); }),
       "3 influence ranges for 4 vertices"},
      {"link on a missing bone", with([](ModelFile& m) { (*m.links)[0].bone = -1; }),
       "link hand names bone -1 of 2"},
      {"animation before the bones", moved(hero, 1, hero.size()),
       "the animation comes before the bone count"},
      {"bones after the animation",
       [&] {
         auto c = hero;
         // The bone chunk comes first in the hero, so this repeats it after the animation has
         // already been bound to a bone count.
         c.push_back(c[0]);
         return c;
       }(),
       "the bone count follows the animation"},
      {"sub-mesh chunk before the count", moved(hero, 8, hero.size()),
       "more sub-meshes begin than the 0 announced"},
      {"sub-mesh chunk before its start", moved(hero, 2, hero.size()), "comes before any sub-mesh"},
      {"more sub-meshes than announced",
       [&] {
         auto c = hero;
         // An empty chunk 2 begins a sub-mesh, so the file now begins two after announcing one.
         c.insert(c.begin() + 3, ModelFileChunk{2, ""});
         return c;
       }(),
       "more sub-meshes begin than the 1 announced"},
      {"too many sub-meshes",
       edit(hero, 8, [](ModelFileChunk& c) { c.body = LittleEndianBytes().U32(1025).data; }),
       "1025 sub-meshes (at most 1024)"},
      {"too many vertices", with([](ModelFile& m) {
         m.subMeshes[0].vertices.resize(1025, {0, 0, 0, 0, 0});
         // Four ranges for 1025 vertices would be a second mistake; without them the vertex limit
         // is the only rule broken.
         m.subMeshes[0].ranges.clear();
       }),
       "has 1025 vertices (at most 1024)"},
      {"a text too long",
       with([](ModelFile& m) { m.subMeshes[0].texture = std::string(128, 't'); }),
       "a text of 128 bytes in chunk 9"},
      {"a position that is not finite",
       with([](ModelFile& m) { m.subMeshes[0].vertices[2].y = INFINITY; }),
       "vertex 2 is not a finite position"},
      {"an animation path too long",
       with([](ModelFile& m) { m.animation = std::string(118, 'a') + ".ani"; }),
       "the animation path is longer than 127 characters"},
      {"a range beyond 16 bits", with([](ModelFile& m) { m.subMeshes[0].ranges[0].end = 70000; }),
       "beyond 16 bits"},
  };
  std::vector<DataFileFixtureEntry> entries = HeroEntries(JoinModelChunks(hero));
  for (size_t i = 0; i < std::size(cases); ++i)
    entries.push_back(
        {"gfx_3d\\case" + std::to_string(i) + ".msh", JoinModelChunks(cases[i].chunks)});
  UseData(entries);
  for (size_t i = 0; i < std::size(cases); ++i) {
    ClearErrorText();
    std::string path = "gfx_3d\\case" + std::to_string(i) + ".msh";
    EXPECT_THROW(ModelManager().Acquire(path.c_str()), Exception) << cases[i].what;
    EXPECT_NE(strstr(KernelErrorText, cases[i].error), nullptr)
        << cases[i].what << ": " << KernelErrorText;
    EXPECT_EQ(ModelManager().Count(), 0) << cases[i].what;
    EXPECT_EQ(AnimationList().Count(), 0) << cases[i].what;
  }
}

// A file that ends before its chunks do is the read past the end of the loader's memory
// stream: the stream's text and code, and only then the loader's own failure (a model's new
// exception adds nothing; an animation's is "Animation file not found").
TEST_F(ModelFileTest, FilesEndingInsideTheirChunksAreTheStreamsReadPastItsEnd) {
  std::vector<ModelFileChunk> hero = ModelFileChunks(HeroModel());
  auto withLast = [&](ModelFileChunk chunk) {
    std::vector<ModelFileChunk> c = hero;
    c.push_back(std::move(chunk));
    return JoinModelChunks(c);
  };
  std::string whole = JoinModelChunks(hero);
  size_t vertices = 0;  // where chunk 4 starts
  for (const ModelFileChunk& chunk : hero) {
    if (chunk.id == 4) break;
    // Adding the header and body of each chunk before chunk 4 gives its offset in the joined file.
    vertices += 8 + chunk.body.size();
  }
  std::vector<ModelFileChunk> cutLinks = hero;  // the links' chunk last, its last link cut
  for (size_t i = 0; i < cutLinks.size(); ++i)
    if (cutLinks[i].id == 13) {
      ModelFileChunk links = cutLinks[i];
      // With the links at the end of the file, cutting the tail hits the last link and no other
      // chunk.
      cutLinks.erase(cutLinks.begin() + long(i));
      cutLinks.push_back(links);
      break;
    }
  std::string linksCut = JoinModelChunks(cutLinks);
  // Two bytes are missing from the link itself, so its count is still read and logged before the
  // read fails.
  linksCut.resize(linksCut.size() - 2);
  const std::string kReadPastTheEnd = "stream \"\" : odczyt poza strumieniem\n";
  struct Case {
    const char* what;
    // The vertex cut keeps 30 bytes after the count: one whole record of 22 and 8 bytes of the
    // next. Three stray bytes after the last chunk count as a header that has begun, so they fail
    // as well.
    std::string model, animation;
    std::string error;
    const char* logged;  // the game log's last line before the error
  } cases[] = {
      {"inside the vertices",
       whole.substr(0, vertices + 8 + 4 + 30),
       {},
       kReadPastTheEnd,
       "Loading model: gfx_3d\\hero.msh\n"},
      {"inside a chunk header",
       whole.substr(0, vertices + 5),
       {},
       kReadPastTheEnd,
       "Loading model: gfx_3d\\hero.msh\n"},
      {"bytes after the last chunk", whole + "abc", {}, kReadPastTheEnd, "linkCnt = 1\n"},
      {"inside the last link", linksCut, {}, kReadPastTheEnd, "linkCnt = 1\n"},
      {"an unknown chunk past the end",
       withLast({99, "", 64}),
       {},
       kReadPastTheEnd,
       "Undefined chunk: 99\n"},
      {"the animation cut", whole, AnimationFileBytes(HeroSequences()).substr(0, 10),
       kReadPastTheEnd + "Animation file not found\n\n", "Animation file not found\n"},
  };
  DebugMode = 1;
  for (const Case& c : cases) {
    std::vector<DataFileFixtureEntry> entries = HeroEntries(c.model);
    // Only the case with a cut animation replaces the hero's own; the others keep the intact file.
    if (!c.animation.empty())
      for (DataFileFixtureEntry& entry : entries)
        if (entry.name == "gfx_3d\\hero.ani") entry.data = c.animation;
    UseData(entries);
    ClearErrorText();
    EXPECT_THROW(ModelManager().Acquire("gfx_3d\\hero.msh"), Exception) << c.what;
    EXPECT_EQ(KernelErrorText, c.error) << c.what;
    EXPECT_EQ(KernelErrorCode, 21) << c.what;
    EXPECT_EQ(ModelManager().Count(), 0) << c.what;
    EXPECT_EQ(AnimationList().Count(), 0) << c.what;
    std::string log = ReadWholeFile("game.log");
    // A log shorter than the expected line would make the difference wrap round and substr throw;
    // the minimum turns that into an ordinary mismatch.
    EXPECT_EQ(log.substr(log.size() - std::min(log.size(), strlen(c.logged))), c.logged)
        << c.what << ": " << log;
  }
  DebugMode = 0;
}

TEST_F(ModelFileTest, ClearVertexLightZeroesEveryPlane) {
  UseData(HeroEntries(ModelFileBytes(HeroModel())));
  ModelTemplate* hero = ModelManager().Acquire("gfx_3d\\hero.msh");
  // As loaded, face 0 has c = -1, so the zero below can only come from this call.
  hero->ClearVertexLight();
  const MeshFace& face = hero->subMeshes[0].faces[0];
  EXPECT_EQ(face.c, 0.0f);
  EXPECT_EQ(face.d, 0.0f);
}
