/*
 * Builds the model entry first, then one entry per effect name, using that name for both folder
 * and file.
 */
#include "tests/support/attack_effects.h"

#include "tests/support/model_writer.h"

std::vector<DataFileFixtureEntry> AttackEffectEntries() {
  ModelFile flash = OneTriangleModel("");
  flash.animation.reset();
  std::vector<DataFileFixtureEntry> entries = {{"gfx_3d\\chaingun.msh", ModelFileBytes(flash)}};
  for (const char* name : {"chaingun", "nitro", "sparks", "gas", "gas3"})
    entries.push_back({std::string("gfx_3d\\effects\\") + name + "\\" + name + ".dsc", "[add]\n"});
  return entries;
}
