// Running scriptlets: the per-tick step, the waits, skipping, the queue, and scriptlets that
// start others or replace the world from inside their own step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_services.h"
#include "main/script/natives/natives.h"
#include "tests/main/script/scriptlets/scriptlet_fixture.h"
#include "tests/support/gui_double.h"

namespace scriptlet_test {
namespace {

using ScriptletRun = ScriptletTest;

// The step (1-based) in which the sound after the DELAY line starts.
TEST_F(ScriptletRun, DelayLetsTheNextLineRunThatManyTicksAfterIt) {
  // DELAY(0) lets the sound start in step 1 along with the DELAY line itself, and DELAY(3) in step
  // 4. The 12 steps leave room for the longest case, 7, which starts in step 8; startedAt stays -1
  // if the sound never comes.
  for (int32_t ticks : {0, 1, 3, 7}) {
    recorder->Clear();
    Begin("delay", {"DELAY(" + std::to_string(ticks) + ")", "SOUND(\"after.wav\")"});
    int32_t startedAt = -1;
    for (int32_t step = 1; step <= 12 && startedAt < 0; ++step) {
      Steps(1);
      if (!Calls("StartSound").empty()) startedAt = step;
    }
    EXPECT_EQ(startedAt, 1 + ticks) << ticks;
  }
}

// Whole game ticks are needed here, not just scriptlet steps, because the runner has to walk for
// WAITFORACTOR to end.
TEST_F(ScriptletRun, WalkToDoesNotWaitAndWaitForActorWaitsUntilTheWalkerIsIdle) {
  Begin("walk", {"WALKTO(\"runner\", \"gate\")", "SOUND(\"walking.wav\")",
                 "WAITFORACTOR(\"runner\")", "SOUND(\"arrived.wav\")"});
  Ticks(1);
  EXPECT_EQ(Calls("StartSound"), "StartSound(walking.wav, 0 0 0, 1)");
  EXPECT_FALSE(runner->IsIdle());
  int32_t ticks = TicksToEnd(600);
  // TicksToEnd gives -1 when the scriptlet is still running after 600 ticks, so this also stops
  // the test on a walk that never ends.
  ASSERT_GT(ticks, 3);
  EXPECT_EQ(Calls("StartSound"),
            "StartSound(walking.wav, 0 0 0, 1) StartSound(arrived.wav, 0 0 0, 1)");
  int32_t px = 0, py = 0;
  runner->WalkMapPoint(&px, &py);
  // The gate lies at the centre of cell 30,20, which is 244,164. Dividing by the cell size accepts
  // a stop anywhere within that cell: 244 / 8 is 30.
  EXPECT_EQ(px / kCell, 30);
  EXPECT_EQ(py / kCell, 20);
}

TEST_F(ScriptletRun, AnimationQueuesTheLiteralNameWithLoopAndParameterAndGoesOn) {
  Begin("anim", {"ANIMATION(\"runner\", \"idle\", 2, 5)", "SOUND(\"on.wav\")"});
  Steps(1);
  ASSERT_TRUE(Queued(*runner, kCmdAnimation));
  // The command may have been taken up as the current one already or still wait at the ring's
  // output end, the same two places Queued looks in.
  const ActorCommand& c = runner->queue.currentCommand != nullptr
                              ? *runner->queue.currentCommand
                              : runner->queue.commands[runner->queue.cmdOut];
  EXPECT_STREQ(runner->CommandName(c), "idle");
  EXPECT_EQ(c.animation.isKind, 0);
  EXPECT_EQ(c.animation.loopCount, 2);
  EXPECT_EQ(c.animation.reverse, 1);  // the parameter is the reverse flag, as for the natives
  EXPECT_EQ(Calls("StartSound"), "StartSound(on.wav, 0 0 0, 1)");
}

TEST_F(ScriptletRun, ZoomDollyAndHeightsWithoutTimeActAtOnce) {
  struct Case {
    const char* line;
    float target, speed;
  };
  zoom_speed = 0.05f;
  // The percentage becomes a factor, and 300 is held at 2.0. With no time given the speed is
  // zoom_speed, with a time of zero or less it is 1.0, and a time of 100 spreads the distance of
  // 0.5 over 30 ticks. For DOLLY with a negative time the speed equals the whole distance from 1.0
  // to 1.5.
  const Case cases[] = {
      {"ZOOM(50)", 1.0f, 0.05f},
      {"ZOOM(150, 0)", 1.5f, 1.0f},
      {"ZOOM(300, -20)", 2.0f, 1.0f},
      {"ZOOM(150, 100)", 1.5f, 0.5f * 0.033333335f},
      {"DOLLY(\"far\", -5, 150)", 1.5f, 0.5f},
  };
  for (const Case& c : cases) {
    // The speed of a timed zoom depends on the distance still to go, so each case must start from
    // the same zoom.
    Zoom = 1.0f;
    Begin("zoom", {c.line, "DELAY(5)"});
    Steps(1);
    EXPECT_FLOAT_EQ(ZoomTarget, c.target) << c.line;
    EXPECT_FLOAT_EQ(ZoomSpeed, c.speed) << c.line;
  }
  // Left by the DOLLY case, which therefore has to be the last one: the point "far" has x 484, and
  // 484 - 320 gives 164.
  EXPECT_EQ(ViewScroll.targetX, Centre(60) - 320);
  Zoom = 1.0f;
  Begin("zoom", {"ZOOM(150, 100)", "DELAY(100)"});
  Steps(1);
  int32_t ticks = 0;
  // At 0.5 / 30 a tick the way from 1.0 to 1.5 takes about 30 ticks. The tolerance of one below
  // allows for float rounding, and the bound of 100 ends the loop should the zoom never arrive.
  while (Zoom < 1.5f && ticks < 100) {
    UpdateZoomAndScroll();
    ++ticks;
  }
  EXPECT_NEAR(ticks, 30, 1);
  Begin("down", {"ACTOR_GOINDOWN(\"walker\", 40, 0)", "SOUND(\"down.wav\")"});
  Steps(1);
  EXPECT_FLOAT_EQ(*world.walker->z, 40.0f);
  EXPECT_EQ(Calls("StartSound"), "StartSound(down.wav, 0 0 0, 1)");
}

// A speed of 100 moves the actor one unit a step, so a target of 3 is reached in the third step,
// and the next line runs in that same step.
TEST_F(ScriptletRun, ActorGoInDownMovesBySpeedUntilTheTargetAndFindsItsActorEachTick) {
  *world.walker->z = 0.0f;
  Begin("down", {"ACTOR_GOINDOWN(\"walker\", 3, 100)", "SOUND(\"down.wav\")"});
  Steps(1);
  EXPECT_FLOAT_EQ(*world.walker->z, 1.0f);
  Steps(2);
  EXPECT_FLOAT_EQ(*world.walker->z, 3.0f);
  EXPECT_EQ(Calls("StartSound"), "StartSound(down.wav, 0 0 0, 1)");
  // An actor deleted during the wait ends it.
  recorder->Clear();
  Begin("down", {"ACTOR_GOINDOWN(\"walker\", 50, 100)", "SOUND(\"gone.wav\")"});
  Steps(1);
  RemoveObject(world.walker);
  // The fixture's pointer is cleared along with the removal so that nothing later follows it to
  // the removed actor.
  world.walker = nullptr;
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "StartSound(gone.wav, 0 0 0, 1)");
}

// The guard's huge delay keeps it from becoming idle and the huge panorama height keeps
// PANORAMA_OFF from finishing. Only scriptlet steps run, so no game tick moves the fade on. The
// bound is exact: nothing after kScriptletWaitBound - 1 steps, the next line one step later.
TEST_F(ScriptletRun, WaitsThatCannotEndGiveUpAfterSixtySecondsAndSaySo) {
  world.guard->QueueDelay(1000000);
  for (const char* line : {"FADE_OUT", "WAITFORACTOR(\"guard\")", "PANORAMA_OFF"}) {
    recorder->Clear();
    gui_panorama_height = 1000000;
    Begin("stuck", {line, "SOUND(\"late.wav\")"});
    Steps(kScriptletWaitBound - 1);
    EXPECT_EQ(Calls("StartSound"), "") << line;
    Steps(1);
    EXPECT_EQ(Calls("StartSound"), "StartSound(late.wav, 0 0 0, 1)") << line;
    EXPECT_NE(GameLog().find(std::string("Scriptlet wait given up after 1800 ticks: ") + line),
              std::string::npos);
  }
  recorder->Clear();
  // The bound is for waits on something else, not for DELAY: after 2000 steps, past the 1800 of
  // the bound, a DELAY(5000) is still waiting.
  Begin("long", {"DELAY(5000)", "SOUND(\"never.wav\")"});
  Steps(2000);
  EXPECT_EQ(ScriptletRunning(), 1);
  EXPECT_EQ(Calls("StartSound"), "");
}

TEST_F(ScriptletRun, FadeOutOnABlackScreenEndsInTheSameTick) {
  // Level and target are both at black already, so the wait finds its condition met in the step
  // that starts it and the next line follows at once.
  FadeLevel = FadeTarget = 1.0f;
  Begin("fade", {"FADE_OUT", "SOUND(\"dark.wav\")"});
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "StartSound(dark.wav, 0 0 0, 1)");
}

TEST_F(ScriptletRun, TheDialogWaitEndsWithTheLineOrAfterAClick) {
  DialogAnswers answers(0, 1);
  Begin("talk",
        {"DIALOG_INIT(\"vuzoz\", \"talk.dlg\")", "DIALOG_DISPLAY(3)", "SOUND(\"said.wav\")"});
  Steps(3);
  EXPECT_EQ(Calls("StartDialog"), "StartDialog(vuzoz, talk.dlg, null, 1, 0)");
  EXPECT_EQ(Calls("ShowDialogLine"), "ShowDialogLine(3)");
  // No click yet: the line goes on.
  EXPECT_EQ(Calls("StartSound"), "");
  // From here the double reports a click, and a single further step is enough to end the wait and
  // run the next line.
  answers.advance = 1;
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "StartSound(said.wav, 0 0 0, 1)");
  EXPECT_EQ(Calls("SetDialogSpeakerMarker"),
            "SetDialogSpeakerMarker(0) SetDialogSpeakerMarker(1) "
            "SetDialogSpeakerMarker(0)");
}

// Outside skip mode a hold costs the wait one tick; inside, a hold with no fresh wait no
// longer stops the scriptlet for ever, and a passed-over wait never runs its action later.
TEST_F(ScriptletRun, TheHoldFlagDelaysAWaitButNeverStopsASkippedScriptlet) {
  // DELAY(2) alone would let the sound start in step 3. The hold set by GUI_CREDITS costs one step
  // more, so step 3 is still silent and step 4 plays it.
  Begin("held", {"GUI_CREDITS", "DELAY(2)", "SOUND(\"held.wav\")"});
  Steps(3);
  EXPECT_EQ(Calls("StartSound"), "");
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "StartSound(held.wav, 0 0 0, 1)");

  recorder->Clear();
  Begin("skipped", {"DELAY(100)", "GUI_CREDITS", "ANIMATION(\"runner\", \"walk\")", "GUI_CREDITS",
                    "SOUND(\"skipped.wav\")"});
  // The skip is asked for while DELAY(100) is waiting. Both GUI_CREDITS lines still open the
  // credits and the sound still plays, but the ANIMATION between them must leave nothing in the
  // runner's queue.
  Steps(1);
  SkipScriptlet();
  Steps(4);
  EXPECT_EQ(ScriptletRunning(), 0);
  EXPECT_EQ(Calls("StartSound"), "StartSound(skipped.wav, 0 0 0, 1)");
  EXPECT_EQ(Calls("OpenCredits"), "OpenCredits() OpenCredits()");
  EXPECT_FALSE(Queued(*runner, kCmdAnimation));
}

TEST_F(ScriptletRun, ASkipRunsTheRestAtOnceShowingNoDialog) {
  DialogAnswers answers(0, 0);
  dialog_sound_control = 1;
  Begin("talk", {"DIALOG_INIT(\"vuzoz\", \"a.dlg\")", "DIALOG_DISPLAY(1)",
                 "DIALOG_INIT(\"vuzoz\", \"b.dlg\")", "DIALOG_DISPLAY(2)", "PANORAMA_OFF",
                 "SOUND(\"end.wav\")"});
  gui_panorama = 1;
  Steps(2);
  // The first dialog has been started by now. Clearing its calls means that a dialog call found
  // below can only come from the skipped part.
  recorder->Clear();
  SkipScriptlet();
  Steps(1);
  EXPECT_EQ(ScriptletRunning(), 0);
  EXPECT_EQ(Calls("StartDialog"), "");
  EXPECT_EQ(Calls("ShowDialogLine"), "");
  // Lines that change the state of the game still take effect in a skip: the panorama is off,
  // although PANORAMA_OFF would otherwise wait.
  EXPECT_EQ(gui_panorama, 0);
  EXPECT_EQ(Calls("StartSound"), "StartSound(end.wav, 0 0 0, 1)");
}

TEST_F(ScriptletRun, NoSkipHoldsUntilTheScriptletHasEnded) {
  Begin("firm", {"NO_SKIP", "DELAY(3)", "SOUND(\"firm.wav\")"});
  Steps(1);
  SkipScriptlet();
  // The request is refused outright rather than kept for later. DELAY(3) then runs its normal
  // course, with the sound due in step 4 of the five taken here.
  EXPECT_EQ(Scriptlets.SkipRequest, 0);
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "");
  Steps(3);
  EXPECT_EQ(Calls("StartSound"), "StartSound(firm.wav, 0 0 0, 1)");
  EXPECT_EQ(ScriptletRunning(), 0);
  // A second scriptlet without NO_SKIP shows that the ban does not carry over: its DELAY(30) is
  // cut short in the step after the request.
  Begin("soft", {"DELAY(30)", "SOUND(\"soft.wav\")"});
  Steps(1);
  SkipScriptlet();
  Steps(1);
  // The recorder was not cleared, so the longer prefix leaves out the earlier firm.wav.
  EXPECT_EQ(Calls("StartSound(soft"), "StartSound(soft.wav, 0 0 0, 1)");
}

TEST_F(ScriptletRun, OnlyTheLastQueuedNameOfThreeOrMoreCharactersStartsAfterwards) {
  AddScriptlet("first", {"SOUND(\"first.wav\")"});
  AddScriptlet("second", {"SOUND(\"second.wav\")"});
  AddScriptlet("ab", {"SOUND(\"ab.wav\")"});
  Begin("main", {"DELAY(1)"});
  QueueScriptlet("first");
  // There is room for one queued name, and the second replaces the first, so first.wav is never
  // heard.
  QueueScriptlet("second");
  Steps(3);
  EXPECT_EQ(Calls("StartSound"), "StartSound(second.wav, 0 0 0, 1)");
  recorder->Clear();
  // The name "ab" has a file of its own but only two characters, so it is ignored rather than
  // missing.
  Begin("main", {"ADDONSCRIPTLET(\"ab\")"});
  Steps(3);
  EXPECT_EQ(Calls("StartSound"), "");
  // With none running, a queued scriptlet begins at once.
  QueueScriptlet("first");
  EXPECT_EQ(ScriptletRunning(), 1);
}

TEST_F(ScriptletRun, ResetRestoresActorsZoomAndCamera) {
  Begin("camera", {"AUTOCAMERA_OFF", "ZOOM(200, 0)", "MP3_PLAY(\"theme\")", "DELAY(10)"});
  Steps(1);
  EXPECT_EQ(AutoCameraOff, 1);
  // Changed after ZOOM(200, 0) has set ZoomSpeed to 1.0, so the 0.25 below shows that the reset
  // takes the setting as it is now.
  zoom_speed = 0.25f;
  ResetScriptlets();
  EXPECT_EQ(AutoCameraOff, 0);
  EXPECT_FLOAT_EQ(ZoomTarget, 1.0f);
  EXPECT_FLOAT_EQ(ZoomSpeed, 0.25f);
  EXPECT_EQ(ScriptletRunning(), 0);
  EXPECT_TRUE(Queued(*runner, kCmdSetIdleAnimation));
  EXPECT_TRUE(Queued(*runner, kCmdCustomWalk));
  EXPECT_TRUE(Queued(*runner, kCmdEnableIdle));
  EXPECT_EQ(
      Calls("MusicPlayer::"),
      "MusicPlayer::Play(2, theme, 0) MusicPlayer::SelectSlot(2, 5) MusicPlayer::SelectSlot(0, 5)");
}

// A script function that begins another scriptlet, and one that replaces the world, both run
// from GO_RUNFUN inside the scriptlet's own step.
TEST_F(ScriptletRun, AScriptletBegunOrResetFromItsOwnStepIsFreedAfterTheStep) {
  RegisterScriptFunction("StartScriptlet", NativeStartScriptlet);
  RegisterScriptFunction("resetworld", [](const ScriptValue*) {
    ResetWorld();
    return ScriptValue::None();
  });
  scripts.Add("starter.s",
              "function begin() { StartScriptlet(\"second\"); };\n"
              "function wipe() { resetworld(); };\n");
  AddObject(new StubObject("starter", RegisterScripterFromSource("starter", "starter")));
  AddScriptlet("second", {"SOUND(\"second.wav\")"});
  // The first step calls begin(), which replaces the running scriptlet. The old one must not go on
  // to its sound, and the new one waits for the next step, so step 1 is silent yet a scriptlet is
  // running.
  Begin("first", {"GO_RUNFUN(\"starter\", \"begin\")", "SOUND(\"first.wav\")"});
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "");
  EXPECT_EQ(ScriptletRunning(), 1);
  Steps(1);
  EXPECT_EQ(Calls("StartSound"), "StartSound(second.wav, 0 0 0, 1)");
  EXPECT_EQ(ScriptletRunning(), 0);

  // wipe() empties the world while this scriptlet is being stepped. The step must notice that and
  // stop before the SOUND line. The runner and the world's objects have left the world list here,
  // so nothing after this may count on them.
  Begin("third", {"GO_RUNFUN(\"starter\", \"wipe\")", "SOUND(\"third.wav\")"});
  Steps(1);
  EXPECT_EQ(ScriptletRunning(), 0);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
  EXPECT_EQ(Calls("StartSound(third"), "");
}

}  // namespace
}  // namespace scriptlet_test
