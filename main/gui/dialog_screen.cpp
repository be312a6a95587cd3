// The dialog screen's operations and the dialogs' entries.
#include "main/gui/dialog_screen.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/angles.h"
#include "core/gr2d/kanwa/colour_table.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/input.h"
#include "core/input_state.h"
#include "core/rdzen/clock.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/sprites.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/dialog_file.h"
#include "main/gui/dialog_pages.h"
#include "main/gui/dialog_speakers.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/flares.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/screen_rects.h"

namespace {

constexpr int32_t kTextureKind = 5;
constexpr char kBoxSprite[] = "dialog_box.spr";
constexpr char kMarkerTexture[] = "disturb.3df";
// The font and the width must match those in dialog_pages.cpp, or the drawn lines would break at
// other places than the counted pages.
constexpr int32_t kFont = 1, kTextWidth = 395, kPageCapacity = 2048;
constexpr int32_t kArrowFrame = 1;
constexpr double kUntimedTick = 1.0 / 30.0;
constexpr double kEllipsisSeconds = 2.0;
constexpr float kMarkerSize = 350.0f;
constexpr int32_t kOffsetSpeakerNameId = 142, kOffsetFirstFrame = 1187, kOffsetLastFrame = 1244;

constinit ColourTable* blendTable = nullptr;

// Clear does not touch `previous`, so it is dropped separately. No screen is returned to here, as
// Close would do.
const StateReset dialogReset(ResetLayer::kInterface, [] {
  Screens().dialogs.Clear();
  Screens().dialogs.previous = nullptr;
});

void BoundedCopy(char* out, size_t capacity, const char* text) {
  snprintf(out, capacity, "%s", text != nullptr ? text : "");
}

// The file name without its last four characters, lower case, '-' as '_'.
void MakeBaseName(char* out, size_t capacity, const char* fileName) {
  const size_t length = strlen(fileName);
  // "Port-Meet.dlg" becomes "port_meet". A name shorter than four characters gives an empty one,
  // and a long name is cut to leave room for the terminator.
  const size_t kept = std::min(length >= 4 ? length - 4 : 0, capacity - 1);
  for (size_t i = 0; i < kept; ++i) {
    const char c = char(tolower(static_cast<unsigned char>(fileName[i])));
    out[i] = c == '-' ? '_' : c;
  }
  out[kept] = '\0';
}

// The sprite is acquired anew for each line that asks, and ReleaseResources gives back one for
// each line.
Sprite* PortraitOf(const char* name) {
  if (strcasecmp(name, "HQ") == 0) return SpriteList().Acquire("Head Quarters");
  if (strcasecmp(name, "Lamare") == 0) return SpriteList().Acquire("Lamare");
  return nullptr;
}

// The object is looked up by id at each call instead of being kept as a pointer, so a speaker that
// dies during the dialog simply yields null.
GameObject* SpeakerObject(const DialogLine& line) {
  GameObject* object = line.speakerId >= 0 ? FindObjectById(line.speakerId) : nullptr;
  return object != nullptr && object->to_kill == 0 ? object : nullptr;
}

// The speaking actor's own portrait while it lives, else the line's named one.
Sprite* PortraitToDraw(const DialogLine& line, GameObject* speaker) {
  if (speaker != nullptr && speaker->IsActor() != 0) {
    Sprite* own = static_cast<Actor*>(speaker)->sprite;
    if (own != nullptr) return own;
  }
  return line.portrait;
}

// Looks from the cursor on, so the answer is about the page now shown.
bool HasMoreText(const DialogLine& line) {
  char page[kPageCapacity];
  return WrapDialogPage(line.text.c_str() + line.cursor, page, kPageCapacity) >= 0;
}

}  // namespace

void GUI_Dialogs::Start(const char* id, const char* fileName, const char*, int32_t scripted_,
                        int32_t boxFlag, int32_t cameraFlag) {
  // When a dialog starts while another is still shown, the older `previous` is kept; otherwise the
  // screen would become its own previous one and Close could not leave it.
  if (CurrentGuiProc != this) previous = CurrentGuiProc;
  currentPage = 0;
  CurrentGuiProc = this;
  firstVoicePending = 1;
  // Load appends to `lines`, so the last dialog's lines and sprites have to go first.
  Clear();
  if (id != nullptr) BoundedCopy(dialogId, sizeof dialogId, id);
  if (fileName == nullptr) fileName = "";
  MakeBaseName(baseName, sizeof baseName, fileName);
  scripted = scripted_ != 0 ? 1 : 0;
  // On failure the screen has already been made current, so Close is needed to hand control back.
  if (!Load(id, fileName)) {
    Close();
    return;
  }
  // The box sits 40 lower in combat, and 10 higher unless the dialog is scripted without the box
  // flag. An ordinary combat dialog thus ends up 30 below gui_dialog_y.
  boxY = gui_dialog_y + (CombatLevelFlag != 0 ? 40 : 0);
  if (!(scripted != 0 && boxFlag == 0)) boxY -= 10;
  boxX = (640 - gui_dialog_width) / 2;
  box = SpriteList().Acquire(kBoxSprite);
  marker = TxtMan::AddTexture(std::string(ResourcePath(kTextureKind, kMarkerTexture)).c_str());
  if (scripted != 0) {
    boxShown = 0;
  } else {
    currentLine = 0;
    boxShown = 1;
  }
  CountPages();
  GameLogPrintf("Dialog %s (%s): %d lines", dialogId, fileName, int(lines.size()));
  NoteLine();
  AimCamera(cameraFlag);
}

void GUI_Dialogs::NoteLine() const {
  if (HasLine()) GameLogPrintf("Dialog %s: line %d", dialogId, int(currentLine));
}

bool GUI_Dialogs::Load(const char* id, const char* fileName) {
  DStream stream("dialog");
  LanguageDataFile.OpenStream(stream, fileName);
  if (stream.kodw != kStreamOk) return false;
  const Fighter* hero = SelectedHero();
  DialogSectionAsk ask;
  ask.id = id;
  ask.fileName = fileName;
  ask.language = LanguageNumber;
  ask.partyMember = hero != nullptr ? const_cast<Fighter*>(hero)->GetName() : nullptr;
  std::vector<DialogLineSource> sources;
  // A section that exists but holds no lines counts as a failure too.
  if (!ReadDialogSection(stream, ask, &sources) || sources.empty()) return false;
  for (const DialogLineSource& source : sources) {
    const int32_t index = AddLine(source.speaker);
    SetLineText(index, source.text);
    lines[size_t(index)].cameraX = source.cameraX;
    lines[size_t(index)].cameraY = source.cameraY;
  }
  return true;
}

// Runs after loading and before a voice starts, since StartLineVoice sizes the page times by
// pageCount.
void GUI_Dialogs::CountPages() {
  for (DialogLine& line : lines) line.pageCount = CountDialogPages(line.text.c_str());
}

// The flag matters in combat alone; elsewhere the camera goes to the selected hero in either case.
void GUI_Dialogs::AimCamera(int32_t cameraFlag) {
  if (CombatLevelFlag != 0) {
    if (cameraFlag != 0) FollowPartyCamera(0);
    return;
  }
  GameBoxScrollRoom = 1;
  FocusCameraOn(SelectedHero());
}

int32_t GUI_Dialogs::AddLine(const std::string& speaker) {
  DialogLine line;
  line.speakerName = speaker;
  GameObject* object = FindObjectByName(speaker.c_str());
  // A name that belongs to no actor leaves the id as it was made, and the dialog then shows the
  // name from the file.
  if (object != nullptr && object->IsActor() != 0) line.speakerId = object->id;
  line.portrait = PortraitOf(speaker.c_str());
  lines.push_back(std::move(line));
  return int32_t(lines.size()) - 1;
}

// An index outside the list is ignored; new text starts again at its first page.
void GUI_Dialogs::SetLineText(int32_t index, const std::string& text) {
  if (index < 0 || index >= int32_t(lines.size())) return;
  lines[size_t(index)].text = text;
  lines[size_t(index)].cursor = 0;
}

// The box and the marker are reset and may be released twice without harm, but the portraits keep
// their pointers. Whoever calls this must drop the lines right after, as Clear does.
void GUI_Dialogs::ReleaseResources() {
  for (DialogLine& line : lines)
    if (line.portrait != nullptr) SpriteList().Release(line.portrait);
  if (box != nullptr) SpriteList().Release(box);
  box = nullptr;
  if (marker >= 0) TxtMan::Release(marker);
  marker = -1;
}

void GUI_Dialogs::Clear() {
  ReleaseResources();
  lines.clear();
  boxX = boxY = 100;
  currentLine = -1;
  boxShown = 1;
}

// Destroys the lines, so a reference to one must not be used after this call.
void GUI_Dialogs::Close() {
  if (!lines.empty()) GameLogPrintf("Dialog %s: closed", dialogId);
  if (previous != nullptr) ReturnToPrevious(*this);
  Clear();
}

// With base name "port_meet", index 3 gives "port_meet_<code>_03.wav"; a speaker without a code
// gives an empty name and so no voice. The ".dlg" name is rebuilt because the correction table is
// searched by file name: in language 3, index 8 of "port_meet_bt.dlg" asks for number 09.
std::string GUI_Dialogs::VoiceName(int32_t index) const {
  const char* code = SpeakerCode(lines[size_t(index)].speakerName.c_str());
  if (*code == '\0') return {};
  char name[kDialogBaseNameSize + 32];
  char file[kDialogBaseNameSize + 8];
  snprintf(file, sizeof file, "%s.dlg", baseName);
  const int32_t number = index + DialogVoiceIndexShift(file, LanguageNumber, index);
  snprintf(name, sizeof name, "%s_%s_%02d.wav", baseName, code, int(number));
  return name;
}

void GUI_Dialogs::StartLineVoice() {
  if (!HasLine() || dialog_sound_control == 0) return;
  DialogLine& line = lines[size_t(currentLine)];
  elapsed = 0.0;
  const std::string name = VoiceName(currentLine);
  const bool found = !name.empty() && TheMusicPlayer.PlayVoice(name.c_str());
  double seconds = found ? double(TheMusicPlayer.GetVoiceTime()) : 0.0;
  // Zeros replace the times of an earlier showing, and they stay when there is no voice.
  line.pageTimes.assign(size_t(line.pageCount), 0.0f);
  if (found) GameLogPrintf("Dialog %s: voice %s, %.2f s", dialogId, name.c_str(), seconds);
  // A silent "..." line still passes by itself after 2 seconds, and a voiced one is held to the
  // same time.
  if (line.text == "...") seconds = kEllipsisSeconds;
  voiceTime = seconds;
  if (seconds <= 0.0) return;
  line.pageTimes = DialogPageTimes(line.text.c_str(), seconds);
}

double GUI_Dialogs::TickSeconds() const {
  // A rate of zero or less would break the division, so a thirtieth of a second is taken instead.
  return Input.rate > 0.0 ? 1.0 / Input.rate : kUntimedTick;
}

// Returns 1 when the current line has ended or there is none, 0 while it goes on.
int32_t GUI_Dialogs::AdvanceTime() {
  if (!HasLine()) return 1;
  // The first voice waits for the first tick instead of starting in Start. Scripted dialogs start
  // theirs in ShowLine.
  if (firstVoicePending != 0 && scripted == 0) {
    firstVoicePending = 0;
    StartLineVoice();
  }
  // A line with no voice time does not turn by itself; it waits for a click or for the script.
  if (dialog_sound_control == 0 || voiceTime <= 0.0) return 0;
  elapsed += TickSeconds();
  const DialogLine& line = lines[size_t(currentLine)];
  const double pageTime =
      currentPage < int32_t(line.pageTimes.size()) ? line.pageTimes[size_t(currentPage)] : 0.0;
  // A page of 1.5 seconds at 30 ticks a second stays for about 45 ticks. A page with no time in
  // the list counts as 0 and turns at once.
  if (elapsed < pageTime) return 0;
  elapsed = 0.0;
  return NextPage();
}

// Moves the cursor to the next page and returns 0, or leaves the line and returns 1. The cursor is
// an offset into the whole text, so the offsets of successive pages add up.
int32_t GUI_Dialogs::NextPage() {
  if (!HasLine()) return 1;
  DialogLine& line = lines[size_t(currentLine)];
  char page[kPageCapacity];
  const int32_t rest = WrapDialogPage(line.text.c_str() + line.cursor, page, kPageCapacity);
  if (rest >= 0) {
    line.cursor += size_t(rest);
    ++currentPage;
    return 0;
  }
  ++currentLine;
  currentPage = 0;
  if (currentLine >= int32_t(lines.size())) {
    // Close destroys the lines, `line` among them, so the function returns right after. A scripted
    // dialog stays open past its last line until it is closed from outside.
    if (scripted == 0) Close();
    return 1;
  }
  NoteLine();
  if (scripted == 0) StartLineVoice();
  return 1;
}

void GUI_Dialogs::ShowLine(int32_t n) {
  if (n < 0 || n >= int32_t(lines.size())) return;
  currentLine = n;
  currentPage = 0;
  // The cursor may stand at a later page from an earlier showing; the line begins at its first
  // page again.
  lines[size_t(n)].cursor = 0;
  NoteLine();
  StartLineVoice();
}

int32_t GUI_Dialogs::Update() {
  if (!HasLine()) return 1;
  // Scripted dialogs take no input here; their time and pages move through GameGui's calls.
  if (scripted != 0) return 0;
  AdvanceTime();
  // AdvanceTime may just have turned the last page and closed the dialog, so the line is tested
  // again before input is read.
  if (!HasLine()) return 1;
  // Space ends the whole dialog, not just the line, and the demo edition does not allow it.
  if (DemoEdition == 0 && KeyPressed(kKeySpace) != 0) {
    if (dialog_sound_control != 0) Sound().SkipVoice(TheMusicPlayer);
    Close();
    return 1;
  }
  if (MouseClicked(kMouseLeft) != 0) {
    GameLogPrintf("Dialog %s: a click turns the page", dialogId);
    NextPage();
  }
  return 1;
}

void GUI_Dialogs::Draw() {
  if (CombatLevelFlag == 0 && scripted == 0 && GameBoxShown != 0) DrawGameBox();
  if (!HasLine() || boxShown == 0) return;
  const DialogLine& line = lines[size_t(currentLine)];
  GameObject* speaker = SpeakerObject(line);
  // The portrait stands on the box's lower edge: one 120 high beside a box 100 high rises 20 above
  // it.
  if (Sprite* portrait = PortraitToDraw(line, speaker))
    portrait->Draw(boxX, boxY + gui_dialog_height - portrait->FrameHeight(0), 0);
  char caption[kPageCapacity];
  // A living speaker is captioned from the text table by its nameID, otherwise with the name from
  // the dialog file.
  snprintf(caption, sizeof caption,
           "%s:", speaker != nullptr ? GetText(speaker->nameID) : line.speakerName.c_str());
  DrawShadowedText(kFont, boxX + 70, boxY + 6, caption, ScreenColour(175, 167, 3), 1);
  DrawWrappedText(kFont, boxX + 110, boxY + gui_dialog_text_y, line.text.c_str() + line.cursor,
                  kTextWidth, ScreenColour(181, 181, 181), 1, 2);
  // The arrow appears only while the line has a further page.
  if (box != nullptr && HasMoreText(line))
    box->Draw(boxX + gui_dialog_width - box->FrameWidth(kArrowFrame) - 5,
              boxY + gui_dialog_height - box->FrameHeight(kArrowFrame) - 6, kArrowFrame);
}

void GUI_Dialogs::DrawOverScene() {
  if (!HasLine() || boxShown == 0) return;
  GameObject* object = SpeakerObject(lines[size_t(currentLine)]);
  if (object != nullptr && object->enabled != 0 && object->IsActor() != 0 && marker >= 0) {
    auto& actor = static_cast<Actor&>(*object);
    Vec3 at = actor.Position();
    const int32_t frame = actor.player.frame;
    // `at` is a copy, so the shift moves the marker and not the actor. It applies to one speaker,
    // during frames 1187 to 1244.
    if (actor.nameID == kOffsetSpeakerNameId && frame >= kOffsetFirstFrame &&
        frame <= kOffsetLastFrame) {
      at.x -= 40.0f;
      at.y -= 10.0f;
    }
    // Swings between 0.7 and 1 about every 2.1 seconds, so the green part goes from 0.28 to 0.4.
    const float f = float(std::fabs(std::sin(1.5 * GetTimeSeconds())) * 0.3 + 0.7);
    ModelFlatColor[0] = 0.2f * f;
    ModelFlatColor[1] = 0.4f * f;
    ModelFlatColor[2] = 0.2f * f;
    ModelFlatColor[3] = 1.0f;
    // Both states are saved before they change and restored in reverse order. Depth writes are off
    // so that the marker does not cover things drawn after it.
    PushDepthWrite();
    PushBlendMode();
    SetDepthWrite(0);
    SetBlendMode(1);
    DrawTexturedSquare(at, {0.0f, -kPiF / 2.0f, kPiF / 2.0f}, kMarkerSize, marker);
    PopBlendMode();
    PopDepthWrite();
  }
  // blendTable is null until ApplyDialogBlending has first run.
  FillRectTinted(boxX, boxY, gui_dialog_width, gui_dialog_height, blendTable, 0, 0, 0, dialog_c[0],
                 dialog_c[1], dialog_c[2], dialog_a);
}

// Scripted dialogs follow the party unless the automatic camera is off. Others scroll by the game
// box outside combat; in combat they move to the line's camera point, or follow the party when it
// has none.
void GUI_Dialogs::FollowCamera() {
  if (scripted != 0) {
    if (AutoCameraOff == 0) FollowPartyCamera(1);
    return;
  }
  if (CombatLevelFlag == 0) {
    GameBoxScrollRoom = 1;
    return;
  }
  if (HasLine() && lines[size_t(currentLine)].cameraX >= 0)
    CameraStepToPoint(lines[size_t(currentLine)].cameraX, lines[size_t(currentLine)].cameraY);
  else
    FollowPartyCamera(1);
}

void StartDialog(const char* id, const char* fileName, const char* speaker, int32_t scripted,
                 int32_t boxFlag) {
  // The closing 1 is the camera flag, which lets a combat dialog turn to the party.
  Screens().dialogs.Start(id, fileName, speaker, scripted, boxFlag, 1);
}

void CloseDialog() { Screens().dialogs.Close(); }

void ApplyDialogBlending() {
  // The alpha byte becomes a share of 1: 51 gives 0.2. The table holds the result, so this must
  // run again after dialog_a, dialog_c or the screen's pixel format changes.
  const double a = dialog_a / 255.0;
  blendTable = MakeColourTableRgb(ScreenPixelFormat, blendTable, a, dialog_c[0], a, dialog_c[1], a,
                                  dialog_c[2]);
}

// The next ApplyDialogBlending may replace the table, so callers should ask again instead of
// keeping the pointer.
const ColourTable* DialogBlendTable() { return blendTable; }

// Without the leading :: the method would call itself.
void GameGui::ApplyDialogBlending() { ::ApplyDialogBlending(); }
void GameGui::StartDialog(const char* id, const char* dialogFile, const char* speaker,
                          int32_t scripted, int32_t boxFlag) {
  ::StartDialog(id, dialogFile, speaker, scripted, boxFlag);
}
void GameGui::ShowDialogLine(int32_t line) { Screens().dialogs.ShowLine(line); }
int32_t GameGui::AdvanceDialog() { return Screens().dialogs.AdvanceTime(); }
int32_t GameGui::NextDialogLine() { return Screens().dialogs.NextPage(); }
// Hides or shows the portrait, the text, the tinted box and the speaker's marker together, since
// both drawing methods test boxShown.
void GameGui::SetDialogSpeakerMarker(int32_t on) { Screens().dialogs.boxShown = on != 0 ? 1 : 0; }
