// The command table against the small world: a scriptlet of every command kind played tick by
// tick and the same one skipped from its first line, and the commands with rules of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/scriptlets/scriptlet_internal.h"
#include "tests/main/script/scriptlets/scriptlet_fixture.h"
#include "tests/support/beam_spawn_notes.h"
#include "tests/support/gui_double.h"
#include "tests/support/object_scripts.h"

namespace scriptlet_test {
namespace {

class ScriptletCommands : public ScriptletTest {
 protected:
  // What a played and a skipped scriptlet must agree on once the world has settled: where the
  // actors stand (walk-map cell, heading, height), their state and links, objects' flags, items'
  // owners, the door's position, the walk marks, the party, the view and the letterbox.
  std::string Settled() {
    // Positions are written as cells, headings to two decimals and heights rounded to whole
    // numbers, so a played walk and a skipped one that end a fraction apart still give equal text.
    std::ostringstream out;
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
      out << object->GetName() << " enabled=" << object->enabled << " kill=" << object->to_kill;
      if (object->IsActor() != 0) {
        // The cast is valid only because IsActor was asked first; object[0] is the object itself.
        auto& actor = static_cast<Actor&>(object[0]);
        int32_t px = 0, py = 0;
        actor.WalkMapPoint(&px, &py);
        char heading[32];
        snprintf(heading, sizeof heading, "%.2f", NormalisedHeading(*actor.angle));
        out << " cell=" << px / kCell << "," << py / kCell << " heading=" << heading
            << " z=" << std::lround(*actor.z) << " state=" << actor.anim.state
            << " links=" << actor.linking.linkCnt << " idle=" << actor.IsIdle();
      }
      if (object->IsItem() != 0) {
        auto& item = static_cast<Item&>(object[0]);
        out << " owner=" << item.ownerName << " place=" << *item.place;
      }
      if (object == world.door) out << " at=" << *world.door->pos_x << "," << *world.door->pos_y;
      out << '\n';
    }
    // Each area line is the name, the walk mode and the walk map, in list order, which the
    // expectations in the test rely on.
    for (const AreaPolygon* area = AreaPolygonList(); area != nullptr; area = area->next)
      out << "area " << area->name << ' ' << int(area->walkMode) << ' ' << area->walkMap << '\n';
    out << "party";
    for (int32_t i = 0; i < ActiveHeroCount; ++i) out << ' ' << ActiveHeroList[i]->GetName();
    out << "\nzoom=" << Zoom << " fade=" << FadeLevel << " panorama=" << gui_panorama << ','
        << gui_panorama_height << " autocamera=" << int(AutoCameraOff) << '\n';
    return out.str();
  }

  // One scriptlet runs all of these, so their order matters. Switches are put back near the end
  // (PANORAMA_OFF, IDLE_ON, AUTOCAMERA_ON, GUI_ENABLE), WAITFORACTOR follows the WALKTO it waits
  // for, and the door is set to 40,50 before ABA_MOVE sends it to 60,50. "nobody" stands for an
  // actor that is not there.
  static std::vector<std::string> EveryCommand() {
    return {"PANORAMA_ON",
            "GUI_DISABLE",
            "GUI_CUTSCENE",
            "AUTOCAMERA_OFF",
            "MP3_PLAY(\"theme\")",
            "PLACEHEROES(\"court\", 0)",
            "PLACE(\"walker\", \"door\", 0)",
            "WALKTO(\"runner\", \"gate\")",
            "IDLE_OFF(\"runner\")",
            "WALK_ANIMATION(\"runner\", \"walk\", 150)",
            "IDLE_ANIMATION(\"walker\", \"idle\")",
            "ACTORSETSTATE(\"guard\", 12)",
            "ANIMATION(\"walker\", \"walk\", 1)",
            "SYSTEMANIMATION(\"walker\", \"walk\")",
            "USEANIMATION(\"walker\", \"key\")",
            "ATTACK(\"vuzoz\")",
            "FAST_ANIMATION(\"walker\", \"idle\")",
            "ACTOR_MORPH(\"nobody\", \"a\", \"b\", \"c\")",
            "DIALOG_INIT(\"vuzoz\", \"talk.dlg\", \"lamia\")",
            "DIALOG_DISPLAY(1)",
            "DIALOG_SHOW(0)",
            "SOUND(\"bell.wav\")",
            "PLAYAVI(\"intro\", 1, 2, 3)",
            "EARTHQUAKE(10)",
            "SIGNATURE_ON(2)",
            "SIGNATURE_OFF",
            "ABA_POS(\"door\", 40, 50)",
            "ABA_STATE(\"door\", 2)",
            "IMPULSEOBJECT(\"door\", 1)",
            "WAITFORANIMATION(\"door\", 1)",
            "ABA_MOVE(\"door\", 60, 50, 5)",
            "DISABLEOBJECT(\"key\", 1)",
            "ASSIGN_ITEM(\"lamia\", \"key\")",
            "DELETEOBJECT(\"clip\")",
            "ALLOW_WALK_IN_AREA(\"gateway\", 0)",
            "FORBID_WALK_IN_AREA(\"empty\", 0)",
            "WALKAREA(\"court\", 1, 1)",
            "WALK_ON_SCENERY_TRACK(\"walker\", \"gateway\", 50)",
            "ZOOM(150, 50)",
            "DOLLY(\"far\", 100)",
            "ACTOR_GOINDOWN(\"guard\", 20, 200)",
            "FX_WEAPON(\"walker\", 3)",
            "VOLTAGE(\"guard\")",
            "ROCKET(\"walker\", 1, 2, 3)",
            "WEAPON(\"runner\", \"dude\")",
            "SETHERO(\"lamia\", 0)",
            "GO_RUNFUN(\"teller\", \"tell\")",
            "GUI_CREDITS",
            "WAITFORACTOR(\"runner\")",
            "DELAY(3)",
            "FADE_OUT",
            "FADE_BLACK",
            "FADE_IN",
            "PANORAMA_OFF",
            "MP3_FADE",
            "STOP_HEROES",
            "IDLE_ON(\"runner\")",
            "AUTOCAMERA_ON",
            "GUI_ENABLE",
            "GUI_NORMAL",
            "GUI_ENDDEMO",
            "GUI_GAMEOVER",
            "ADDONSCRIPTLET(\"ab\")"};
  }

  // Plays (or skips from the first line) the scriptlet, lets the world settle, and answers what
  // it settled to.
  std::string RunEveryCommand(bool skip) {
    // Set before the first line runs; the settled text shows it again as the 6 in "panorama=0,6".
    gui_panorama_height = 6;
    DialogAnswers answers(1, 1);
    Begin("all", EveryCommand());
    // Skipped before any tick, so not one line has been played the normal way.
    if (skip) SkipScriptlet();
    zoom_speed = 0.05f;
    int32_t ticks = TicksToEnd(3000);
    EXPECT_GT(ticks, 0);
    // Until every actor has done what it was given (the slow walker's scenery track too).
    for (int32_t tick = 0; tick < 5000 && !AllIdle(); ++tick) GameTick();
    // Idle actors say nothing about the rest of the world, such as the door, the zoom or the fade,
    // so it gets another 60 ticks before it is read.
    Ticks(60);
    return Settled();
  }
  // Only actors are asked; other objects in the list are passed over. A world without actors
  // counts as idle.
  static bool AllIdle() {
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
      if (object->IsActor() != 0 && !static_cast<Actor*>(object)->IsIdle()) return false;
    return true;
  }
};

TEST_F(ScriptletCommands, EveryCommandPlayedOrSkippedFromTheStartEndsInTheSameState) {
  // VOLTAGE's arc is noted with the other seams' calls.
  BeamSpawnNotes beams([this](const std::string& call) { recorder->Record(call); });
  // Both texts are copies, taken before the world is rebuilt further down, so they stay valid for
  // the comparison at the end.
  std::string played = RunEveryCommand(false);
  std::string calls = recorder->Text();
  // Each entry is one unbroken piece of the record, since adjacent literals join: its calls must
  // come in this order with no other recorded call between them. The entry that ends in
  // "SpawnLuk(" leaves the arguments of that call open.
  for (const char* call :
       {"DisableGui() OpenAdvCutscene() MusicPlayer::Play(2, theme, 0) MusicPlayer::SelectSlot(2, "
        "5) "
        "FocusCameraOn(vuzoz)",
        "StartDialog(vuzoz, talk.dlg, lamia, 1, 0) SetDialogSpeakerMarker(0) "
        "ShowDialogLine(1) SetDialogSpeakerMarker(1)",
        "StartSound(bell.wav, 0 0 0, 1) PlayMovie(intro, 1, 2, 3) ShowSignature(2) HideSignature()",
        // FX_WEAPON's flash: the walker's model has no "two_hands", so only its smoke shows.
        "SpawnBitmapEffect(texture smoke2 at -226.14 109.27 0.50 scale 0.00 speed 1.00 "
        "colour 1.00 1.00 1.00) SpawnLuk(",
        "OpenCredits()", "MusicPlayer::SelectSlot(3, 1)",
        "EnableGui() EnableGui() OpenDemoEnd() OpenCmbGameOver()"})
    EXPECT_NE(calls.find(call), std::string::npos) << call << "\n" << calls;
  // Comes from the GO_RUNFUN line, which has the teller's script run its function "tell".
  EXPECT_EQ(NativeWorldNotes(), "teller.noted(told)");
  // The runner must have arrived where WALKTO sent it: cell 30,20 with heading 1.50.
  EXPECT_NE(played.find("runner enabled=1 kill=0 cell=30,20 heading=1.50"), std::string::npos)
      << played;
  EXPECT_NE(played.find("guard enabled=1 kill=0 cell="), std::string::npos);
  // State 12 is the one ACTORSETSTATE gave the guard, and z=20 agrees with the first number of its
  // ACTOR_GOINDOWN line.
  EXPECT_NE(played.find("z=20 state=12"), std::string::npos) << played;
  EXPECT_EQ(played.find("clip "), std::string::npos);  // deleted
  // The key shows two commands at once: DISABLEOBJECT left it with enabled=0, and ASSIGN_ITEM
  // still gave it to lamia and set its place to 1.
  EXPECT_NE(played.find("key enabled=0 kill=0 owner=lamia place=1"), std::string::npos) << played;
  // The forbidden area "empty" reads mode 1 and the allowed "gateway" mode 2, both on map 0.
  // WALKAREA gave "court" mode 2 and moved it to map 1.
  EXPECT_NE(played.find("area empty 1 0\narea gateway 2 0\narea court 2 1"), std::string::npos)
      << played;
  // SETHERO with 0 took lamia out, so vuzoz is the only name left; the line break in the text
  // makes sure nobody follows him.
  EXPECT_NE(played.find("party vuzoz\n"), std::string::npos) << played;
  EXPECT_NE(played.find("panorama=0,6 autocamera=0"), std::string::npos) << played;

  // The second run needs a fresh world inside the same test, so the fixture is taken down and set
  // up again by hand with the reset between the two. The framework's own TearDown then ends this
  // second world.
  TearDown();
  ResetAllSubsystemState();
  SetUp();
  std::string skipped = RunEveryCommand(true);
  // A skipped scriptlet must neither start the dialog nor show a line of it, although the played
  // one did both; apart from that the two runs have to settle to the same text.
  EXPECT_EQ(Calls("StartDialog"), "");
  EXPECT_EQ(Calls("ShowDialogLine"), "");
  EXPECT_EQ(played, skipped);
}

TEST_F(ScriptletCommands, WeaponQueuesTheLinkWithoutLeakingAUsePerLine) {
  ModelTemplate* model = runner->model;
  ASSERT_NE(model, nullptr);
  // Taken before the scriptlet runs, so the later counts are compared with it and do not depend on
  // who else uses the model.
  int32_t uses = ModelManager().NodeOf(model)->useCount;
  Begin("arm", {"WEAPON(\"runner\", \"dude\")", "WEAPON(\"runner\", \"dude\", 1)", "DELAY(5)"});
  Steps(1);
  std::string queued;
  // Walks the ring from the oldest command to the free place at cmdIn, wrapping at
  // kCommandRingSize, and removes nothing.
  for (int32_t i = runner->queue.cmdOut; i != runner->queue.cmdIn; i = (i + 1) % kCommandRingSize) {
    const ActorCommand& c = runner->queue.commands[i];
    // A link command carries text, read through CommandSecond, while the others here carry a
    // number; reading a command the other way would give a meaningless value.
    queued += std::to_string(c.code) + ":" +
              (c.code == kCmdActivateLink ? std::string(runner->CommandSecond(c))
                                          : std::to_string(c.values.number)) +
              " ";
  }
  // Each WEAPON line queues two commands. The line without a third argument gives one_hand and 0,
  // the one with 1 gives two_hands and 1.
  EXPECT_EQ(queued, "32:one_hand 34:0 32:two_hands 34:1 ");
  // Each queued link holds one use; the lines themselves keep none.
  EXPECT_EQ(ModelManager().NodeOf(model)->useCount, uses + 2);
  // Dropping the queue must release the use held by each link command that was never carried out,
  // so the count returns to its start.
  runner->StopQueue();
  EXPECT_EQ(ModelManager().NodeOf(model)->useCount, uses);
  // The link and the state are set by hand, because the queued commands above were dropped before
  // they could set them. The WEAPON line of "disarm" has to bring both back to 0 within one step.
  runner->linking.linkCnt = 1;
  runner->anim.state = 1;
  Begin("disarm", {"WEAPON(\"runner\", \"\")", "DELAY(5)"});
  Steps(1);
  EXPECT_EQ(runner->linking.linkCnt, 0);
  EXPECT_EQ(runner->anim.state, 0);
}

TEST_F(ScriptletCommands, AssignItemMergesStackablesAndGivesTheRest) {
  scripts.Add(
      "clip2.s",
      ItemScriptText(
          "int nameID;\nfunction init() { nameID = 77; place = 0; type = 10; counter = 3; };"));
  // The new item goes to the world through AddObject and is not deleted here.
  auto* loose = new Item(RegisterScripterFromSource("clip2", "clip2"));
  AddObject(loose);
  *world.clip->type = 10;
  // The last line names an owner who is not there and an object that is no item; it has no
  // expectation of its own and must only do no harm.
  Begin("give", {"ASSIGN_ITEM(\"vuzoz\", \"clip2\")", "ASSIGN_ITEM(\"lamia\", \"key\")",
                 "ASSIGN_ITEM(\"nobody\", \"walker\")"});
  Steps(1);
  // The loose clip's 3 are added to the 5 already in vuzoz's clip, giving 8. That needs equal
  // types, which is why the clip's type was set to 10 above.
  EXPECT_EQ(*world.clip->counter, 8);
  // The item is only marked here, so it can still be read after the step; the emptied stack is not
  // kept as a second item.
  EXPECT_EQ(loose->to_kill, 1);
  EXPECT_STREQ(world.key->ownerName, "lamia");
  EXPECT_EQ(*world.key->place, 1);
  // No stack to merge into: the item is removed all the same.
  scripts.Add(
      "clip3.s",
      ItemScriptText(
          "int nameID;\nfunction init() { nameID = 78; place = 0; type = 10; counter = 3; };"));
  auto* lone = new Item(RegisterScripterFromSource("clip3", "clip3"));
  AddObject(lone);
  Begin("give", {"ASSIGN_ITEM(\"lamia\", \"clip3\")"});
  Steps(1);
  EXPECT_EQ(lone->to_kill, 1);
}

TEST_F(ScriptletCommands, StatesAttacksAndHeroesFollowTheirRows) {
  // The item in the right hand decides which attack is chosen: with the key held, ATTACK queues
  // "attack_sniper" and puts the walker in state 1.
  world.walker->carried.RHandItem = world.key;  // two-handed
  Begin("rows", {"ACTORSETSTATE(\"guard\", 12)", "ATTACK(\"walker\")", "SETHERO(\"lamia\", 0)",
                 "PLACEHEROES(\"court\", 0)", "DELAY(5)"});
  // Set as if vuzoz were in the middle of a link walk; the scriptlet must leave it at 0.
  world.vuzoz->walk.walkLinkActive = 1;
  Steps(1);
  EXPECT_EQ(world.guard->anim.state, 12);
  EXPECT_EQ(world.walker->anim.state, 1);
  ASSERT_TRUE(Queued(*world.walker, kCmdAnimation));
  // cmdOut is the oldest command in the queue, so the attack has to be the next thing the walker
  // does.
  EXPECT_STREQ(world.walker->CommandName(world.walker->queue.commands[world.walker->queue.cmdOut]),
               "attack_sniper");
  // SETHERO comes before PLACEHEROES in the script, so lamia has left by then and vuzoz alone is
  // placed.
  EXPECT_EQ(ActiveHeroCount, 1);
  EXPECT_EQ(world.vuzoz->walk.walkLinkActive, 0);
  int32_t px = 0, py = 0;
  world.vuzoz->WalkMapPoint(&px, &py);
  EXPECT_NEAR(px, 100, 1);  // vertex 0 of "court"
  EXPECT_NEAR(py, 100, 1);
}

}  // namespace
}  // namespace scriptlet_test
