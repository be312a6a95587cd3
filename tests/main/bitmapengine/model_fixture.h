// Fixtures of the model tests: a common data file of generated models, animations and
// textures, a recording sound seam, and the standard test model "hero" (two bones, one
// sub-mesh, an animation of 20 numbered frames).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mat3.h"
#include "main/bitmapengine/model_template.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/model_writer.h"
#include "tests/support/temp_dir.h"

struct StartedSound {
  std::string name;
  Vec3 position;
  float volume;
};

class ModelTest : public InTempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "common.dat" of these entries (names as the loader asks: "gfx_3d\\hero.msh") and
  // opens it as the common data file.
  void UseData(std::vector<DataFileFixtureEntry> entries);
  // The hero's entries, with the model file given.
  std::vector<DataFileFixtureEntry> HeroEntries(const std::string& modelBytes) const;

  // Two bones at (0,0,0) and (0,0,1); one sub-mesh "body" of four vertices, two of them at the
  // same place with other texture coordinates, two triangles, all influences 50 % on bone 1;
  // texture "skin.3df"; animation "hero.ani"; one link "hand" on bone 1.
  static ModelFile HeroModel();
  // "idle" 10..12, "walk" 0..5 with three events at frame 5 and one at 2, "one" 7..7.
  static std::vector<AnimationFileSequence> HeroSequences();

  static std::vector<StartedSound> sounds;
  static float fraction;
};
