// The actor class: binding its script variables, Init's defaults and state-table copies, the
// per-tick rules (walkTm, disable_actor_logic, frozen), death to deletion and the links it
// forgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/dynamic_lights.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/main_loop.h"
#include "main/script/scripter.h"
#include "main/utility/adjust/adjustable.h"
#include "tests/main/gameobj/actor/actor_fixture.h"

namespace {

using ActorClassTest = ActorTest;

// The constructor binds the actor's fields to script variables and throws when one is absent. The
// variables tried cover position, turning and a plain attribute, with one script per name so that
// a single variable is missing at a time.
TEST_F(ActorClassTest, AMissingBoundVariableIsFatalWithItsName) {
  for (const char* variable : {"x", "y", "z", "angle", "rotSpeed", "sex"}) {
    SCOPED_TRACE(variable);
    // Without clearing, the text of the previous round could still be in the buffer and be
    // searched in place of the new message.
    ClearErrorText();
    Scripter* script =
        Script(std::string("lacks_") + variable, ActorScriptBuilder().Without(variable).Text());
    EXPECT_THROW(Actor actor(script), Exception);
    EXPECT_NE(strstr(KernelErrorText, (std::string("Variable ") + variable + " not found").c_str()),
              nullptr)
        << KernelErrorText;
  }
}

// A rotSpeed of 0 in the script counts as not given and becomes 0.1, while a nonzero value such as
// 0.25 is kept. The default is written through the bound pointer, so the script variable itself
// changes.
TEST_F(ActorClassTest, InitGivesTheDefaultsAndBindsTheModel) {
  Actor* actor = Make("dude", Dude().At(5, 6, 7));
  EXPECT_FLOAT_EQ(*actor->rotSpeed, 0.1f);  // 0 in the script
  EXPECT_FLOAT_EQ(actor->display.size, 10.0f);
  for (float speed : actor->anim.walkSpeed) EXPECT_FLOAT_EQ(speed, 1.0f);
  EXPECT_EQ(actor->Position().x, 5.0f);
  ASSERT_NE(actor->model, nullptr);
  EXPECT_STREQ(actor->model->name, "dude");
  EXPECT_EQ(actor->player.animation, actor->model->animation);
  EXPECT_EQ(actor->updateFunction, -1);
  EXPECT_EQ(actor->display.intensity, 255);
  EXPECT_EQ(actor->anim.walkAnimID, 2);
  EXPECT_EQ(actor->anim.currentAnimID, -1);
  EXPECT_STREQ(actor->anim.nazwaOstAnim, "idle");

  Actor* turning = Make("turning", Dude().RotSpeed(0.25f));
  EXPECT_FLOAT_EQ(*turning->rotSpeed, 0.25f);
  // Both actors name the mesh "dude" and share one template, so its use count is 2 and not two
  // templates with a count of 1.
  EXPECT_EQ(ModelManager().NodeOf(actor->model)->useCount, 2);
}

// Init fills the later tables from the first ones: states 6 and 7 take the animations of state 0,
// and state 8 those of state 1. State 7 takes over the whole idle list, but state 6 keeps a single
// idle, the one with the largest weight.
TEST_F(ActorClassTest, InitCopiesTheStateTablesAndKeepsStateSixsStrongestIdle) {
  struct Case {
    const char* name;
    std::vector<int> weights;  // of state 0's idles "a", "b", "c"...
    const char* stunnedIdle;
  };
  // The search starts from a maximum of 0 with the first idle chosen, and moves on only for a
  // strictly larger weight. So {1, 4, 4} stops at "b", and {-2, 0, -1} stays with "a" although 0
  // is larger than -2.
  const Case cases[] = {
      {"the largest weight", {3, 5, 2}, "b"},
      {"the first of equal maxima", {1, 4, 4}, "b"},
      {"no weight above 0: the first", {0, 0}, "a"},
      {"negative and zero weights: the first", {-2, 0, -1}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActorScriptBuilder script;
    script.Mesh("dude").Animation(0, "walk", "walk").Animation(1, "run", "walk");
    for (size_t i = 0; i < c.weights.size(); ++i)
      script.Idle(0, std::string(1, char('a' + i)), c.weights[i]);
    // The position of the case in the array makes the name unique ("t0", "t1" and so on), because
    // the actors of earlier rounds are still in the world.
    Actor* actor = Make(std::string("t") + std::to_string(&c - cases), script);
    const StateAnimationTable* t = actor->anim.stateAnimations;
    EXPECT_STREQ(t[6].names[2], "walk");
    EXPECT_STREQ(t[7].names[2], "walk");
    // Index 4 is the kind "run", which the script registers for state 1 only; finding it in state
    // 8 shows where that table was copied from.
    EXPECT_STREQ(t[8].names[4], "walk");
    EXPECT_EQ(t[6].idleCount, 1);
    EXPECT_STREQ(t[6].idles[0].name, c.stunnedIdle);
    EXPECT_EQ(t[7].idleCount, int(c.weights.size()));  // no extra idles: state 0's
    EXPECT_EQ(t[8].idleCount, int(c.weights.size()));  // takes state 7's count
  }
}

// The script function additionalIdleAnims is for idles of state 7 beyond the copied ones. Its
// registrations start the list afresh: the copied idles weigh 3 + 1 = 4, so a weightSum of 2 shows
// that the old weights were dropped and not added up.
TEST_F(ActorClassTest, AdditionalIdlesReplaceTheCopiedOnes) {
  Actor* actor = Make(
      "extra", Dude().Function("additionalIdleAnims", "RegisterIdleAnimation(7, \"wave\", 2);"));
  EXPECT_EQ(actor->anim.stateAnimations[7].idleCount, 1);
  EXPECT_STREQ(actor->anim.stateAnimations[7].idles[0].name, "wave");
  EXPECT_EQ(actor->anim.stateAnimations[7].weightSum, 2);
  EXPECT_EQ(actor->anim.stateAnimations[8].idleCount, 1);  // none of its own: state 7's count
}

TEST_F(ActorClassTest, NativesWithWrongArgumentsChangeNothing) {
  Actor* actor = Make("strict", Dude()
                                    .InitLine("RegisterAnimation(2, this, \"wave\");")
                                    .InitLine("RegisterAnimation(2.0, \"walk\", \"wave\");")
                                    .InitLine("RegisterIdleAnimation(2, \"wave\");")
                                    .InitLine("ActorSetWalkSpeed(\"walk\", 2);")
                                    .InitLine("RegisterAnimation(9, \"walk\", \"wave\");")
                                    .InitLine("RegisterAnimation(-1, \"walk\", \"wave\");")
                                    .InitLine("ActorSetWalkSpeed(\"run\", 2.5);"));
  // States 2 to 5 are not filled by Init's copies, so anything found there would have come from
  // one of the refused calls.
  for (int state = 2; state < 6; ++state) {
    EXPECT_STREQ(actor->anim.stateAnimations[state].names[2], "");
    EXPECT_EQ(actor->anim.stateAnimations[state].idleCount, 0);
  }
  EXPECT_FLOAT_EQ(actor->anim.walkSpeed[2], 1.0f);
  EXPECT_FLOAT_EQ(actor->anim.walkSpeed[4], 2.5f);
}

// The names are copied into fixed fields with room kept for the terminating zero: 15 characters
// remain in a sequence name of 16 bytes, and 31 in the reference name of 32. A longer name is cut
// silently and doesn't run into the next field.
TEST_F(ActorClassTest, NamesAreCutToTheirFields) {
  Actor* actor = Make("long", Dude()
                                  .Animation(0, "hit", "a_sequence_name_far_longer_than_16")
                                  .InitLine("ReferenceAnimation(\"a_reference_name_of_more_than_"
                                            "thirty_two_characters\");"));
  EXPECT_STREQ(actor->anim.stateAnimations[0].names[22], "a_sequence_name");
  EXPECT_EQ(strlen(actor->anim.referenceAnimation), 31u);
}

// Natives act on CurrentScriptObject, so Init has to point it at the new actor while the script
// runs and put the former value back afterwards. The idle for state 3 therefore belongs to
// "inner", and "outer" must not receive it.
TEST_F(ActorClassTest, CurrentScripterAndScriptObjectSurviveInit) {
  Actor* outer = Make("outer", Dude());
  Scripter* savedScripter = CurrentScripter;
  CurrentScriptObject = outer;
  Make("inner", Dude().Function("postinit", "RegisterIdleAnimation(3, \"wave\", 1);"));
  EXPECT_EQ(CurrentScriptObject, outer);
  EXPECT_EQ(CurrentScripter, savedScripter);
  EXPECT_EQ(outer->anim.stateAnimations[3].idleCount, 0);
  // The global would otherwise keep pointing at this actor after the test is over.
  CurrentScriptObject = nullptr;
}

// Walking and fighting set walkTm anew in the tick, to 3 and to 12 with fighter_delay at 7; with
// neither, it drops by one a tick, from 12 to 11 to 10.
TEST_F(ActorClassTest, WalkTmFollowsWalkingAndFighting) {
  fighter_delay = 7;
  Actor* actor = Make("busy", Dude());
  struct Step {
    int walking, fighting, expected;
  };
  const Step steps[] = {{1, 0, 3}, {0, 2, 12}, {0, 0, 11}, {0, 0, 10}};
  for (const Step& s : steps) {
    actor->combat.walking = s.walking;
    actor->combat.fighting = s.fighting;
    Tick(*actor);
    EXPECT_EQ(actor->combat.walkTm, s.expected);
  }
  // There is no floor at 0: 1 becomes -2 after three ticks. Code that reads walkTm must therefore
  // compare with "above 0" and not with "not equal to 0", as IsDelaying answers false for -2.
  actor->combat.walkTm = 1;
  Tick(*actor, 3);
  EXPECT_EQ(actor->combat.walkTm, -2);  // keeps falling
  EXPECT_FALSE(actor->IsDelaying());
}

// The switch holds back the whole tick, not just the drawing. The command stays pending for five
// ticks, and walkTm remains 0 where it would otherwise have fallen to -5. Clearing the switch lets
// the same command start in the next tick, so nothing is lost.
TEST_F(ActorClassTest, DisabledActorLogicNeitherRunsCommandsNorAnimates) {
  Actor* actor = Make("frozen", Dude());
  actor->QueueAnimationByName("walk", 0, 1, 0);
  disable_actor_logic = 1;
  Tick(*actor, 5);
  EXPECT_EQ(actor->queue.currentCommand, nullptr);
  EXPECT_EQ(actor->PendingCommandCount(), 1);
  EXPECT_EQ(actor->combat.walkTm, 0);
  disable_actor_logic = 0;
  Tick(*actor);
  ASSERT_NE(actor->queue.currentCommand, nullptr);
  EXPECT_EQ(actor->queue.currentCommand->code, kCmdAnimation);
}

// The look, i_frozen, climbs toward frozen by one level on ticks 1, 3, 5 and 7 and then stays at
// 4. A requested level above 4 is cut in frozen itself, which is why that field reads 4 at the end
// and not 9.
TEST_F(ActorClassTest, TheFrozenLookMovesOneLevelEverySecondTick) {
  Actor* actor = Make("ice", Dude());
  actor->combat.frozen = 9;  // draws as level 4
  std::string levels;
  for (int i = 0; i < 10; ++i) {
    Tick(*actor);
    levels += std::to_string(actor->combat.i_frozen);
  }
  EXPECT_EQ(levels, "1122334444");
  EXPECT_EQ(actor->combat.frozen, 4);
}

// Die only queues the steps and sets the flags; the animation, the wait, the fade and the removal
// are carried out by later ticks. The short delay and the high fade speed keep the run well below
// its limit of 100 ticks.
TEST_F(ActorClassTest, DeathPlaysTheDeathAnimationWaitsFadesAndIsDeleted) {
  actor_fade_delay = 2;
  fighter_fade_speed = 100;
  Actor* actor = Make("victim", Dude().Animation(0, "death", "wave"));
  // The id is kept because the object is deleted in the course of the loop, after which the
  // pointer must not be used. The actor is read only while the id is still found.
  int32_t id = actor->id;
  actor->Die();
  EXPECT_EQ(actor->combat.dying, 1);
  EXPECT_EQ(actor->anim.disableIdleAnims, 1);
  std::string codes;
  // The queue is a ring, so the walk from cmdOut to cmdIn wraps at kCommandRingSize; a plain "less
  // than" would fail once cmdIn has wrapped.
  for (int i = actor->queue.cmdOut; i != actor->queue.cmdIn; i = (i + 1) % kCommandRingSize)
    codes += std::to_string(actor->queue.commands[i].code) + " ";
  EXPECT_EQ(codes, "19 27 22 44 ");
  int ticks = 0;
  while (FindObjectById(id) != nullptr && ticks < 100) {
    Tick(*actor);
    ++ticks;
    if (FindObjectById(id) != nullptr && actor->combat.fading != 0) {
      EXPECT_LT(actor->display.intensity, 255);
    }
    DeleteKilledObjects();
  }
  EXPECT_EQ(FindObjectById(id), nullptr);
  EXPECT_LT(ticks, 40);
}

// ForgetKilledObjects has to run after objects are marked with to_kill and before
// DeleteKilledObjects frees them, or the actor would keep dangling pointers. The actor links
// itself as the second entry merely to have a survivor in the list.
TEST_F(ActorClassTest, KilledLinksAreForgottenTheBallIncluded) {
  Actor* actor = Make("keeper", Dude());
  Actor* other = Make("other", Dude());
  auto* ball = new StubObject("ball");
  AddObject(ball);
  actor->effect.act2 = other;
  actor->effect.kula = ball;
  actor->carried.RHandItem = ball;
  actor->linking.linkedActors[0].actor = other;
  actor->linking.linkedActors[1].actor = actor;
  actor->linking.actorLinkCnt = 2;
  other->to_kill = 1;
  ball->to_kill = 1;
  actor->ForgetKilledObjects();
  EXPECT_EQ(actor->effect.act2, nullptr);
  EXPECT_EQ(actor->effect.kula, nullptr);
  EXPECT_EQ(actor->carried.RHandItem, nullptr);
  // The list is closed up by moving the last entry into the gap, so its order isn't kept and an
  // index into linkedActors may mean another actor afterwards.
  EXPECT_EQ(actor->linking.actorLinkCnt, 1);
  EXPECT_EQ(actor->linking.linkedActors[0].actor, actor);  // the last entry took the gap
  DeleteKilledObjects();
}

// Names match without regard to letter case, so "hero1" finds "Hero1". An object of another class
// gives null just as an unknown name does, so callers can use the result as an actor without a
// further type check.
TEST_F(ActorClassTest, FindActorAnswersActorsOnly) {
  Actor* actor = Make("Hero1", Dude());
  AddObject(new StubObject("plain", Script("plain", "int q;")));
  EXPECT_EQ(FindActor("hero1"), actor);
  EXPECT_EQ(FindActor("plain"), nullptr);
  EXPECT_EQ(FindActor("nobody"), nullptr);
}

// A missing link point is not an error: the outputs are overwritten with position 0 and a
// direction along x. Reusing the same variables shows this, as hand.x was nonzero after the first
// call.
TEST_F(ActorClassTest, ALinkPointIsFoundOnTheModelAndAMissingOneIsZero) {
  Actor* actor = Make("pointer", Dude().At(100, 200, 0));
  Vec3 hand, direction;
  actor->GetBoneFrame("hand", &hand, &direction);
  EXPECT_NE(hand.x, 0.0f);
  actor->GetBoneFrame("none", &hand, &direction);
  EXPECT_EQ(hand.x, 0.0f);
  EXPECT_EQ(direction.x, 1.0f);
}

// An actor runs one special effect at a time, and starting another one first gives back what the
// running one holds. The sections below depend on each other, since the same two actors pass
// through effects 1, 3, 4, 5 and 6 in turn.
TEST_F(ActorClassTest, SpecialEffectsStartStepAndEnd) {
  Actor* actor = Make("caster", Dude().At(10, 20, 0));
  Actor* other = Make("other", Dude().At(30, 20, 0));
  // 1: a light of the pool that follows the actor and goes back at the end.
  int32_t before = DynamicLightPool::UsedCount();
  actor->StartSpecialEffect(1, "", "");
  ASSERT_NE(actor->effect.effectLight, nullptr);
  EXPECT_EQ(DynamicLightPool::UsedCount(), before + 1);
  // 3 while 1 runs: the light is given back first; the bound actor is told to idle in delirium.
  actor->StartSpecialEffect(3, "other", "hand,20");
  EXPECT_EQ(DynamicLightPool::UsedCount(), before);
  EXPECT_EQ(actor->effect.act2, other);
  EXPECT_EQ(actor->effect.linkNo, 0);
  EXPECT_STREQ(other->CommandName(other->queue.commands[other->queue.cmdOut]), "delirium");
  // Twelve steps bring the binding to its full 1.0, which the release below needs as its starting
  // point: from a lower value it would end in fewer ticks.
  for (int i = 0; i < 12; ++i) actor->SpecialEffectStep();
  EXPECT_FLOAT_EQ(actor->effect.bindStep, 1.0f);
  // Ending effect 3 doesn't stop it at once but turns it into effect 4, which runs bindStep back
  // down. The bound actor and the link number are let go only when that is over.
  actor->EndSpecialEffect();
  EXPECT_EQ(actor->effect.specialEffect, 4);  // the release
  int ticks = 0;
  while (actor->effect.specialEffect == 4 && ticks < 20) {
    actor->SpecialEffectStep();
    ++ticks;
  }
  // The tolerance admits 10 or 11 ticks. Ten subtractions of 0.1 from 1.0 may end just above or
  // just below 0 in floating point, and in the first case one more step is needed.
  EXPECT_NEAR(ticks, 10.5, 0.6);  // 1.0 in steps of 0.1 until below 0
  EXPECT_EQ(actor->effect.act2, nullptr);
  EXPECT_EQ(actor->effect.linkNo, -1);
  // 5: the carried actor keeps its offset.
  actor->StartSpecialEffect(5, "OTHER", "");
  *actor->x += 5.0f;
  // The offset is taken when the effect starts: 30 - 10 = 20. With the carrier moved to 15 the
  // carried actor lands at 35. The call comes after the carrier's own movement, because an earlier
  // one would leave the carried actor a step behind.
  actor->SpecialEffectAfterStep();
  EXPECT_FLOAT_EQ(*other->x, 35.0f);
  actor->EndSpecialEffect();
  EXPECT_EQ(actor->effect.act2, nullptr);
  // 6: "o..." fades in with bit 16; another name fades out and leaves the actor unseen.
  actor->StartSpecialEffect(6, "away", "");
  EXPECT_EQ(actor->effect.invisible, 0);
  EXPECT_EQ(StandInCalls().back(), "StartSound(in_fadeout.wav)");
  // After 16 steps the fade stands at 0.96, so the effect must still be running; the next step
  // reaches 1.02 and ends it. Intensity 0 remains afterwards, and it takes the fade in to make the
  // actor visible again.
  for (int i = 0; i < 16; ++i) actor->SpecialEffectStep();
  EXPECT_EQ(actor->effect.specialEffect, 6);
  actor->SpecialEffectStep();  // 17 x 0.06 is past 1.0
  EXPECT_EQ(actor->effect.specialEffect, 0);
  EXPECT_EQ(actor->display.intensity, 0);
  actor->StartSpecialEffect(6, "o", "");
  EXPECT_EQ(actor->effect.invisible, 65536);
  EXPECT_EQ(StandInCalls().back(), "StartSound(in_fadein.wav)");
}

// Tunables enter a global list as they are registered, so their order follows the order of the
// definitions. Adding, removing or moving one of the names listed here in the actor sources means
// changing this list to match.
TEST(ActorTunables, AreRegisteredInTheActorSourcesOrder) {
  const std::vector<std::string> expected = {"disable_actor_logic",
                                             "actor_fade_delay",
                                             "fighter_fade_speed",
                                             "fighter_delay",
                                             "morf_scale_z",
                                             "morf_scale",
                                             "morf_a",
                                             "morf_add",
                                             "morf_life",
                                             "morf_gr",
                                             "morf_dr",
                                             "t_xxx",
                                             "t_yyy",
                                             "t_zzz",
                                             "attack_shocker_effect_speed",
                                             "attack_shocker_effect_map_scale",
                                             "actor_shadow_size",
                                             "actor_shadow_aspect",
                                             "morf_delay",
                                             "morf_life2",
                                             "morf_sint",
                                             "attack_garcia_chaingun_light_level",
                                             "attack_garcia_chaingun_light_x_disp",
                                             "attack_garcia_chaingun_light_y_disp",
                                             "attack_garcia_chaingun_light_range",
                                             "attack_shocker_light_level",
                                             "attack_shocker_light_range"};
  std::vector<std::string> registered;  // oldest first
  // The list runs from the newest to the oldest, so inserting at the front turns it round.
  // Tunables of other sources are passed over, which leaves the relative order of the expected
  // names as the thing compared; a name registered twice or not at all would also break the
  // equality.
  for (Adjustable* tunable = TunableList; tunable != nullptr; tunable = tunable->older)
    if (std::find(expected.begin(), expected.end(), tunable->name) != expected.end())
      registered.insert(registered.begin(), tunable->name);
  EXPECT_EQ(registered, expected);
}

}  // namespace
