/*
 * Scrolls a text file of credits over a picture as a game mode of its own. Open switches the
 * music, pushes the mode and parses the file into lines; Update then moves the scroll position by
 * topLine and pixelCounter, and Draw turns these two into screen rows. CreditsClose undoes what
 * Open did, with the open flag guarding against a second pop of the mode.
 */
#include <algorithm>
#include <cctype>
#include <memory>

#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/sprites.h"
#include "main/game_modes.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_system.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "main/utility/adjust/adjustable.h"

constinit uint8_t cftCreditsTitle[3] = {}, cftCreditsNormal[3] = {};

namespace {

constexpr char kCreditsSprite[] = "credits.spr";
constexpr int32_t kCreditsMusicSlot = 2, kMusicFade = 5;
constexpr int32_t kLineHeight = 34, kShownLines = 15;
constexpr int32_t kFont = 0;
constexpr int kMissingLine = 70;

// Registered by the credits' own static initialiser, in this order.
const std::unique_ptr<Adjustable> titleColour =
    std::make_unique<RGBAdjustable>("cftCreditsTitle", cftCreditsTitle);
const std::unique_ptr<Adjustable> normalColour =
    std::make_unique<RGBAdjustable>("cftCreditsNormal", cftCreditsNormal);

GUI_Credits& Credits() { return Screens().credits; }

// Unlike CreditsClose, a reset leaves the music slot and the game mode alone. With open cleared, a
// later CreditsClose does nothing.
const StateReset creditsReset(ResetLayer::kInterface, [] {
  GUI_Credits& credits = Credits();
  if (credits.picture != nullptr) SpriteList().Release(credits.picture);
  credits.picture = nullptr;
  credits.open = false;
});

std::string ReadCreditsFile() {
  DStream stream("strArray");
  LanguageDataFile.OpenStream(stream, "credits.inf");
  if (stream.kodw != kStreamOk)
    RaiseAssert("Unable to load credits", "main/gui/credits", kMissingLine);
  // A negative size counts as zero and gives an empty text, hence no lines.
  std::string text(size_t(std::max(stream.Size(), 0)), '\0');
  stream.Read(text.data(), int32_t(text.size()));
  return text;
}

uint32_t Colour(const uint8_t (&rgb)[3]) { return ScreenColour(rgb[0], rgb[1], rgb[2]); }

}  // namespace

std::vector<GUI_Credits::Line> GUI_Credits::ParseLines(const std::string& text, int32_t variant) {
  std::vector<Line> out;
  size_t dropped = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    // The cut at 254 characters loses the tail of a long line, because the position already moves
    // on to the end of the whole line.
    std::string line = text.substr(at, std::min<size_t>(end - at, 254));
    at = end;
    // The line end is still attached here: "#3" with its newline has 3 characters and sets the
    // variant, but "#3" closing the file without one has 2 and is kept as text.
    if (line[0] == '#' && line.size() > 2) {
      // Only a digit names a variant the fonts have.
      if (std::isdigit(uint8_t(line[1])) != 0) variant = line[1] - '0';
      continue;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (int32_t(out.size()) >= kMaxLines) {
      ++dropped;
      continue;
    }
    out.push_back({line, variant});
  }
  if (dropped > 0) GameLogPrintf("Credits: %zu lines past %d left out\n", dropped, kMaxLines);
  return out;
}

void GUI_Credits::Open() {
  savedMusicSlot = Sound().ActiveMusicSlot(TheMusicPlayer);
  Sound().Play(TheMusicPlayer, kCreditsMusicSlot, "credits", 0);
  Sound().SelectSlot(TheMusicPlayer, kCreditsMusicSlot, kMusicFade);
  PushGameMode(MODE_CREDITS);
  topLine = -kShownLines;
  pixelCounter = 0;
  if (picture == nullptr) picture = SpriteList().Acquire(kCreditsSprite);
  lines = ParseLines(ReadCreditsFile(), LanguageNumber);
  lineCount = int32_t(lines.size());
  open = true;
}

int32_t GUI_Credits::Update() {
  if (KeyPressed(kKeyEsc) != 0) CreditsClose();
  // At 34 the row k stands at 34k - 34, which is where its line stands again once topLine has
  // moved on and the counter is 0, so the change of line makes no jump.
  if (++pixelCounter > kLineHeight) {
    ++topLine;
    pixelCounter = 0;
  }
  // With 100 lines this closes at topLine 104, a few empty rows after the last line has left the
  // top.
  if (lineCount + 3 < topLine) CreditsClose();
  return 1;
}

// The variant of the language first, so lines of that variant never take the glyphs of the
// variant the previous frame ended with.
void GUI_Credits::Draw() {
  if (picture != nullptr) picture->Draw(0, 0, 0);
  int32_t variant = LanguageNumber;
  ApplyGuiFontVariant(kFont, variant);
  for (int32_t k = 0; k < kShownLines; ++k) {
    const int32_t i = topLine + k;
    if (i < 0 || i >= lineCount) continue;
    const Line& line = lines[size_t(i)];
    if (line.variant != variant) {
      variant = line.variant;
      ApplyGuiFontVariant(kFont, variant);
    }
    // A colon anywhere in the line makes it a title.
    const bool title = line.text.find(':') != std::string::npos;
    DrawShadowedTextCentred(kFont, 320, kLineHeight * k - pixelCounter, line.text.c_str(),
                            Colour(title ? cftCreditsTitle : cftCreditsNormal), 1);
  }
}

// Closes once, however many ways the tick asks for it.
void CreditsClose() {
  GUI_Credits& credits = Credits();
  if (!credits.open) return;
  credits.open = false;
  if (credits.picture != nullptr) SpriteList().Release(credits.picture);
  credits.picture = nullptr;
  // A negative saved slot means there is none to go back to.
  if (credits.savedMusicSlot >= 0)
    Sound().SelectSlot(TheMusicPlayer, credits.savedMusicSlot, kMusicFade);
  PopGameMode();
}
