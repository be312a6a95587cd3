// Writes the binary seeds of the fuzz corpora with the test suite's own fixture writers, and
// the whole-game targets' seeds from the sample data:
//   make_fuzz_seeds FUZZ_FOLDER SAMPLE_SOURCE SAMPLE_LOCATION
// SAMPLE_SOURCE is data/sample; SAMPLE_LOCATION the sample location's files with the walk maps
// samplewalk adds, as the build packs them (fuzz/seeds/make_seeds.sh runs it and adds the seeds
// made by public tools and the saves the game writes). Text seeds are kept by hand in the
// corpus folders.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/save_games.h"
#include "main/utility/adjust/tunables_scramble.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/areas_writer.h"
#include "tests/support/background_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/combat_map_text.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/font_writer.h"
#include "tests/support/model_writer.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/smjpeg_writer.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/walk_map_writer.h"
#include "tests/support/wav_writer.h"
#include "tests/support/weapon_script.h"

namespace {

namespace fs = std::filesystem;

// Set once by main before the writers run, and used by Write to place each seed under
// corpus/<target>. It may be a relative path, so Write has to be called from the working directory
// the program was started in.
fs::path root;

// Makes the target's folder on demand, so a new target needs no other setup. Binary mode keeps the
// "\r\n" and zero bytes of the seeds as given, and a seed already there under the same name is
// replaced.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(root / "corpus" / target);
  std::ofstream(root / "corpus" / target / name, std::ios::binary) << bytes;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Low byte first: U16(0xC002) gives the bytes 02 C0, and U32(1) gives 01 00 00 00. The braces
// build the string from two separate characters, so a zero byte is kept as data instead of ending
// the text.
std::string U16(uint32_t v) { return std::string{char(v), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(v) + U16(v >> 16); }

// A sprite entry: header words, frame table, then one run-coded frame and one raw frame.
std::string SpriteEntry() {
  std::string rows = U16(5) + U16(0xC002) + U16(0x1234) + U16(0x5678) + U16(0);  // one row
  std::string raw = U16(1) + U16(2) + U16(3) + U16(4);                           // 1x2 + 2
  // Offset of the first frame's data: 12 bytes of header (the magic and two words) and two frame
  // records of 8 bytes make 28. The rows are five 16-bit words, 10 bytes, so the second record
  // points at 38. Another frame record or header word must be counted here too.
  uint32_t first = 12 + 2 * 8;
  return "spr1" + U32(0) + U32(2) + U32(first) + U32((1u << 16) | 3) +
         U32(first + uint32_t(rows.size())) + U32((1u << 16) | 0x8000 | 1) + rows + raw;
}

// A tiled picture ("bkg1" or "zbuf"): four header words, one tile record, 2x2 values.
std::string TiledEntry(const char* magic) {
  // The explicit length copies just the four characters of the magic. The 1 in the header is the
  // number of tile records that follow, and the 2 by 2 size, repeated in the record, calls for the
  // four values at the end.
  return std::string(magic, 4) + U32(0) + U32(1) + U32(2) + U32(2) + U32(0) + U32(0) + U32(2) +
         U32(2) + U32(0) + U16(1) + U16(2) + U16(3) + U16(4);
}

// The older depth form: two words, then run codes.
std::string RunDepthEntry() { return U32(7) + U32(1) + U32(2) + U16(0x8001) + U16(9) + U16(0); }

void DataFiles() {
  // The "e.bfr" entry gives its length of 8 because the literal holds zero bytes, and a plain C
  // string would end after the first character.
  Write("data_file", "small.dat",
        DataFileImage({{"a.txt", "line one\r\nline two\r\n"},
                       {"b.spr", SpriteEntry()},
                       {"c.bkg", TiledEntry("bkg1")},
                       {"d.zbf", TiledEntry("zbuf")},
                       {"e.bfr", std::string("\1\0\0\0\2\0\0\0", 8)},
                       {"f.spz", SpriteEntry()}}));
  Write("data_file", "one.dat", DataFileImage({{"scripts\\obj.s", "int x;\r\n"}}));
  // From here on each seed is a lead byte and then the entry. Its low bits change with the kind of
  // entry (0 animation, 1 background, 2 sprite, 3 depth), and 0x80 is added for the seeds named as
  // swapped and for the run-coded depth.
  Write("data_convert", "sprite", "\x02" + SpriteEntry());
  Write("data_convert", "sprite-swapped", "\x82" + SpriteEntry());
  Write("data_convert", "background", "\x01" + TiledEntry("bkg1"));
  Write("data_convert", "depth-tiled", "\x03" + TiledEntry("zbuf"));
  Write("data_convert", "depth-runs", "\x83" + RunDepthEntry());
  Write("data_convert", "animation-swapped", "\x80" + U32(1) + U32(2) + U32(3));
}

void Fonts() {
  FontWriter small;
  small.AddGlyph(' ', SolidMaskGlyph(3, 6));
  small.AddGlyph('A', SolidMaskGlyph(4, 6, 9));
  FontGlyphSpec keyed;
  keyed.width = 2;
  keyed.height = 2;
  // Two bytes for each of the 2 by 2 pixels, so the pixel list needs 2 * 2 * 2 = 8 bytes.
  keyed.bytesPerPixel = 2;
  keyed.key = 0x0102;
  keyed.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  small.AddGlyph('B', keyed);
  small.SetOffset('C', 0);  // shares the space's record
  Write("font", "small.czc", Bytes(small.Build()));
  FontWriter wide;
  // The first argument runs through 1 to 5 with the character code, so neighbouring glyphs differ:
  // a space (32) gets 1 + 2 = 3, while 'A' (65) gets 1.
  for (int c = 32; c < 128; ++c) wide.AddGlyph(c, SolidMaskGlyph(1 + c % 5, 7, uint8_t(c)));
  Write("font", "ascii.czc", Bytes(wide.Build()));
}

void Bitmaps() {
  BmpSpec s;
  // A width of 5 at 8 bits makes rows of 5 bytes, which a BMP pads to 8, so the row padding is
  // exercised. The 15 pixels only use the indexes 0 to 3 of the four-colour palette.
  s.width = 5;
  s.height = 3;
  s.bitsPerPixel = 8;
  s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  s.coloursUsed = 4;
  s.pixels = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
  Write("bmp", "palette8.bmp", Bytes(BuildBmp(s)));
  // The same spec is reused, so this file has the picture and palette of the first one and differs
  // only in the row order, the 124-byte header (the size of BITMAPV5HEADER) and the 6 bytes
  // between palette and pixels.
  s.topDown = true;
  s.infoSize = 124;
  s.gapAfterPalette = 6;
  Write("bmp", "topdown-v5-gap.bmp", Bytes(BuildBmp(s)));
  // A fresh spec, so that none of the settings above carry over. Three pixels of 4 bits fill one
  // byte and a half, which leaves half a byte unused in each row before the padding.
  BmpSpec n;
  n.width = 3;
  n.height = 2;
  n.bitsPerPixel = 4;
  n.palette = {0x101010, 0xF0F0F0};
  n.pixels = {0, 1, 0, 1, 0, 1};
  Write("bmp", "nibbles.bmp", Bytes(BuildBmp(n)));
}

void Tunables() {
  // Two lines end with a semicolon and two do not, and two hold negative numbers, so both
  // spellings are in the seed.
  const char* lines[] = {"int speed = 12;", "float gravity = 9.81;", "rgba colour = 200,-3,7",
                         "int other = -5"};
  std::string kdt;
  for (const char* line : lines) {
    // Each line is a record of its own, without the C string's closing zero, and is scrambled in
    // place. The length in front stays plain: "int speed = 12;" is 15 characters, so its record
    // starts with 0F 00 00 00.
    std::vector<uint8_t> record(line, line + strlen(line));
    ScrambleTunableRecord(record.data(), record.size());
    kdt += U32(uint32_t(record.size())) + Bytes(record);
  }
  // A length of zero closes the list of records.
  kdt += U32(0);
  Write("tunables", "scrambled.kdt", kdt);
}

void Paks() {
  // The name's length is a single byte, so a name may have at most 255 characters; the data's
  // length takes four. "text.txt" with its 29 bytes of data becomes 08, the name, 1D 00 00 00 and
  // the data. The number after "VFSD" is written by hand and must match the entries added.
  auto entry = [](const std::string& name, const std::string& data) {
    return std::string(1, char(name.size())) + name + U32(uint32_t(data.size())) + data;
  };
  Write("pak", "two.pak",
        "VFSD" + U32(2) + entry("text.txt", "12 3.5 word a,b\nsecond line\r\n") +
            entry("dir\\x.ini", "[s]\nk=1\n") + "DSFV");
  Write("pak", "empty.pak", "VFSD" + U32(0) + "DSFV");
}

void Textures() {
  Write("texture_3df", "p8.3df", TdfBytes(TdfPattern("p8", 1, 3)));
  Write("texture_3df", "yiq-wide.3df", TdfBytes(TdfPattern("yiq", 0, 2, 2, 1)));
  Write("texture_3df", "rgb565-tall.3df", TdfBytes(TdfPattern("rgb565", 1, 2, 1, 4)));
  Write("texture_3df", "argb4444.3df", TdfBytes(TdfPattern("argb4444", 0, 1)));
}

void Sprites() {
  // The raw picture holds the value 0x1F, also passed as its third argument, at two places. The
  // rows of the 5 by 3 picture have zeros at the start, in the middle and at the end, beside
  // repeated and single values, so runs of several kinds occur.
  Write("sprite", "raw-and-runs.spr",
        SpriteWriter()
            .Raw(3, 2, 0x1F, false, {1, 0x1F, 3, 4, 5, 0x1F})
            .RunLengthOf(5, 3, {0, 0, 7, 7, 7, 8, 0, 9, 9, 9, 1, 2, 3, 0, 0}, 0)
            .Bytes());
  Write("sprite", "opaque-555.spr", SpriteWriter(1).Raw(2, 2, 0, true, {1, 2, 3, 4}).Bytes());
}

void LevelFiles() {
  AreaSource triangle{"tri", {{0, 0}, {40, 0}, {20, 30}}, false};
  Write("areas", "two.txt", AreasFileText({RectangleArea("room", 2, 3, 50, 40), triangle}));
  Write("walk_map", "rooms.wm",
        WalkMapWriter::FromRows({"..#...", ".S#..E", "...#..", "B....."})
            .Tag(0, 0, 3)
            .Height(4, 2, -7)
            .Bytes());
  ApFixturePath path{"stairs", 1, 1, 5, 1, {{8, 8, 0.5f, 0}, {20, 12, 0, 3}, {40, 9, 1, -2}}};
  Write("ani_paths", "one.ap", ApText({path}));
  // Holds two paths where the file above has one, the second with a single point, and ends its
  // lines with "\r\n".
  Write("ani_paths", "two-crlf.ap", ApText({path, {"x", 0, 0, 0, 0, {{1, 2}}}}, "\r\n"));
  CombatMapText map = CombatMapOfRows({"..O.", "....", ".OO."});
  map.heights = {{1, 1, 20}, {3, 2, -4}};
  map.rotation = 30;
  Write("combat_map", "small.cm", CombatMapFileText(map));
}

// Several files in one input, as the targets split them: a line starting with byte 0x01 names
// the next file.
std::string Joined(const std::string& first,
                   const std::vector<std::pair<std::string, std::string>>& more) {
  // Joined("ab", {{"x", "cd"}}) gives "ab\n\x01x\ncd". Unlike Packed, it puts in the line end even
  // when the text before already has one. The contents must not have 0x01 at the start of a line,
  // since that would begin another file.
  std::string input = first;
  for (const auto& [name, bytes] : more) {
    input += "\n\x01";
    input += name;
    input += '\n';
    input += bytes;
  }
  return input;
}

void Models() {
  ModelFile model;
  model.bones = std::vector<ModelFileVec>{{0, 0, 0}, {0, 0, 1}};
  ModelFileSubMesh body;
  body.name = "body";
  body.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {0, 1, 0, 0.5f, 1}};
  // The indexes run from 0 to 3 over the four vertices, and there is one influence for each
  // vertex: a vertex added above needs an entry in the influences too.
  body.triangles = {{0, 1, 2}, {1, 3, 2}};
  body.influences = {{1, 50}, {1, 50}, {1, 50}, {1, 50}};
  body.texture = "skin.3df";
  model.subMeshes = {body};
  model.animation = "m.ani";
  model.links = std::vector<ModelFileLink>{{"hand", {0, 0, 1}, {0, 0, 0}, 1}};
  const std::vector<AnimationFileSequence> sequences = {
      {"idle", 0, 2}, {"walk", 1, 3, 0, {{"step", 2}, {"step2", 3, 1}}}};
  // Four poses and four boxes, the poses for the two bones of the model above. These counts belong
  // together, and the animation seed below uses the same keys.
  const std::string keys = KeyDataBytes(4, NumberedPoses(4, 2), NumberedBoxes(4));
  // The names of the joined files have to be those the model refers to: "m.ani" as its animation
  // and "skin.3df" as its texture.
  Write("model", "hero",
        Joined(ModelFileBytes(model), {{"m.ani", AnimationFileBytes(sequences)},
                                       {"m.bfr", keys},
                                       {"skin.3df", TdfBytes(TdfPattern("p8", 1, 2))}}));
  Write("animation", "two-bones",
        "\x01" + Joined(AnimationFileBytes(sequences), {{"a.bfr", keys}}));
  Write("animated_texture", "add-two",
        Joined("[add]\r\nf1.3df\r\nf2.3df\r\n",
               {{"f1.3df", TdfBytes(TdfPattern("rgb565", 0, 1))},
                {"f2.3df", TdfBytes(TdfPattern("argb4444", 0, 1))}}));
  // No file is joined here, so the texture named in the text is absent from the input.
  Write("animated_texture", "alpha", "[alpha]\nmissing.3df\n\n[ala]\n");
}

void Backgrounds() {
  const std::vector<uint16_t> picture = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::array<int32_t, 256> table{};
  // The table runs from -128 to 127, so it has negative and positive entries. The bytes 0 and 255
  // in the height map below are its first and last index.
  for (int32_t i = 0; i < 256; ++i) table[size_t(i)] = i - 128;
  Write("background", "tiled",
        Joined(BackgroundBlock(0, 4, 3, CutIntoTiles(picture, 4, 3, 2, 2)),
               {{"a.zbf", TiledDepthBlock(4, 3, CutIntoTiles(picture, 4, 3, 2, 2))},
                {"a.krz", HeightMapBlock(2, 2, table, {0, 10, 200, 255})}}));
  Write("background", "compressed-depth",
        Joined(BackgroundBlock(1, 2, 2, {{0, 0, 2, 2, {1, 2, 3, 4}}}),
               {{"a.zbf", CompressedDepthBlock(DepthStreamCodes({5, 5, 5, 9}, 0))}}));
}

// The save of the game as it is at start (no locations, an empty world), written by the game.
void SaveGames() {
  // SaveGame is given a bare file name, so the save is made in a scratch folder that is the
  // working directory for the time being. The folder is emptied first, so that nothing left by an
  // interrupted run gets into the seed.
  const fs::path back = fs::current_path();
  const fs::path work = fs::temp_directory_path() / "quarnel-save-seed";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::current_path(work);
  save_encryption = 0;
  if (!SaveGame("seed.sav", "a seed")) {
    fprintf(stderr, "make_fuzz_seeds: SaveGame failed\n");
    exit(1);
  }
  // A file that cannot be opened reads as an empty string here, whereas FileBytes stops the
  // program.
  auto read = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Both files are read while the scratch folder is still current and present. The data file is
  // stored as "slot.sav.dat", not under the name it was saved with.
  const std::string save = Joined(read("seed.sav"), {{"slot.sav.dat", read("seed.sav.dat")}});
  // Going back comes before Write, because root may be relative to the old directory, and before
  // remove_all, so that the folder is not the current one when it is deleted.
  fs::current_path(back);
  fs::remove_all(work);
  Write("save_game", "empty-world", save);
}

// Samples of each format and chunk layout, and short tones as Ogg streams (one-shot, looping).
void Sounds() {
  // WavOf takes channels, rate, bits, but ToneSamples takes channels, bits, rate. Both must be
  // given the same values, or the header would not describe the samples.
  Write("wav", "mono8.wav", WavOf(1, 11025, 8, ToneSamples(1, 8, 11025, 440, 0.01, 0.5)));
  Write("wav", "stereo16.wav", WavOf(2, 22050, 16, ToneSamples(2, 16, 22050, 440, 0.01, 0.5)));
  Write("wav", "fmt18-list.wav",
        WavFile({{"LIST", "INFOabcd"},
                 {"fmt ", WavFormatBody(1, 8000, 16, 2)},
                 {"data", ToneSamples(1, 16, 8000, 300, 0.01, 0.3)}}));
  // The data chunk has six bytes of contents against a stated size of 4000, the case of a file
  // that ends early.
  Write("wav", "data-cut.wav",
        WavFile({{"fmt ", WavFormatBody(2, 8000, 8)}, {"data", "abcdef", 4000}}));
  // The lead byte is built with a count because the literal "\0" would be taken as an empty string
  // and add nothing. The "\x01" of the looping stream can be a plain literal.
  Write("ogg", "mono-once.ogg", std::string(1, '\0') + OggTone(1, 8000, 440, 0.1, 0.5));
  Write("ogg", "stereo-loop.ogg", "\x01" + OggTone(2, 11025, 300, 0.05, 0.5));
}

using NamedFiles = std::vector<std::pair<std::string, std::string>>;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing sample file ends the run with status 1, so no seed is written with an empty file in
  // its place.
  if (!in) {
    fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", path.c_str());
    exit(1);
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder's files by name, sorted.
NamedFiles FolderFiles(const fs::path& folder) {
  NamedFiles files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file())
      files.emplace_back(entry.path().filename().string(), FileBytes(entry.path()));
  // The order in which a directory is listed is unspecified; sorting makes the seeds come out the
  // same on each run and machine.
  std::sort(files.begin(), files.end());
  return files;
}

// The files as the whole-game targets split them: a line of byte 0x01 and a name starts each
// one after the first; a line end is added only where a file has none.
std::string Packed(const std::string& first, const NamedFiles& more) {
  std::string input = first;
  for (const auto& [name, bytes] : more) {
    // A file's contents follow a line end, so 0x01 starts a new file both as the first byte and
    // after any "\n"; elsewhere in a line it does no harm. Only the named files are checked: the
    // first text may begin with 0x01, as the input of WorldInput for location 1 does.
    if (bytes.find("\n\x01") != std::string::npos || bytes.rfind('\x01', 0) == 0) {
      fprintf(stderr, "make_fuzz_seeds: %s holds a file marker\n", name.c_str());
      exit(1);
    }
    // "ab" gets a line end before the marker, "ab\n" does not, so files that end their last line
    // come through unchanged. With an empty first text the marker is the very first byte.
    if (!input.empty() && input.back() != '\n') input += '\n';
    input += '\x01';
    input += name;
    input += '\n';
    input += bytes;
  }
  return input;
}

// A world input: the location's byte, its level script first, then its other files.
std::string WorldInput(uint8_t location, const std::string& level, NamedFiles files) {
  // The level script goes straight after the location's byte and its name is not written, so it
  // must be taken out of the list. The others keep their order. The list is passed by value, which
  // lets them be moved while the caller's copy stays whole for the next seed.
  std::string levelText;
  NamedFiles others;
  for (auto& file : files) {
    if (file.first == level)
      levelText = file.second;
    else
      others.push_back(std::move(file));
  }
  return Packed(std::string(1, char(location)) + levelText, others);
}

void Replace(NamedFiles& files, const std::string& name, const std::string& from,
             const std::string& to) {
  // Changes the first occurrence only. The text must be there: if find fails, replace throws
  // std::out_of_range and the program ends, so an edited sample level cannot quietly yield a seed
  // without the change. If no file has the given name, nothing happens.
  for (auto& file : files)
    if (file.first == name) file.second.replace(file.second.find(from), from.size(), to);
}

// Each sample location whole; the courtyard with an actor more, the yard with an obstacle and
// an obstacle item (fighters' scripts) placed on its grid.
void WorldSeeds(const fs::path& sample, const fs::path& courtyard) {
  const NamedFiles sampleFiles = FolderFiles(courtyard);
  const NamedFiles arenaFiles = FolderFiles(sample / "dat" / "02__arena" / "other");
  // The number and the level's name go together: 0 with "01_port.lev" and 1 with "02__arena.lev",
  // here and in the two seeds below.
  Write("game_world", "01_port", WorldInput(0, "01_port.lev", sampleFiles));
  Write("game_world", "02__arena", WorldInput(1, "02__arena.lev", arenaFiles));

  NamedFiles moreActors = sampleFiles;
  moreActors.emplace_back("guard.act", ActorScriptBuilder()
                                           .Mesh("walker")
                                           .At(420.0f, 620.0f, 0.0f)
                                           .Animation(0, "walk", "walk")
                                           .Idle(0, "idle", 2)
                                           .Idle(0, "fidget", 1)
                                           .WalkSpeed("walk", 1.5f)
                                           .Text());
  Write("game_world", "01_port-with-actor", WorldInput(0, "01_port.lev", moreActors));

  NamedFiles obstacles = arenaFiles;
  std::string brute;
  for (const auto& file : arenaFiles)
    if (file.first == "brute.ftr") brute = file.second;
  // Both obstacles reuse the text of "brute.ftr" under new names. The names before the extension
  // are the ones the added PlaceActor lines use.
  obstacles.emplace_back("crate.obs", brute);
  obstacles.emplace_back("barrel.obs_i", brute);
  // The search text must match the sample level's line to the character, spaces included. That
  // line is kept, with the two new calls put after it.
  Replace(obstacles, "02__arena.lev", "PlaceActor(\"brute\", 6, 3, 4);",
          "PlaceActor(\"brute\", 6, 3, 4);\n  PlaceActor(\"crate\", 4, 1, 0);\n"
          "  PlaceActor(\"barrel\", 3, 5, 0);");
  Write("game_world", "02__arena-with-obstacles", WorldInput(1, "02__arena.lev", obstacles));
}

// Cutscenes of the locations' actors with scriptlets: the sample's own entrance, one of most
// commands on the courtyard's objects, one that changes location part way, and one in the yard.
void SceneSeeds(const fs::path& sample) {
  const fs::path scriptlets = sample / "dat" / "common" / "other" / "scriptlets";
  // One actor is declared and objectNo is 1, so both action lines refer to obj:0. The three seeds
  // for the courtyard share this text, each with its own lead byte in front.
  const std::string walkerScene =
      "len=60\nobjectNo=1\n{\nactor:walker,200.000000,560.000000,0.000000,1.570000\n}\n"
      "obj:0 action:anim delay:2 param:walker,walk,1\n"
      "obj:0 action:anim delay:0 param:walker,fidget,0\n";
  // Each line is a name and three numbers. The commands below use "courtyard" and "gate", so
  // renaming a point means changing them as well.
  const std::string courtyardPoints = "courtyard,340,470,1.570796\ngate,480,290,4.712389\n";
  Write("game_scene", "01_port-intro",
        Packed("\x10" + walkerScene, {{"intro.scr", FileBytes(scriptlets / "intro.scr")},
                                      {"intro.pts", FileBytes(scriptlets / "intro.pts")}}));
  const std::string commands =
      "NO_SKIP\nPLACE(\"walker\", \"courtyard\")\nWALKTO(\"walker\", \"gate\")\n"
      "ACTORSETSTATE(\"walker\", 0)\nIDLE_OFF(\"walker\")\n"
      "IDLE_ANIMATION(\"walker\", \"fidget\")\nWALK_ANIMATION(\"walker\", \"walk\")\n"
      "IDLE_ON(\"walker\")\nANIMATION(\"walker\", \"fidget\", 1)\n"
      "FAST_ANIMATION(\"walker\", \"idle\")\nUSEANIMATION(\"walker\", \"fidget\")\n"
      "WAITFORANIMATION(\"walker\")\nABA_STATE(\"gatedoor\", 1)\n"
      "ABA_POS(\"gatedoor\", 421, 151)\nABA_MOVE(\"gatedoor\", 430, 151, 10)\n"
      "IMPULSEOBJECT(\"gatedoor\")\nDISABLEOBJECT(\"flag2\", 1)\n"
      "ASSIGN_ITEM(\"walker\", \"statuette\")\nFORBID_WALK_IN_AREA(\"gate\", 1)\n"
      "ALLOW_WALK_IN_AREA(\"gate\", 1)\nWALKAREA(\"gate\", 1, 0)\nEARTHQUAKE(10)\n"
      "ZOOM(150, 20)\nDOLLY(\"gate\", 50, 120)\nPANORAMA_ON\nPANORAMA_OFF\nAUTOCAMERA_ON\n"
      "AUTOCAMERA_OFF\nSIGNATURE_ON(1)\nSIGNATURE_OFF\nGUI_DISABLE\nGUI_CUTSCENE\n"
      "GUI_ENABLE\nDIALOG_INIT(\"walker\", \"a.dlg\")\nDIALOG_DISPLAY(1)\n"
      "SOUND(\"bell.wav\")\nSETHERO(\"walker\", 1)\n"
      "STOP_HEROES\nPLACEHEROES(\"courtyard\", 0)\nACTOR_GOINDOWN(\"walker\", 10, 20)\n"
      "WAITFORACTOR(\"walker\")\nDELAY(5)\nDELETEOBJECT(\"flag\")\nFADE_OUT\n"
      "FADE_BLACK\nFADE_IN\n";
  Write("game_scene", "01_port-commands",
        Packed("\x30" + walkerScene, {{"intro.scr", commands}, {"intro.pts", courtyardPoints}}));
  // The scene goes to the other location and comes back with PREVLEVEL, with a delay on each side
  // of the change so that steps pass in both places.
  Write("game_scene", "01_port-to-02__arena",
        Packed("\x3f" + walkerScene,
               {{"intro.scr",
                 "WALKTO(\"walker\", \"gate\")\nDELAY(3)\nLOADLEVEL(\"02__arena\")\n"
                 "DELAY(3)\nPREVLEVEL\nFADE_IN\n"},
                {"intro.pts", courtyardPoints}}));
  // Two actors, so objectNo is 2 and the actions use obj:0 and obj:1. The lead byte can stand in
  // the same literal because a hex escape ends at the first character that is not a hex digit,
  // here the "l" of "len"; before a letter from a to f the literal would have to be split.
  Write("game_scene", "02__arena-fighters",
        Packed("\x88len=40\nobjectNo=2\n{\nactor:champion,60.000000,140.000000,0.000000,0.000000\n"
               "actor:brute,260.000000,140.000000,0.000000,3.141593\n}\n"
               "obj:0 action:anim delay:0 param:walker,walk,1\n"
               "obj:1 action:anim delay:4 param:walker,fidget,0\n",
               {{"intro.scr",
                 "WALKTO(\"champion\", \"middle\")\nWAITFORACTOR(\"champion\")\n"
                 "ANIMATION(\"brute\", \"fidget\", 1)\nATTACK(\"champion\")\n"
                 "DELAY(4)\nFADE_IN\n"},
                {"intro.pts", "middle,300,300,0.0\n"}}));
}

// Weapons: the grid's bytes (width, height, unusable cells, occupants), the pattern's (entries of
// five bytes, the width, each mask's offsets), then the ".wpn" script.
void Weapons() {
  // The grid, the pattern and the script are joined with no separator, so one byte too many or too
  // few in a table shifts all that comes after it. The four seeds share this grid and differ in
  // the pattern and in the script fields they name; fields not named keep their defaults.
  const std::string grid = Bytes({8, 6, 2, 3, 1, 4, 1, 2, 5, 2, 6, 3});
  // A line of three to the right and a single tile below; mask 0 the tile and its right.
  const std::string line = Bytes({4,  1, 0, 0, 0, 100, 2, 0, 1, 0, 90, 3, 0, 1, 0,
                                  80, 0, 1, 0, 1, 50,  1, 2, 0, 0, 1,  0, 0, 0, 0});
  // Wide: a marker of kind 1, two tiles and a continuation, mask 3 of three offsets.
  const std::string wide = Bytes({4, 0, 0, 3, 1,  0, 1, 0, 0, 3, 60, 2, 0,   1, 3, 40,
                                  0, 1, 0, 3, 20, 2, 0, 0, 0, 3, 0,  0, 255, 1, 1, 255});
  Write("weapon", "line", grid + line + WeaponScriptText({.maxDamage = 12}));
  Write("weapon", "wide_ammunition",
        grid + wide +
            WeaponScriptText({.maxDamage = 30, .ammoUsed = 5, .owner = "hero", .place = 11}));
  Write("weapon", "thrown", grid + line + WeaponScriptText({.classType = 11, .ammoUsed = -1}));
  Write("weapon", "missing_variable", grid + line + WeaponScriptText({.without = "max_damage"}));
}

// Movies with pictures and both kinds of sound; the first byte chooses line doubling.
void Movies() {
  std::vector<int16_t> tone(400);
  // A rising wave from -8000 that never passes 7999, well inside 16 bits. It climbs by 331 a step
  // and wraps after 48 steps: i = 48 gives 7888, i = 49 gives -7781.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i * 331) % 16000 - 8000);
  SmjpegWriter apcm;
  apcm.Video(24, 16, 2).Sound(22050, 16, 2, "APCM");
  // The 400 values are 200 stereo pairs, about 9 ms at 22050 Hz, which agrees with the time 9
  // given to the second piece of sound.
  apcm.Samples(0, tone).Picture(0, TestCard(24, 16, 0)).Samples(9, tone);
  apcm.Picture(100, TestCard(24, 16, 1), 50);
  Write("smjpeg", "apcm-stereo.mjpg", std::string(1, '\0') + apcm.Bytes());
  Write("smjpeg", "apcm-doubled.mjpg", std::string(1, '\1') + apcm.Bytes());
  SmjpegWriter pcm;
  // Unlike 24 by 16, a size of 17 by 9 is no multiple of JPEG's 8 by 8 blocks, so the blocks at
  // the right and bottom edges are only partly used. The movie also has a text chunk in its header
  // and another chunk after the sound.
  pcm.HeaderChunk("_TXT", "seed").Video(17, 9).Sound(11025, 16, 1, "NONE");
  pcm.Picture(0, TestCard(17, 9, 2)).Samples(0, tone).Chunk("txtD", 5, "other");
  Write("smjpeg", "pcm-mono.mjpg", std::string(1, '\0') + pcm.Bytes());
}

}  // namespace

// Returns 2 for a wrong number of arguments, while a failure in one of the writers exits with 1,
// so a calling script can tell them apart.
int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: make_fuzz_seeds FUZZ_FOLDER SAMPLE_SOURCE SAMPLE_LOCATION\n");
    return 2;
  }
  root = argv[1];
  DataFiles();
  Fonts();
  Bitmaps();
  Tunables();
  Paks();
  Textures();
  Sprites();
  LevelFiles();
  Models();
  Backgrounds();
  // Changes the working directory and puts it back, so relative paths in the arguments still hold
  // for the sample readers that run after it.
  SaveGames();
  Sounds();
  Weapons();
  WorldSeeds(argv[2], argv[3]);
  SceneSeeds(argv[2]);
  Movies();
  return 0;
}
