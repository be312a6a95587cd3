// The flash resources of the attack sequences, for tests: the "chaingun" flash model and the
// five effect textures (each an additive list of no frames), as data-file entries.
#pragma once

#include <vector>

#include "tests/support/data_file_writer.h"

// "gfx_3d\chaingun.msh" (the one-triangle model without an animation) and
// "gfx_3d\effects\<name>\<name>.dsc" (entry names are lower case, as the
// file layer looks them up) for chaingun, nitro, sparks, gas and gas3.
std::vector<DataFileFixtureEntry> AttackEffectEntries();
