// Effect resources built in code, for tests: animated textures of n frames (0 allowed) as
// description files with their frame textures, and the one-triangle model under an effect's
// model name, as data-file entries (lower-case names, as the file layer looks them up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/data_file_writer.h"

// The base name of frame i of an effect texture: "<name><i>.3df" in lower case, a name of its
// own for the software texture table.
std::string EffectFrameName(const std::string& name, int32_t frame);
// "gfx_3d\effects\<name>\<name>.dsc" listing `frames` textures in `mode` ("[add]", "[alpha]",
// or empty); with `pictures` each frame is a 16 x 16 texture of a radial gradient in a colour
// of its own (seeded by the frame number), else only listed.
std::vector<DataFileFixtureEntry> EffectTextureEntries(const std::string& name, int32_t frames,
                                                       const std::string& mode = "[add]",
                                                       bool pictures = false);
// "gfx_3d\<name>.msh": the one-triangle model without an animation.
DataFileFixtureEntry EffectModelEntry(const std::string& name);
// "gfx_3d\textures\<name>": one 16 x 16 gradient texture.
DataFileFixtureEntry EffectSquareTextureEntry(const std::string& name, uint32_t seed);
