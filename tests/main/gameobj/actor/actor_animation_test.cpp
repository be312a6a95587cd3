// Animation states and kinds: the kind names, state changes in and out of combat, weighted
// idles, repetition and root motion, the walk-animation ring, the per-character cases and the
// model change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/animation_kinds.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/object_save.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "main/weapons/missile_classes.h"
#include "tests/main/gameobj/actor/actor_fixture.h"

namespace {

using ActorAnimationTest = ActorTest;

// The lookup takes names in upper, lower or mixed case and answers 0 for a name it does not know,
// for an empty name and for null, so 0 doubles as "no such kind". The table itself is then checked
// for its size and its gaps.
TEST(AnimationKinds, NamesAreComparedWithoutLetterCase) {
  struct Case {
    const char* name;
    AnimationKind kind;
  };
  const Case cases[] = {
      {"walk", 2},      {"Walk", 2},        {"STAIR_UP", 13},        {"stair_down", 13},
      {"appearend", 1}, {"defend_end", 66}, {"attack_ionrifle", 60}, {"idle", 0},
      {"", 0},          {nullptr, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(GetAnimationKind(c.name), c.kind) << (c.name ? c.name : "null");
  // 66 names give 65 distinct kinds because "stair_up" and "stair_down" share kind 13. The set
  // drops that one duplicate, so a second shared kind would show up as a size below 65.
  std::set<AnimationKind> kinds;
  for (int32_t i = 0; i < kAnimationKindNameCount; ++i) kinds.insert(kAnimationKindNames[i].kind);
  EXPECT_EQ(kAnimationKindNameCount, 66);
  EXPECT_EQ(kinds.size(), 65u);  // 1..66 without 14
  EXPECT_EQ(kinds.count(14), 0u);
}

// The cases show two mappings. In combat, requests 0 and 1 go to states 7 and 8. A request of 9 or
// more gives the state 9 below it whatever the combat mode: 12 becomes 3 and 13 becomes 4 outside
// combat, and 10 becomes 1 inside it, not 8. State 4 stays 4 either way.
TEST_F(ActorAnimationTest, SetStateMapsInAndOutOfCombat) {
  struct Case {
    int combat, requested, state;
    bool idle;
  };
  const Case cases[] = {
      {0, 0, 0, false}, {0, 1, 1, false}, {0, 4, 4, true}, {0, 12, 3, false}, {0, 13, 4, true},
      {1, 0, 7, false}, {1, 1, 8, false}, {1, 4, 4, true}, {1, 10, 1, false}, {1, 7, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.combat) + "/" + std::to_string(c.requested));
    ClearWorld(0);
    CombatMode = c.combat;
    // Only state 4 gets "wave" as an idle here, so finding that sequence on the player tells that
    // SetState started an idle from the table of the new state.
    Actor* actor = Make("stater", Dude().Idle(4, "wave", 1));
    // No case leads to state 2, so a 2 in old_state can only be the state held before the call,
    // and a later 2 in state can only come from restoring it.
    actor->anim.state = 2;
    actor->SetState(c.requested);
    EXPECT_EQ(actor->anim.state, c.state);
    EXPECT_EQ(actor->anim.old_state, 2);
    bool idle =
        actor->player.sequence != nullptr && std::string(actor->player.sequence->name) == "wave";
    EXPECT_EQ(idle, c.idle);
    actor->RestorePreviousState();
    EXPECT_EQ(actor->anim.state, 2);
    // A refused request must leave old_state alone as well as state. If it were overwritten first,
    // a later RestorePreviousState would bring back the wrong state.
    actor->SetState(-1);  // names no table: refused
    EXPECT_EQ(actor->anim.state, 2);
    EXPECT_EQ(actor->anim.old_state, 2);
  }
  CombatMode = 0;
}

// The state can be written directly, past the checks of SetState, so CurrentTable clamps the
// index: 12 reads table 8, the last of the nine, and -3 reads table 0. The stored state itself is
// not what gets corrected here; it is still -3 when PlayIdle runs.
TEST_F(ActorAnimationTest, RawStatesReadTheNearestTable) {
  Actor* actor = Make("raw", Dude());
  actor->anim.state = 12;
  EXPECT_EQ(&actor->CurrentTable(), &actor->anim.stateAnimations[8]);
  actor->anim.state = -3;
  EXPECT_EQ(&actor->CurrentTable(), &actor->anim.stateAnimations[0]);
  actor->PlayIdle();  // no table outside the nine is read
}

// The random value is taken modulo the weight sum, here 3 + 1 = 4, and the weights are walked in
// order. Remainders 0 to 2 fall to "idle" and 3 falls to "idle2", so 4 wraps to 0 and picks
// "idle", while 7 wraps to 3 and picks "idle2".
TEST_F(ActorAnimationTest, IdleWeightsPickByTheRandomValue) {
  struct Case {
    int random;
    const char* idle;
  };
  const Case cases[] = {{0, "idle"}, {2, "idle"}, {3, "idle2"}, {4, "idle"}, {7, "idle2"}};
  Actor* actor = Make("idler", Dude());  // weights 3 and 1
  for (const Case& c : cases) {
    RandomValues() = {c.random};
    // Clearing the sequence makes sure that the name read below was set by this call and is not
    // left over from an earlier case or from Init.
    actor->player.sequence = nullptr;
    actor->PlayIdle();
    ASSERT_NE(actor->player.sequence, nullptr);
    EXPECT_STREQ(actor->player.sequence->name, c.idle) << c.random;
    EXPECT_EQ(actor->anim.constPhaseAnim, 1);
  }
}

// An idle of weight 0 is registered but can't be picked, and with a weight sum of 0 PlayIdle must
// leave the player empty. The override name bypasses the weights, whereas a running asynchronous
// animation blocks an actor that does have weighted idles.
TEST_F(ActorAnimationTest, NoIdlePlaysWithoutWeightsOrWhileSuppressed) {
  Actor* none = Make("noweights", ActorScriptBuilder().Mesh("dude").Idle(0, "idle", 0));
  none->PlayIdle();
  EXPECT_EQ(none->player.sequence, nullptr);
  none->anim.idleAnimOverride[0] = 'w';
  strcpy(none->anim.idleAnimOverride, "wave");
  none->PlayIdle();
  ASSERT_NE(none->player.sequence, nullptr);
  EXPECT_STREQ(none->player.sequence->name, "wave");  // a forced idle plays anyway

  Actor* async = Make("async", Dude());
  async->anim.asyncAnim = 1;
  async->PlayIdle();
  EXPECT_EQ(async->player.sequence, nullptr);
}

// The callback sits behind the animation in the queue, so it may fire only once the three plays
// are over. Until then a change of animRepCount marks a restart, which is how the plays are
// counted.
TEST_F(ActorAnimationTest, ThreeLoopsReplayTwiceWithoutBlendingThenTheQueueGoesOn) {
  Actor* actor = Make("looper", Dude());
  actor->QueueDisableInterpolation();
  actor->QueueAnimationByName("wave", 0, 3, 0);
  actor->QueueCallback(RecordingCallback);
  Tick(*actor, 2);
  // The count starts at 1 because the first play is already under way after the two ticks; the
  // loop then adds the two replays. Its limit of 20 ticks keeps a queue that never reaches the
  // callback from hanging the run.
  int plays = 1;
  for (int i = 0; i < 20 && Events().empty(); ++i) {
    int before = actor->anim.animRepCount;
    Tick(*actor);
    // The change that comes together with the callback is the end of the last play and not another
    // restart, hence the second look at the events after the tick.
    if (actor->anim.animRepCount != before && Events().empty()) {
      ++plays;
      EXPECT_EQ(actor->player.state, kAnimationPlaying);  // restarted without a blend
    }
  }
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(Events().size(), 1u);
}

// A sequence registered as not in place hands its root motion to the actor. Played forward,
// "slide" carries the actor along its 9 units, and reversed it carries it the same distance the
// other way, so the length is equal in both cases and only the sign differs.
TEST_F(ActorAnimationTest, AReversedNotInPlaceAnimationMovesTheActorBack) {
  struct Case {
    int reverse;
    float direction;
  };
  for (const Case& c : {Case{0, 1.0f}, Case{1, -1.0f}}) {
    SCOPED_TRACE(c.reverse);
    ClearWorld(0);
    Actor* actor = Make("slider", Dude().Function("postinit",
                                                  "ReferenceAnimation(\"idle\"); "
                                                  "NotInPlaceAnimation(\"slide\");"));
    const AnimationSequence* slide = actor->player.FindSequence("slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->dx, 9.0f);  // root at frame 19 minus frame 10
    Vec3 start = actor->Position();
    actor->QueueDisableInterpolation();
    actor->QueueAnimationByName("slide", c.reverse, 1, 0);
    // "wave" is queued behind the slide because the slide's leftover displacement is taken over
    // when the next animation starts. Blending is switched off ahead of both, so that no
    // interpolation is mixed into the measured distance.
    actor->QueueDisableInterpolation();
    actor->QueueAnimationByName("wave", 0, 1, 0);
    Tick(*actor, 6);
    EXPECT_FLOAT_EQ(actor->anim.nextAnimIntDisp.x, 0.0f);  // taken over by "wave"
    Vec3 end = actor->Position();
    float moved =
        std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                  (end.z - start.z) * (end.z - start.z));
    EXPECT_NEAR(moved, 9.0f * 0.15f, 1e-4f);  // ActorScale
    // The matrix already contains the scale of 0.15, so the 9 units are multiplied by turn[0] and
    // turn[3] alone. These two elements turn a motion along the model's x axis into world x and y;
    // together they give the length of 1.35 checked above.
    Mat3 turn = MakeModelRotation(0.0f, 0.15f);
    EXPECT_NEAR(end.x - start.x, c.direction * 9.0f * turn[0], 1e-4f);
    EXPECT_NEAR(end.y - start.y, c.direction * 9.0f * turn[3], 1e-4f);
  }
}

// StartWalkAnimation takes its next step from the ring while an entry waits there, and falls back
// on walkAnimID when the ring is empty. Both ways carry a kind and a direction.
TEST_F(ActorAnimationTest, TheWalkRingDecidesKindDirectionAndBlending) {
  Actor* actor = Make("ringer", Dude().Animation(0, "run", "wave").WalkSpeed("run", 3.0f));
  // The kind stands above the three flag bits: 4 * 8 + 7 is 39, 39 / 8 gives kind 4, "run", and
  // the remainder 7 has all three flags set. The script maps "run" to the sequence "wave" with a
  // speed of 3.
  actor->anim.walkAnimQueue[0] = 4 * 8 + 4 + 2 + 1;  // run, reversed, no blend now and after
  actor->anim.walkAnimIn = 1;
  actor->StartWalkAnimation();
  EXPECT_STREQ(actor->player.sequence->name, "wave");
  EXPECT_EQ(actor->player.reverse, 1);
  EXPECT_EQ(actor->player.state, kAnimationPlaying);   // started without blending
  EXPECT_EQ(actor->anim.disableAnimInterpolation, 1);  // nor will the next one blend
  EXPECT_FLOAT_EQ(actor->walk.speed, 3.0f);
  EXPECT_EQ(actor->anim.walkAnim, 1);
  EXPECT_EQ(actor->anim.walkAnimOut, 1);

  // The ring is empty now, as walkAnimOut has caught up with walkAnimIn. In walkAnimID the sign is
  // the direction, so -2 means kind 2, "walk", reversed. This start also uses up the no-blend flag
  // that the previous entry left behind.
  actor->anim.walkAnimID = -2;
  actor->StartWalkAnimation();
  EXPECT_STREQ(actor->player.sequence->name, "walk");
  EXPECT_EQ(actor->player.reverse, 1);
  EXPECT_EQ(actor->anim.disableAnimInterpolation, 0);
}

// The actor's nameID of 120 makes PlayAnimation start effect 6 by itself, with the direction of
// the fade chosen from the sequence name. "wave" begins a fade out, and "sm" turns it into a fade
// in, marked by 65536 (bit 16) in invisible.
TEST_F(ActorAnimationTest, TheFadingCharacterFadesOutAndInWithItsSounds) {
  Actor* actor = Make("ghost", Dude().NameID(120));
  ASSERT_EQ(actor->nameID, 120);
  actor->PlayAnimation("wave", 0, 1, 0);
  EXPECT_EQ(actor->effect.specialEffect, 6);
  EXPECT_EQ(actor->effect.invisible, 0);
  EXPECT_EQ(StandInCalls().back(), "StartSound(in_fadeout.wav)");
  actor->PlayAnimation("walk", 0, 1, 0);  // a fade out runs: nothing added
  EXPECT_STREQ(actor->anim.nazwaOstAnim, "walk");
  actor->PlayAnimation("sm", 0, 1, 0);
  EXPECT_EQ(actor->effect.invisible, 65536);
  EXPECT_EQ(StandInCalls().back(), "StartSound(in_fadein.wav)");
  // Twenty steps are more than a full fade needs: at 0.06 a step, 17 steps pass 1.0. The effect
  // then ends by itself, and since it was a fade in, the actor is left at full intensity.
  for (int i = 0; i < 20; ++i) actor->SpecialEffectStep();
  EXPECT_EQ(actor->effect.specialEffect, 0);
  EXPECT_EQ(actor->display.intensity, 255);
}

// Playing "idleZ" only leaves a request in wid_kula; the ball is made in the next tick, which also
// resets the request to 0. Without the reset a new ball would be asked for again on later ticks,
// so exactly one is expected in the world.
TEST_F(ActorAnimationTest, TheGlowingCharacterAsksForANewBallByItsIdleNames) {
  Actor* actor = Make("glow", Dude().NameID(138));
  actor->PlayAnimation("idleZ", 0, 1, 0);
  EXPECT_EQ(actor->effect.wid_kula, 2);
  Tick(*actor);
  EXPECT_EQ(actor->effect.wid_kula, 0);
  // The held ball of mode 2 is in the world, held by the actor.
  int32_t balls = 0;
  ForEachWorldObject([&](GameObject& object) {
    auto* ball = dynamic_cast<Kula*>(&object);
    if (ball != nullptr && ball->mode == 2 && ball->attacker == actor) ++balls;
  });
  EXPECT_EQ(balls, 1);
}

// The other script is run only to collect its model and animation tables. Afterwards the actor
// must still be bound to its own scripter, with its variables intact, and the temporary scripter
// "monster_morf" must be gone from the registry.
TEST_F(ActorAnimationTest, TheModelChangeTakesTheNewScriptsAnimationsAndKeepsItsOwnScript) {
  morf_life2 = 3;
  morf_add = 50.0f;
  scripts.Add(
      "monster.act",
      "string meshFile; function init() { meshFile = \"dude\"; "
      "RegisterAnimation(0, \"walk\", \"slide\"); RegisterIdleAnimation(0, \"wave\", 1); };");
  Actor* actor = Make("changer", Dude().Declare("int marker;").InitLine("marker = 42;"));
  Scripter* own = actor->scripter;
  ModelTemplate* before = actor->model;
  // With morf_add at 50 the first tick takes the intensity from 255 to 205. With morf_life2 at 3
  // the change is made by the third tick, when the intensity is back at 255.
  actor->StartMorf("monster.act", "", "wave");
  Tick(*actor);
  EXPECT_EQ(actor->display.intensity, 205);
  Tick(*actor, 2);
  EXPECT_EQ(actor->morph.zmiana, 1);
  EXPECT_EQ(actor->display.intensity, 255);
  EXPECT_EQ(actor->scripter, own);
  EXPECT_EQ(FindScripterByName("changer"), own);
  EXPECT_EQ(*own->FindIntVariable(FindNameId("marker")), 42);
  // Index 2 is the kind "walk", which the actor's own script maps to "walk". The idle count of 1
  // shows that the new table replaces the two idles of the old one and is not added to them.
  EXPECT_STREQ(actor->anim.stateAnimations[0].names[2], "slide");
  EXPECT_EQ(actor->anim.stateAnimations[0].idleCount, 1);
  EXPECT_EQ(actor->morph.savedModel, before);
  EXPECT_EQ(FindScripterByName("monster_morf"), nullptr);
}

// The two files fail at different points: one can't be loaded at all, while the other runs its
// init and registers "slide" for "walk" but names no mesh. In the second case tables already
// changed have to be put back, hence the check that "walk" is mapped to "walk" again.
TEST_F(ActorAnimationTest, AModelChangeWithoutScriptOrModelIsUndone) {
  scripts.Add("nomesh.act",
              "string meshFile; function init() { RegisterAnimation(0, \"walk\", \"slide\"); };");
  for (const char* file : {"missing.act", "nomesh.act"}) {
    SCOPED_TRACE(file);
    ClearWorld(0);
    Actor* actor = Make("undone", Dude());
    ModelTemplate* before = actor->model;
    actor->StartMorf(file, "", "wave");
    Tick(*actor);
    EXPECT_EQ(actor->model, before);
    EXPECT_EQ(actor->morph.savedModel, nullptr);
    EXPECT_EQ(actor->morph.zmiana, 0);
    EXPECT_STREQ(actor->morph.nowyModel, "");
    EXPECT_STREQ(actor->anim.stateAnimations[0].names[2], "walk");
    EXPECT_EQ(actor->player.animation, before->animation);
  }
}

// The running sequence is not saved: a hero loaded mid-animation idles at once and takes
// commands, whatever its saved flags and repeat count say.
TEST_F(ActorAnimationTest, AHeroLoadedMidAnimationIdlesAndTakesCommands) {
  InitClassRegistry();
  struct Case {
    const char* what;
    std::function<void(Actor&)> queue;
  };
  const Case cases[] = {
      {"without waiting", [](Actor& a) { a.QueueAsyncAnimationByName("wave", 0, 3, 0); }},
      {"and waiting", [](Actor& a) { a.QueueAnimationByName("wave", 0, 3, 0); }},
      {"walk", [](Actor& a) { a.QueueAsyncWalk(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearWorld(0);
    // The recorder is shared by the cases, so a callback left from an earlier one would spoil the
    // count of exactly one event at the end.
    Events().clear();
    Actor* hero = Make("hero", Dude());
    c.queue(*hero);
    hero->QueueCallback(RecordingCallback);
    Tick(*hero);
    ASSERT_NE(hero->player.state, kAnimationIdle);
    // Guards the premise: the save must really contain a set flag or an unfinished repeat count.
    // Otherwise the zeros found after loading would prove nothing.
    const bool flagged = hero->anim.asyncAnim != 0 || hero->anim.walkAnim != 0;
    ASSERT_TRUE(flagged || hero->anim.animRepCount == 3);
    Written saved = Write(
        [](DStream& text, DStream& blob) { WriteObjectList(WorldObjectListHead(), text, blob); });
    // The world is emptied after writing and before reading, so the head of the list can only be
    // the loaded hero. The old pointer is not used from here on.
    ClearWorld(0);
    ReadStreams in(saved.text, saved.blob);
    ReadObjectSection(kWorldSectionName, in.text, in.blob);
    auto* loaded = dynamic_cast<Actor*>(WorldObjectListHead());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->anim.asyncAnim, 0);
    EXPECT_EQ(loaded->anim.walkAnim, 0);
    ASSERT_NE(loaded->player.sequence, nullptr);
    EXPECT_STREQ(loaded->player.sequence->name, "idle");
    EXPECT_EQ(loaded->anim.constPhaseAnim, 1);
    EXPECT_EQ(loaded->anim.animRepCount, 1);
    EXPECT_EQ(loaded->PendingCommandCount(), 0);  // the saved queue is not brought back

    // A stale flag or repeat count would block the queue, and the new callback would then never
    // fire. A count above one would mean that the callback queued before saving had come back too.
    loaded->QueueAnimationByName("wave", 0, 1, 0);
    loaded->QueueCallback(RecordingCallback);
    for (int i = 0; i < 30 && Events().empty(); ++i) Tick(*loaded);
    EXPECT_EQ(Events().size(), 1u);
    // Once the queue has run dry the hero must fall back to an idle, which constPhaseAnim at 1
    // marks, instead of staying on the finished "wave".
    Tick(*loaded, 2);
    ASSERT_NE(loaded->player.sequence, nullptr);
    EXPECT_STRNE(loaded->player.sequence->name, "wave");
    EXPECT_EQ(loaded->anim.constPhaseAnim, 1);
  }
}

}  // namespace
