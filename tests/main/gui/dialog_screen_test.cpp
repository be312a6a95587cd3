// The dialog screen on the adventure test location: a free-running dialog paged by its voices'
// time and by clicks, closing onto the screen it was opened over; a scripted one driven by the
// scriptlet entries; idle talk after a quiet minute.
#include "main/gui/dialog_screen.h"

#include <gtest/gtest.h>

#include "main/gui/dialog_speakers.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "tests/main/gui/adventure_fixture.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/sound_rig.h"

namespace {

class DialogScreen : public AdventureTest {
 protected:
  // One second of voice for the first line; the second line has none.
  SoundDataFiles files{{}, {{"talk_su_00.ogg", OggTone(1, 22050, 440.0, 1.0, 0.3)}}};
  ManualSoundTask task;
  GUI_Dialogs& dialogs = Screens().dialogs;
};

TEST_F(DialogScreen, AFreeRunningDialogFollowsItsVoiceThenClicksAndClosesAfterTheLastLine) {
  dialog_sound_control = 1;
  StartDialog("talk", "talk.dlg", "Vuzoz", 0, 0);
  ASSERT_EQ(CurrentGuiProc, &dialogs);
  EXPECT_EQ(dialogs.previous, &Screens().adventure);
  ASSERT_EQ(dialogs.lines.size(), 3u);
  EXPECT_EQ(dialogs.lines[1].text, "The second.");
  EXPECT_EQ(dialogs.lines[2].speakerId, bob->id);  // found by name
  EXPECT_STREQ(dialogs.baseName, "talk");
  EXPECT_EQ(dialogs.currentLine, 0);
  // The voice's second and half a second more, at 1/30 s a tick without a tick clock.
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(dialogs.currentLine, 0);
  EXPECT_NEAR(dialogs.voiceTime, 1.0, 0.05);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(dialogs.currentLine, 1);
  // No voice: the line waits for a click, however long.
  EXPECT_EQ(dialogs.voiceTime, 0.0);
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_EQ(dialogs.currentLine, 1);
  Click(10, 10);
  EXPECT_EQ(dialogs.currentLine, 2);
  Click(10, 10);
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  EXPECT_TRUE(dialogs.lines.empty());
  EXPECT_EQ(dialogs.currentLine, -1);
}

TEST_F(DialogScreen, AMissingFileOrSectionOpensNothing) {
  StartDialog("absent", "talk.dlg", "", 0, 0);
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  StartDialog("talk", "nothing.dlg", "", 0, 0);
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  EXPECT_TRUE(dialogs.lines.empty());
}

// The scriptlet's entries: the box hidden until the marker is set, lines chosen by index, the
// time and the pages advanced by the scriptlet.
TEST_F(DialogScreen, AScriptedDialogIsDrivenByItsEntries) {
  dialog_sound_control = 1;
  Gui().StartDialog("talk", "talk.dlg", nullptr, 1, 0);
  ASSERT_EQ(CurrentGuiProc, &dialogs);
  EXPECT_EQ(dialogs.boxShown, 0);
  EXPECT_EQ(dialogs.currentLine, -1);
  EXPECT_EQ(Gui().AdvanceDialog(), 1);  // no line yet
  Gui().ShowDialogLine(7);              // outside: nothing
  EXPECT_EQ(dialogs.currentLine, -1);
  Gui().ShowDialogLine(0);
  Gui().SetDialogSpeakerMarker(1);
  EXPECT_EQ(dialogs.boxShown, 1);
  EXPECT_EQ(dialogs.Update(), 0);  // the scriptlet's, not the screen's
  int ticks = 1;
  while (Gui().AdvanceDialog() == 0 && ticks < 100) ++ticks;
  EXPECT_NEAR(ticks, 45, 1);  // the voice's second and half a second
  EXPECT_EQ(dialogs.currentLine, 1);
  EXPECT_EQ(Gui().NextDialogLine(), 1);  // line 2
  EXPECT_EQ(Gui().NextDialogLine(), 1);  // past the last: the scriptlet ends it
  EXPECT_EQ(CurrentGuiProc, &dialogs);
  CloseDialog();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
}

TEST_F(DialogScreen, IdleTalkStartsAfterAQuietMinuteAndNeverWhileAButtonIsHeld) {
  EXPECT_STREQ(SpeakerCode("dadizori"), "su");
  EXPECT_STREQ(SpeakerCode("ann"), "");  // not in the table: no voice, no idle talk
  TestHero* dadizori = Hero("Dadizori", 22, 30, 30);
  RefreshHeroList();
  SelectHero(dadizori);
  GuiInput hold;
  hold.buttonsDown = 2;
  Step(hold);
  for (int i = 0; i < 2000; ++i) Step();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  GuiInput release;
  release.buttonsUp = 2;
  Step(release);
  // A held button sets the count back to 0 and its tick counts 1; 1800 more make 1801.
  int quiet = 1;  // the release's tick
  for (; CurrentGuiProc != &dialogs && quiet < 3000; ++quiet) Step();
  EXPECT_EQ(quiet, 1801);
  ASSERT_EQ(CurrentGuiProc, &dialogs);
  EXPECT_EQ(dialogs.lines[0].text, "So quiet.");
  // ann has no speaker code: a quiet minute passes without talk.
  CloseDialog();
  SelectHero(ann);
  for (int i = 0; i < 1900; ++i) Step();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
}

}  // namespace
