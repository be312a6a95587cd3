// The program layer's state goes back to its start with the reset that runs before each case.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gui/gui_services.h"
#include "main/kernel_messages.h"
#include "main/main_loop.h"
#include "main/sound/objects/sound.h"
#include "main/user_settings.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/console/console.h"

namespace {

// Walks from the newest tunable to the older ones, so the newest wins when a name occurs twice.
// Entries without a name are skipped, as strcmp cannot take null; an unknown name gives nullptr.
Adjustable* FindTunable(const char* name) {
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    if (tunable->name != nullptr && strcmp(tunable->name, name) == 0) return tunable;
  return nullptr;
}

// A handler that does nothing: the command below is only looked up, not run.
void Unused(const char*) {}

}  // namespace

TEST(ProgramState, ResetPutsEveryProgramRecordBackToItsStart) {
  // Each value set from here to the reset differs from the one expected afterwards, so a record
  // that the reset forgets fails its check. A new entry needs both halves: a changed value here
  // and its start value below.
  DebugMode = DebugMode2 = trybBD = 1;
  RendererChoice = VsyncSetting = 1;
  FullScreenFlag = 0;
  SoftwareScreenModeId = 3;
  HardwareScreenModeId = 4;
  SoundAvailable = MoviesEnabled = 0;
  CurrentLanguage = 2;
  strcpy(InstallDirectory, "elsewhere\\");
  LoopState.currentMode = MODE_LEVEL;
  LoopState.stackCount = 3;
  LoopState.recording = LoopState.screenshotRequest = 1;
  LoopState.clockStart = 12.0;
  ModeRequest = MODE_CREDITS;
  QuitRequested = GameClock.ClockRestartRequested = 1;
  LogicRateF = 0.0f;
  InterpolationFraction = 0.5f;
  GameClock.LogicTickCount = GameClock.ScriptCallsThisTick = GameClock.RenderedFrameCount = 9;
  // Just a value that is not null. No object lives at address 16, so nothing may follow this
  // pointer before the reset clears it.
  ActiveDisplayMode = reinterpret_cast<RendererDescriptor*>(uintptr_t(16));
  ShadowsAvailable = 1;
  ScreenshotNumber = 40;
  strcpy(KernelMessageTable.reportCaption, "Translated");
  LanguageTable[2].installed = 0;
  ShadowOption = 0;
  GameBoxScrollRoom = 1;
  BottomPanelHeight = 7;
  TheMusicPlayer.musicVolume = 1;
  TheMusicPlayer.voiceVolume = 2;
  Sound().SetSfxVolume(0.25);
  MusicOffAtStart = 1;
  TheConsole->visible = 1;
  // Puts text into the console, so that the line checks at the end have something to find if the
  // reset leaves it there.
  TheConsole->Printf("answer\n");

  ResetAllSubsystemState();

  // The values are joined with OR, so the result is 0 only when all of them are 0.
  EXPECT_EQ(DebugMode | DebugMode2 | trybBD, 0);
  EXPECT_EQ(RendererChoice, 0);
  EXPECT_EQ(VsyncSetting, 0);
  EXPECT_EQ(FullScreenFlag, 1);
  EXPECT_EQ(SoftwareScreenModeId, -1);
  EXPECT_EQ(HardwareScreenModeId, -1);
  EXPECT_EQ(SoundAvailable, 1u);
  EXPECT_EQ(MoviesEnabled, 1u);
  EXPECT_EQ(CurrentLanguage, 0u);
  EXPECT_STREQ(InstallDirectory, ".\\");
  EXPECT_EQ(LoopState.currentMode, MODE_NONE);
  EXPECT_EQ(LoopState.stackCount, 0);
  EXPECT_EQ(LoopState.recording | LoopState.screenshotRequest, 0);
  EXPECT_EQ(LoopState.clockStart, 0.0);
  EXPECT_EQ(ModeRequest, kNoModeRequest);
  EXPECT_EQ(QuitRequested, 0u);
  EXPECT_EQ(GameClock.ClockRestartRequested, 0);
  EXPECT_EQ(LogicRateF, 30.0f);
  EXPECT_EQ(InterpolationFraction, 0.0f);
  EXPECT_EQ(GameClock.LogicTickCount | GameClock.ScriptCallsThisTick | GameClock.RenderedFrameCount,
            0);
  EXPECT_EQ(ActiveDisplayMode, nullptr);
  EXPECT_EQ(ShadowsAvailable, 0);
  EXPECT_EQ(ScreenshotNumber, 1);
  EXPECT_STREQ(KernelMessageTable.reportCaption, "Nimbrel Message");
  EXPECT_EQ(LanguageTable[2].installed, 1);
  EXPECT_EQ(ShadowOption, 1);
  EXPECT_EQ(GameBoxScrollRoom, 0);
  EXPECT_EQ(BottomPanelHeight, 50);
  EXPECT_EQ(TheMusicPlayer.musicVolume, 100);
  EXPECT_EQ(TheMusicPlayer.voiceVolume, 100);
  EXPECT_DOUBLE_EQ(Sound().GetSfxVolume(), 1.0);
  EXPECT_EQ(MusicOffAtStart, 0);
  EXPECT_EQ(TheConsole->visible, 0);
  // The prompt "#_" belongs on the line at index kConsoleScrollBack, and the line before it must
  // be empty again.
  EXPECT_EQ(TheConsole->currentLine, kConsoleScrollBack);
  EXPECT_STREQ(TheConsole->lines[kConsoleScrollBack], "#_");
  EXPECT_STREQ(TheConsole->lines[kConsoleScrollBack - 1], "");
}

TEST(ProgramState, CommandsLinkedSinceStartAreDropped) {
  // Constructing a command links it into the list, which the lookup below confirms. It is still
  // alive when the reset runs, so the reset has to unlink it rather than count on its destructor.
  ConsoleCommand extra("h7_extra", Unused);
  ASSERT_EQ(FindConsoleCommand("h7_extra"), &extra);
  ResetAllSubsystemState();
  EXPECT_EQ(FindConsoleCommand("h7_extra"), nullptr);
  ASSERT_NE(ConsoleCommandList, nullptr);
  // The head must not keep a link to the dropped command, which is a local and dies at the end of
  // this case.
  EXPECT_EQ(ConsoleCommandList->newer, nullptr);
  // Commands that were there before the case must stay; emptying the whole list would fail here.
  EXPECT_NE(FindConsoleCommand("LogicRateF"), nullptr);
  EXPECT_NE(FindConsoleCommand("heal"), nullptr);
}

// "no_sound" is built before main (main_loop_commands.cpp); a tunable built in a case releases the
// loaded lines when it goes (the first destruction does), and the reset brings them back.
TEST(ProgramState, StaticTunablesKeepTheirPlaceValueAndLines) {
  // The head, the value and the line count are taken before anything changes, because the checks
  // after the reset compare with them instead of with fixed numbers.
  Adjustable* head = TunableList;
  Adjustable* noSound = FindTunable("no_sound");
  ASSERT_NE(noSound, nullptr);
  int32_t atStart = *static_cast<int32_t*>(noSound->variable);
  int32_t lines = TunableStore.lineCount;
  char error[16] = "";
  noSound->SetFromText("7", error);
  {
    // Declared before the tunable that points to it, so it is destroyed after it and the pointer
    // stays valid for the tunable's whole life.
    int32_t local = 0;
    IntAdjustable built("h7_local", &local);
    // A new tunable goes to the front of the list; leaving this block destroys it.
    EXPECT_EQ(TunableList, &built);
  }
  EXPECT_EQ(TunableStore.linesReleased, 1);
  ResetAllSubsystemState();
  // The same object must be in front again, with nothing newer linked to it, so no trace of the
  // destroyed local remains.
  EXPECT_EQ(TunableList, head);
  EXPECT_EQ(head->newer, nullptr);
  // The 7 set above must be gone: the reset restores the value as well as the list.
  EXPECT_EQ(*static_cast<int32_t*>(noSound->variable), atStart);
  EXPECT_EQ(TunableStore.loaded, 1);
  EXPECT_EQ(TunableStore.lineCount, lines);
  EXPECT_EQ(TunableStore.linesReleased, 0);
}
