/*
 * Builds in memory the archive entries a 3D menu needs, pairing each entry name with bytes from
 * the model, texture, font or sprite writers. GreyTexture turns a function of x and y into a
 * paletted texture, and RawSprite repeats one flat picture. MenuSoftwareTextures derives its lines
 * from MenuSceneEntries, so a texture added there reaches the software table too. Nothing is
 * written to disk: the caller puts the entries into a data file.
 */
#include "tests/support/menu_scene.h"

#include <cmath>
#include <functional>
#include <string>

#include "tests/support/gui_files.h"
#include "tests/support/model_writer.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/tdf_writer.h"

namespace {

// A square texture of grey levels (paletted), texel by texel.
std::string GreyTexture(int side, const std::function<int(int, int)>& level) {
  TdfTexture grey;
  grey.format = "p8";
  grey.lodSmall = grey.lodLarge = side;
  grey.palette.resize(256);
  // Entry i is an opaque grey of level i (0x80 gives 0xFF808080), so a texel's index is also its
  // brightness.
  for (int i = 0; i < 256; ++i) grey.palette[size_t(i)] = 0xFF000000u | uint32_t(i) * 0x010101u;
  // Row by row, so texel (x, y) lands at y * side + x. The mask wraps a level past 255: 256
  // becomes 0.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) grey.texels.push_back(uint16_t(level(x, y) & 0xFF));
  return TdfBytes(grey);
}

// Brightness falls linearly from the centre of a 32 by 32 texture: (15, 15) gives 243, the corner
// (0, 0) lies beyond radius 16 and gives 0. Another side needs other constants.
int Spot(int x, int y) {
  const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.0f;
  return d >= 1.0f ? 0 : int(255.0f * (1.0f - d));
}

std::string RawSprite(int w, int h, uint16_t colour, int frames) {
  SpriteWriter sprite;
  for (int n = 0; n < frames; ++n)
    sprite.Raw(w, h, 0, true, std::vector<uint16_t>(size_t(w * h), colour));
  return sprite.Bytes();
}

}  // namespace

std::vector<DataFileFixtureEntry> MenuSceneEntries() {
  ModelFile model = OneTriangleModel("menu.ani");
  // A triangle facing both ways, in the middle of the menu's view.
  model.subMeshes[0].vertices = {{-60, -60, 0, 0, 0}, {60, -60, 0, 1, 0}, {0, 80, 0, 0, 1}};
  // The same three corners in reverse order give the back face. The vertex count must stay three,
  // because the ranges and influences kept from OneTriangleModel are per vertex.
  model.subMeshes[0].triangles = {{0, 1, 2}, {0, 2, 1}};
  model.subMeshes[0].texture = "menu.3df";
  const std::string glyphs = LetterGlyphs3D();
  const std::string letters = TdfBytes(LetterTexture3D());
  // The counts must agree: the sequence ends at frame 5 of 6, and the poses cover the model's two
  // bones. Step 0 keeps every pose at the origin.
  return {
      {"gfx_3d\\menu.msh", ModelFileBytes(model)},
      {"gfx_3d\\menu.ani", AnimationFileBytes({{"menu", 0, kMenuSceneFrames - 1, 0, {}}})},
      {"gfx_3d\\menu.bfr", KeyDataBytes(kMenuSceneFrames, NumberedPoses(kMenuSceneFrames, 2, 0.0f),
                                        NumberedBoxes(kMenuSceneFrames))},
      {"3d_menu_1.fnt", glyphs},
      {"3d_menu_1_1.fnt", glyphs},
      {"3d_menug_1.fnt", glyphs},
      {"gfx_3d\\textures\\3d_menu_1.3df", letters},
      {"gfx_3d\\textures\\3d_menu_1_1.3df", letters},
      {"gfx_3d\\textures\\3d_menug_1.3df", letters},
      {"gfx_3d\\textures\\menu.3df",
       GreyTexture(32, [](int x, int y) { return 128 + (x ^ y) * 4; })},
      {"gfx_3d\\textures\\quarnel.3df", GreyTexture(32, [](int x, int y) { return (x + y) * 4; })},
      {"gfx_3d\\textures\\nimbrel.3df", GreyTexture(32, [](int x, int) { return x * 8; })},
      {"gfx_3d\\textures\\kursor.3df", GreyTexture(32, [](int, int) { return 255; })},
      {"gfx_3d\\textures\\strzalka.3df",
       GreyTexture(32, [](int x, int) { return x < 16 ? 0 : 255; })},
      {"gfx_3d\\textures\\menuflare.3df", GreyTexture(32, Spot)},
      {"gfx_3d\\textures\\white_circle.3df", GreyTexture(32, Spot)},
      {"gfx_3d\\textures\\lens.3df", GreyTexture(32, Spot)},
      {"gfx_3d\\textures\\lens2.3df", GreyTexture(32, Spot)},
  };
}

std::string MenuSoftwareTextures() {
  std::string lines;
  for (const DataFileFixtureEntry& entry : MenuSceneEntries()) {
    // The text after the last backslash is the bare file name, so "gfx_3d\textures\lens.3df"
    // yields "lens.3df M_".
    const size_t name = entry.name.rfind('\\');
    // The model's own texture is drawn shaded, not keyed.
    if (entry.name.find("textures") != std::string::npos &&
        entry.name.find("menu.3df") == std::string::npos)
      lines += entry.name.substr(name + 1) + " M_\r\n";
  }
  return lines;
}

std::vector<DataFileFixtureEntry> MenuSpriteEntries() {
  return {{"scrollbar1.spr", RawSprite(8, 12, 0xC618, 1)},
          {"save.spr", RawSprite(223, 170, 0x8410, 2)}};
}
