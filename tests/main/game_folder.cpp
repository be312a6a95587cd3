/*
 * Lays out a start-up folder under a given root. Settings are written directly as text, while the
 * content of each data file is first written as loose files under src and then built into
 * dat/common under the same name. Nothing is removed first, so a second call on the same directory
 * keeps files its options leave out.
 */
#include "tests/main/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/rdzen/log.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/gui_files.h"
#include "tests/support/menu_scene.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // An ofstream creates no directories, and entry names may contain subfolders.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the bytes exact; text mode on Windows would expand each "\n" inside binary
  // entries.
  std::ofstream(path, std::ios::binary) << text;
}

void Pack(const std::filesystem::path& root, const std::string& name, const std::string& entry,
          const std::string& text, const std::vector<DataFileFixtureEntry>& more = {}) {
  std::filesystem::path source = root / "src" / name;
  WriteFile(source / entry, text);
  for (const DataFileFixtureEntry& file : more) {
    // A copy, as the entry is const: "a\b.bin" becomes "a/b.bin", which splits into folders on
    // every platform. It hides the parameter only inside this loop.
    std::string name = file.name;
    for (char& c : name)
      if (c == '\\') c = '/';
    WriteFile(source / name, file.data);
  }
  std::filesystem::create_directories(root / "dat" / "common");
  try {
    DataFile::Build((root / "dat" / "common" / name).string().c_str(), source.string().c_str());
  } catch (const Exception&) {
    // Marks the test failed without leaving the function, so the remaining data files are still
    // attempted.
    ADD_FAILURE() << "building " << name << ": " << KernelErrorText;
  }
}

}  // namespace

void MakeGameFolder(const std::string& directory, const GameFolderOptions& options) {
  std::filesystem::path root(directory);
  if (options.adjustFile) WriteFile(root / "adjust.dat", "int no_sound = 0;\n");
  WriteFile(root / "settings.ini", options.settings);
  Pack(root, "lang.dat", "string.tab", "900=Test Message\n");
  Pack(root, "voice.dat", "readme.txt", "voices\n");
  if (options.germanVoices) {
    Pack(root, "langde.dat", "string.tab", "900=Testmeldung\n");
    Pack(root, "voicede.dat", "readme.txt", "Stimmen\n");
  }
  if (options.soundData) Pack(root, "sound.dat", "readme.txt", "sounds\n");
  // The interface's sheet fonts and message font and the main menu's files: the game loads them
  // at start-up.
  std::vector<DataFileFixtureEntry> common = GuiFontEntries(), sprites = GuiSpriteEntries();
  for (const DataFileFixtureEntry& entry : MenuSceneEntries()) common.push_back(entry);
  for (const DataFileFixtureEntry& entry : MenuSpriteEntries()) sprites.push_back(entry);
  Pack(root, "other.dat", "readme.txt", "common\n", common);
  // The common sprite data: its conversion record, which every sprite data file holds, and the
  // interface's sprites with the menu's.
  if (options.spriteData) Pack(root, "sprite.dat", "1.bin", std::string(160, '\0'), sprites);
}
