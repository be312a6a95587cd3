// The ".dlg" reader on small texts: sections with and without an id, speaker lines, "  -",
// camera points, the one file's correction, long lines and a last line without its end.
#include "main/gui/dialog_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rdzen/stream.h"

namespace {

std::string Read(const std::string& text, const char* id, const char* file = "a.dlg",
                 int32_t language = 0, const char* party = "Ann") {
  DStream in;
  in.OpenMemory(text.data(), int32_t(text.size()), 0);
  DialogSectionAsk ask;
  ask.id = id;
  ask.fileName = file;
  ask.language = language;
  ask.partyMember = party;
  std::vector<DialogLineSource> lines;
  if (!ReadDialogSection(in, ask, &lines)) return "(none)";
  std::string out;
  for (const DialogLineSource& line : lines) {
    out += line.speaker + "=" + line.text;
    if (line.cameraX >= 0)
      out += "@" + std::to_string(line.cameraX) + "," + std::to_string(line.cameraY);
    out += "|";
  }
  return out;
}

TEST(DialogFile, SectionsSpeakersTextsAndCameraPoints) {
  const std::string file =
      "  ignored before any section\r\n"
      "DIALOG first\r\n"
      "HQ:\r\n  Come in.\r\n"
      "DIALOG Second\r\n"
      "  a text before any speaker\r\n"
      "#cam 100,200\r\n"
      "Party_member:\r\n"
      "#CAM 100,200\r\n"
      "  Hello.\r\n"
      "  Hello again.\r\n"
      "  #not a text\r\n"
      "  -\r\n"
      "# a comment\r\n"
      "Bt:\r\n"
      "  -\r\n"
      "  Yes.\r\n"
      "DIALOG third\r\n"
      "Zidir:\r\n  Later.\r\n";
  struct Case {
    const char* id;
    std::string lines;
  } cases[] = {
      {"first", "HQ=Come in.|"},  {"SECOND", "Ann=Hello again.@100,200|Ann=-|Bt=|Bt=Yes.|"},
      {nullptr, "HQ=Come in.|"},  // no id: the first section
      {"third", "Zidir=Later.|"}, {"fourth", "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(file, c.id), c.lines) << (c.id ? c.id : "null");
  // Without a selected hero the speaker keeps its name.
  EXPECT_EQ(Read("DIALOG x\nParty_member:\n  Hi.\n", "x", "a.dlg", 0, nullptr),
            "Party_member=Hi.|");
}

TEST(DialogFile, ALastLineWithoutItsEndLosesOnlyItsColonAndLongLinesAreCut) {
  EXPECT_EQ(Read("DIALOG x\n  \nHQ:", "x"), "HQ=|");
  const std::string longText(6000, 'a');
  const std::string read = Read("DIALOG x\nHQ:\n  " + longText + "\n", "x");
  EXPECT_EQ(read.size(), std::string("HQ=|").size() + kDialogLineChars - 2);
  // Short lines are no speakers: "ab" with its end is three characters.
  EXPECT_EQ(Read("DIALOG x\nab\n  text\n", "x"), "");
}

TEST(DialogFile, TheGermanPortMeetingDropsTheStrayLineAfterItsEighth) {
  std::string file = "DIALOG meet\n";
  for (int i = 0; i < 8; ++i) file += "Bt:\n  line " + std::to_string(i) + "\n";
  file += "  -\n  skipped\n  ignored\nHQ:\n  after\n";
  const std::string german = Read(file, "meet", "port_meet_bt.dlg", 3);
  EXPECT_TRUE(german.ends_with("Bt=line 7|HQ=after|")) << german;
  // In another language or file the "  -" is a line of its own.
  EXPECT_NE(Read(file, "meet", "port_meet_bt.dlg", 0).find("Bt=ignored|HQ=after|"),
            std::string::npos);
  EXPECT_EQ(DialogVoiceIndexShift("port_meet_bt.dlg", 3, 8), 1);
  EXPECT_EQ(DialogVoiceIndexShift("port_meet_bt.dlg", 3, 7), 0);
  EXPECT_EQ(DialogVoiceIndexShift("port_meet_bt.dlg", 0, 8), 0);
}

// Damaged files: cut anywhere, bytes overwritten by a seeded source; each reads to its end
// with every line within its bound.
TEST(DialogFile, DamagedFilesReadCleanly) {
  const std::string file =
      "DIALOG talk\r\nDadizori:\r\n  The first line.\r\n  -\r\n#CAM 100,200\r\n"
      "Party_member:\r\n  Mine.\r\nDIALOG other\r\nHQ:\r\n  Not this.\r\n";
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 400; ++round) {
    std::string damaged = file.substr(0, next() % (file.size() + 1));
    for (int hits = int(next() % 6); hits > 0 && !damaged.empty(); --hits)
      damaged[next() % damaged.size()] = char(next() & 0xFF);
    for (const char* id : {static_cast<const char*>(nullptr), "talk", "other"}) {
      const std::string read = Read(damaged, id);
      EXPECT_LE(read.size(), 4 * damaged.size() + 64) << round;
    }
  }
}

}  // namespace
