// The command queue: timing of starts and completions, the start and done rule of each code,
// the animation-end hand-off, a full ring and the ownership of what entries hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/main_loop.h"
#include "tests/main/gameobj/actor/actor_fixture.h"
#include "tests/support/gui_double.h"

namespace {

using ActorQueueTest = ActorTest;

void Record(Actor& actor) { ActorTest::RecordingCallback(actor); }

std::string EventsText() {
  std::string text;
  for (const std::string& event : ActorTest::Events()) text += (text.empty() ? "" : " ") + event;
  return text;
}

// Ticks of the starts of two recording callbacks around a delay of n, queued on an idle actor
// either alone (the delay starts on a tick of its own) or behind a first callback (it starts
// because that one finished).
TEST_F(ActorQueueTest, DelaysFinishAtTheirNthTest) {
  struct Case {
    int delay;
    bool behindCallback;
    const char* events;
  };
  const Case cases[] = {
      {0, false, "q@2"},    {1, false, "q@2"},    {3, false, "q@4"},    {-5, false, "q@2"},
      {0, true, "q@1 q@2"}, {1, true, "q@1 q@2"}, {3, true, "q@1 q@4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + (c.behindCallback ? " behind" : " alone"));
    ClearWorld(0);
    Events().clear();
    GameClock.LogicTickCount = 0;
    Actor* actor = Make("q", Dude());
    if (c.behindCallback) actor->QueueCallback(Record);
    actor->QueueDelay(c.delay);
    actor->QueueCallback(Record);
    Tick(*actor, 8);
    EXPECT_EQ(EventsText(), c.events);
    EXPECT_TRUE(actor->IsIdle());
  }
}

TEST_F(ActorQueueTest, InstantCommandsChainInOneTickButAnEmptyRingStartsOne) {
  Actor* actor = Make("chain", Dude());
  actor->QueueCallback(Record);
  actor->QueueCallback(Record);
  actor->QueueCallback(Record);
  actor->QueueDelay(5);
  Tick(*actor);
  EXPECT_EQ(EventsText(), "chain@1");  // the first start is the tick's only action
  Tick(*actor);
  EXPECT_EQ(EventsText(), "chain@1 chain@2 chain@2");
  ASSERT_NE(actor->queue.currentCommand, nullptr);
  EXPECT_EQ(actor->queue.currentCommand->code, kCmdDelay);
}

TEST_F(ActorQueueTest, InstantCodesDoTheirStartAction) {
  struct Case {
    const char* name;
    std::function<void(Actor&)> queue;
    std::function<bool(Actor&)> check;
    int ticks = 2;  // the start, then the test (an idle follows and takes some flags)
  };
  CombatMode = 0;
  const Case cases[] = {
      {"1 combat move", [](Actor& a) { a.QueueCombatMoveStart(); },
       [](Actor& a) { return a.combat.walking == 1; }},
      {"2 ends it",
       [](Actor& a) {
         a.combat.walking = 1;
         a.QueueCombatMoveEnd();
       },
       [](Actor& a) { return a.combat.walking == 0; }},
      {"5 and 6 never below 0",
       [](Actor& a) {
         a.QueueAddPendingEffect();
         a.QueueReleasePendingEffect();
         a.QueueReleasePendingEffect();
         a.QueueAddPendingEffect();
       },
       [](Actor& a) { return a.combat.fighting == 1; }},
      {"9 floor tag", [](Actor& a) { a.QueueFloorTag(5); },
       [](Actor& a) { return a.walk.actFloorSFX == 5; }},
      {"15 async idle", [](Actor& a) { a.QueueAsyncIdle(); },
       [](Actor& a) { return a.anim.asyncAnim == 1; }},
      {"16 heading", [](Actor& a) { a.QueueSetAngle(1.25f); },
       [](Actor& a) { return *a.angle == 1.25f; }},
      {"23 walk animation reversed", [](Actor& a) { a.QueueSetWalkAnimation("RUN", 1); },
       [](Actor& a) { return a.anim.walkAnimID == -4; }},
      {"24 no blend", [](Actor& a) { a.QueueDisableInterpolation(); },
       [](Actor& a) { return a.anim.disableAnimInterpolation == 1; }, 1},
      {"25 rotation off", [](Actor& a) { a.QueueEnableRotation(0); },
       [](Actor& a) { return a.walk.disableRotation == 1; }},
      {"26 walk ring entry", [](Actor& a) { a.QueueWalkAnimation("run", 1, 0, 1); },
       [](Actor& a) { return a.anim.walkAnimQueue[0] == 4 * 8 + 4 + 1 && a.anim.walkAnimIn == 1; }},
      {"33 links dropped",
       [](Actor& a) {
         a.linking.linkCnt = 3;
         a.QueueDeactivateAllLinks();
       },
       [](Actor& a) { return a.linking.linkCnt == 0; }},
      {"34 state 4 drops the links",
       [](Actor& a) {
         a.linking.linkCnt = 2;
         a.QueueState(4);
       },
       [](Actor& a) { return a.anim.state == 4 && a.linking.linkCnt == 0; }},
      {"34 state 12 wraps", [](Actor& a) { a.QueueState(12); },
       [](Actor& a) { return a.anim.state == 3; }},
      {"38 idles off", [](Actor& a) { a.QueueEnableIdle(0); },
       [](Actor& a) { return a.anim.disableIdleAnims == 1; }},
      {"39 forced idle, cut to 15", [](Actor& a) { a.QueueSetIdleAnimation("delirium_long_name"); },
       [](Actor& a) { return std::string(a.anim.idleAnimOverride) == "delirium_long_n"; }},
      {"40 custom walk with the current speed",
       [](Actor& a) {
         a.walk.speed = 2.5f;
         a.QueueSetCustomWalk("wave", 0.0f);
       },
       [](Actor& a) {
         return std::string(a.anim.walkAnimOverride) == "wave" && a.anim.walkSpeedOverride == 2.5f;
       }},
      {"44 fade", [](Actor& a) { a.QueueStartFade(); },
       [](Actor& a) { return a.combat.fading == 1; }},
      {"49 walk range", [](Actor& a) { a.QueueShowWalkRange(); },
       [](Actor&) { return TheAiOverlay.showWalkRange == 1; }},
      {"an unknown code", [](Actor& a) { a.QueueCommand(99); },
       [](Actor& a) { return a.IsIdle(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    TheAiOverlay = AiOverlay();
    Actor* actor = Make("codes", Dude());
    c.queue(*actor);
    Tick(*actor, c.ticks);
    EXPECT_TRUE(c.check(*actor));
    EXPECT_EQ(actor->IsIdle(), c.ticks == 2);
  }
}

// The idle that starts when the last command of a chain finishes: the one drawn from the weights
// (idle2 for random 3), blended in over 8 ticks unless the chain asked for no blend, started
// once and advanced by the same tick's player step.
TEST_F(ActorQueueTest, ADrainedQueueStartsOneIdleInTheTickItsLastCommandEnds) {
  struct Case {
    const char* name;
    bool noBlend;         // the chain ends with command 24
    uint8_t playerState;  // after the draining tick
    int32_t frame;        // idle2 runs frames 13..14
    float blendStep, blendPosition;
    const char* nextTick;  // the idle one tick later
  };
  const Case cases[] = {
      // Play sets the blend back one step (-1/9); the player's step brings it to 0. The next
      // tick goes on blending.
      {"blended", false, kAnimationBlending, 13, 1.0f / 9.0f, 0.0f, "idle2"},
      // Started at once on its first frame; the player's step moves it on to its last. The next
      // tick ends it, and the end draws the next idle (random 0: "idle").
      {"without blend", true, kAnimationPlaying, 14, 1.0f, 0.0f, "idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    Events().clear();
    GameClock.LogicTickCount = 0;
    Actor* actor = Make("drain", Dude());  // idles "idle" (weight 3) and "idle2" (weight 1)
    actor->QueueCallback(Record);
    actor->QueueCallback(Record);
    if (c.noBlend) actor->QueueDisableInterpolation();
    RandomValues() = {3, 0};
    Tick(*actor);  // the first callback starts: nothing else in this tick
    EXPECT_EQ(actor->player.state, kAnimationIdle);
    EXPECT_EQ(actor->player.sequence, nullptr);
    EXPECT_EQ(RandomValues().size(), 2u);
    Tick(*actor);  // the rest chains, the ring runs dry: the idle
    EXPECT_EQ(EventsText(), "drain@1 drain@2");
    EXPECT_TRUE(actor->IsIdle());
    ASSERT_NE(actor->player.sequence, nullptr);
    EXPECT_STREQ(actor->player.sequence->name, "idle2");
    EXPECT_EQ(RandomValues(), std::vector<int>{0});  // one draw
    EXPECT_EQ(actor->player.state, c.playerState);
    EXPECT_EQ(actor->player.frame, c.frame);
    EXPECT_EQ(actor->player.loop, 0);
    EXPECT_EQ(actor->player.reverse, 0);
    EXPECT_EQ(actor->player.blendStep, c.blendStep);
    EXPECT_EQ(actor->player.blendPosition, c.blendPosition);
    EXPECT_EQ(actor->anim.constPhaseAnim, 1);
    EXPECT_EQ(actor->anim.animRepCount, 1);
    EXPECT_EQ(actor->anim.walkAnim, 0);
    EXPECT_EQ(actor->anim.asyncAnim, 0);
    EXPECT_EQ(actor->anim.disableAnimInterpolation, 0);
    EXPECT_EQ(actor->anim.currentAnimID, -1);
    // An empty ring starts nothing more: only an idle that ends draws again.
    Tick(*actor);
    EXPECT_STREQ(actor->player.sequence->name, c.nextTick);
    EXPECT_EQ(RandomValues().size(), std::string(c.nextTick) == "idle2" ? 1u : 0u);
  }
}

TEST_F(ActorQueueTest, QueueStateMapsAdventureStatesInCombat) {
  Actor* actor = Make("fighter", Dude());
  CombatMode = 1;
  actor->QueueState(0);
  actor->QueueState(1);
  actor->QueueState(5);
  EXPECT_EQ(actor->queue.commands[0].values.number, 7);
  EXPECT_EQ(actor->queue.commands[1].values.number, 8);
  EXPECT_EQ(actor->queue.commands[2].values.number, 5);
  CombatMode = 0;
}

TEST_F(ActorQueueTest, WaitForActorHoldsUntilTheOtherIsIdleOrGone) {
  Actor* actor = Make("waiter", Dude());
  Actor* other = Make("other", Dude());
  other->QueueDelay(4);
  actor->QueueWaitForActor("OTHER");
  actor->QueueCallback(Record);
  for (int i = 0; i < 3; ++i) {
    Tick(*other);
    Tick(*actor);
  }
  EXPECT_TRUE(Events().empty());
  Tick(*other, 3);
  Tick(*actor);
  EXPECT_EQ(EventsText(), "waiter@10");  // both actors raise the tick counter
  actor->QueueWaitForActor("nobody");
  actor->QueueCallback(Record);
  Tick(*actor, 2);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(ActorQueueTest, TheAnimationCommandsWaitForThePlayer) {
  Actor* actor = Make("player", Dude());
  actor->QueueDisableInterpolation();
  actor->QueueAnimationByName("wave", 0, 1, 0);
  actor->QueueCallback(Record);
  Tick(*actor, 2);  // 24 starts, then 19 in the next tick
  EXPECT_STREQ(actor->player.sequence->name, "wave");
  EXPECT_EQ(actor->player.state, kAnimationPlaying);
  Tick(*actor);
  EXPECT_TRUE(Events().empty());
  Tick(*actor);  // the third frame ends the sequence: the hand-off starts the callback
  EXPECT_EQ(EventsText(), "player@4");
}

TEST_F(ActorQueueTest, AKindThatNamesNoAnimationPlaysAnIdleAndStillWaits) {
  Actor* actor = Make("kind", Dude());
  actor->QueueAnimationByKind("not_a_kind", 0, 1, 0);
  Tick(*actor);
  EXPECT_EQ(actor->anim.currentAnimID, 0);
  ASSERT_NE(actor->player.sequence, nullptr);
  EXPECT_STREQ(actor->player.sequence->name, "idle");  // random 0 picks the first idle
  EXPECT_EQ(actor->queue.currentCommand->code, kCmdAnimation);
}

TEST_F(ActorQueueTest, WaitForANamedAnimationAdvancesOnlyOnItsKind) {
  Actor* actor = Make("named", Dude());
  actor->QueueDisableInterpolation();
  actor->QueueAsyncAnimationByKind("walk", 0, 1, 0);
  actor->QueueWaitForNamedAnimation("defend");
  actor->QueueCallback(Record);
  Tick(*actor, 3);
  ASSERT_NE(actor->queue.currentCommand, nullptr);
  EXPECT_EQ(actor->queue.currentCommand->code, kCmdWaitForNamedAnimation);
  EXPECT_EQ(actor->anim.currentAnimID, 2);
  Tick(*actor, 5);  // the walk ends: the hand-off leaves 28 alone, the test sees the stop
  EXPECT_EQ(Events().size(), 1u);

  actor->QueueDisableInterpolation();
  actor->QueueAsyncAnimationByKind("walk", 0, 1, 0);
  actor->QueueWaitForNamedAnimation("walk");
  actor->QueueDelay(50);
  Tick(*actor, 9);
  ASSERT_NE(actor->queue.currentCommand, nullptr);
  EXPECT_EQ(actor->queue.currentCommand->code, kCmdDelay);
}

TEST_F(ActorQueueTest, TurnSnapsOntoItsTargetAlongTheShortestWay) {
  struct Case {
    float from, to, rotSpeed;
    int ticks;  // until done
  };
  const Case cases[] = {
      {0.0f, 0.35f, 0.1f, 4},
      {0.2f, -0.25f, 0.1f, 5},
      {3.0f, -3.0f, 0.1f, 3},  // across pi: 0.28 rad the short way
      {0.0f, 0.05f, 0.1f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    ClearWorld(0);
    Actor* actor = Make("turner", Dude().RotSpeed(c.rotSpeed));
    *actor->angle = c.from;
    actor->QueueTurn(c.to);
    Tick(*actor);  // starts
    int ticks = 0;
    while (!actor->IsIdle() && ticks < 50) {
      Tick(*actor);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_FLOAT_EQ(*actor->angle, c.to);
  }
}

TEST_F(ActorQueueTest, AStraightMoveWalksToItsPointWithTheWalkAnimation) {
  Actor* actor = Make("mover", Dude().WalkSpeed("walk", 2.0f));
  actor->QueueStraightMove({10.0f, 0.0f, 0.0f});
  Tick(*actor);
  EXPECT_EQ(actor->anim.walkAnim, 1);
  EXPECT_FLOAT_EQ(actor->walk.speed, 2.0f);
  EXPECT_STREQ(actor->player.sequence->name, "walk");
  int ticks = 0;
  while (!actor->IsIdle() && ticks < 50) {
    Tick(*actor);
    ++ticks;
  }
  EXPECT_EQ(ticks, 5);  // 2 a tick, arriving within sqrt(1.5) steps
  EXPECT_FLOAT_EQ(actor->Position().x, 10.0f);
}

// A point within sqrt(1.5) steps (3D distance) is reached by snapping onto it; farther away the
// move takes one step of 2 a tick. Counted from the tick after the start.
TEST_F(ActorQueueTest, AStraightMoveSnapsOntoAPointWithinOneAndAHalfSquaredSteps) {
  struct Case {
    const char* name;
    Vec3 point;
    float firstX;  // after the first tested tick
    int32_t doneTick;
  };
  const Case cases[] = {
      // |d|^2 = 1 + 1 + 4 = 6 = 1.5 x 2^2: on the border counts as reached.
      {"on the border", {1.0f, 1.0f, 2.0f}, 1.0f, 1},
      {"just inside", {2.4f, 0.0f, 0.0f}, 2.4f, 1},
      // 2.45^2 = 6.0025: one step, then 0.45 is left.
      {"just outside", {2.45f, 0.0f, 0.0f}, 2.0f, 2},
      // 10 - 2k <= sqrt(6) first for k = 4.
      {"four steps", {10.0f, 0.0f, 0.0f}, 2.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    Actor* actor = Make("mover", Dude().WalkSpeed("walk", 2.0f));
    actor->QueueStraightMove(c.point);
    Tick(*actor);  // starts
    Tick(*actor);
    EXPECT_FLOAT_EQ(actor->Position().x, c.firstX);
    int32_t tick = 1;
    while (!actor->IsIdle() && tick < 50) {
      Tick(*actor);
      ++tick;
    }
    EXPECT_EQ(tick, c.doneTick);
    EXPECT_EQ(actor->Position().x, c.point.x);
    EXPECT_EQ(actor->Position().y, c.point.y);
    EXPECT_EQ(actor->Position().z, c.point.z);
  }
}

TEST_F(ActorQueueTest, AStraightMoveThatCannotAdvanceGivesUp) {
  Actor* actor = Make("stuck", Dude().WalkSpeed("walk", 0.0f));
  actor->QueueStraightMove({10.0f, 0.0f, 0.0f});
  Tick(*actor, 41);
  EXPECT_FALSE(actor->IsIdle());
  Tick(*actor);
  EXPECT_TRUE(actor->IsIdle());
  EXPECT_EQ(actor->Position().x, 0.0f);
}

TEST_F(ActorQueueTest, ZoomCommandsWithoutSpeedSetTheZoomAtOnce) {
  Actor* actor = Make("camera", Dude());
  Zoom = 1.0f;
  actor->QueueZoom(1.5f, 0.0f);
  actor->QueueScrollAndZoom(2.0f, -1.0f, 100, 100);
  actor->QueueWaitForZoom();
  actor->QueueCallback(Record);
  Tick(*actor, 3);
  EXPECT_FLOAT_EQ(Zoom, 2.0f);
  EXPECT_EQ(AutoCameraOff, 1);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(ActorQueueTest, ThePausesDriveTheSharedOverlay) {
  Actor* actor = Make("ai", Dude());
  actor->QueueShowWalkRange();
  actor->QueueShortPause();
  actor->QueueLongPause();
  actor->QueueCallback(Record);
  Tick(*actor, 2);
  EXPECT_EQ(TheAiOverlay.showWalkRange, 0);
  EXPECT_EQ(TheAiOverlay.showAttackRange, 1);
  EXPECT_EQ(TheAiOverlay.overlayTimer, 90);
  Tick(*actor, 14);  // the short pause is done at its 15th test
  EXPECT_EQ(TheAiOverlay.showEffectArea, 1);
  Tick(*actor, 43);
  EXPECT_TRUE(Events().empty());
  Tick(*actor);
  EXPECT_EQ(TheAiOverlay.showAttackRange, 0);
  EXPECT_EQ(TheAiOverlay.showEffectArea, 0);
  EXPECT_EQ(TheAiOverlay.overlayTimer, 900);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(ActorQueueTest, WaitingForCountersHoldsWhileAttacksFlyOrCountersPend) {
  Actor* actor = Make("enemy", Dude());
  Actor* hero = Make("hero", Dude());
  TheEnemyTurn.pendingCounters = 1;
  TheEnemyTurn.counterAttackerId = hero->id;
  hero->QueueDelay(3);
  actor->QueueWaitForCounters();
  actor->QueueCallback(Record);
  Tick(*actor, 2);
  EXPECT_EQ(TheEnemyTurn.counterReady, 0);  // the attacker is busy
  Tick(*hero, 4);
  Tick(*actor);
  EXPECT_EQ(TheEnemyTurn.counterReady, 1);
  TheEnemyTurn.pendingCounters = 0;
  Tick(*actor);
  EXPECT_EQ(TheEnemyTurn.counterAttackerId, -1);
  EXPECT_EQ(Events().size(), 1u);
  TheAiOverlay.showAttackRange = 1;
  TheEnemyTurn.counterReady = 1;
  actor->StopQueue();
  EXPECT_EQ(TheAiOverlay.showAttackRange, 0);
  EXPECT_EQ(TheEnemyTurn.counterReady, 0);
}

TEST_F(ActorQueueTest, AFullRingKeepsWhatIsQueuedAndRefusesTheNew) {
  Actor* actor = Make("full", Dude());
  for (int i = 0; i < kCommandRingSize - 1; ++i) actor->QueueDelay(i);
  EXPECT_EQ(actor->PendingCommandCount(), kCommandRingSize - 1);
  EXPECT_EQ(actor->QueueCommand(kCmdIdle), nullptr);
  int freed = 0;
  static int* counter;
  counter = &freed;
  actor->QueueCallbackWithData(nullptr, new int(5), [](void* data) {
    delete static_cast<int*>(data);
    ++*counter;
  });
  EXPECT_EQ(freed, 1);  // refused: its data freed at once
  EXPECT_EQ(actor->PendingCommandCount(), kCommandRingSize - 1);
  EXPECT_EQ(actor->queue.commands[actor->queue.cmdOut].values.number, 0);
  Tick(*actor);
  EXPECT_NE(actor->QueueCommand(kCmdIdle), nullptr);  // one slot again
}

// The names of pending and running commands are in the actor's pool; a finished or dropped
// command gives them back.
TEST_F(ActorQueueTest, NamesStayWithTheirCommandsAndComeBackWhenTheyEnd) {
  Actor* actor = Make("names", Dude());
  Make("other", Dude());
  const int32_t all = actor->queue.pool.FreeCells();
  EXPECT_EQ(all, CommandPool::kCellCount);
  const std::string text(100, 't');  // the action text: 101 bytes, 7 cells
  actor->QueueAnimationByName("wave", 0, 1, 0);
  actor->QueueWaitForActor("other");
  actor->QueueScriptFunction(3, text.c_str());
  actor->QueueStartSpecialEffect(6, "out", "second_name_of_20ch");  // 1 and 2 cells
  actor->QueueDelay(2);
  EXPECT_EQ(actor->queue.pool.FreeCells(), all - 12);
  const ActorCommand* entry = &actor->queue.commands[actor->queue.cmdOut];
  EXPECT_STREQ(actor->CommandName(entry[0]), "wave");
  EXPECT_STREQ(actor->CommandName(entry[1]), "other");
  EXPECT_EQ(actor->CommandName(entry[2]), text);
  EXPECT_STREQ(actor->CommandName(entry[3]), "out");
  EXPECT_STREQ(actor->CommandSecond(entry[3]), "second_name_of_20ch");
  EXPECT_STREQ(actor->CommandName(entry[4]), "");
  Tick(*actor);  // the wave runs: its name stays while it is current
  ASSERT_EQ(actor->queue.currentCommand, &entry[0]);
  EXPECT_EQ(actor->queue.pool.FreeCells(), all - 12);
  while (!actor->IsIdle() && GameClock.LogicTickCount < 50) Tick(*actor);
  ASSERT_TRUE(actor->IsIdle());
  EXPECT_EQ(actor->queue.pool.FreeCells(), all);
  EXPECT_STREQ(actor->CommandName(entry[0]), "");

  // Dropped: the pending ones at once, the running one too (no handler of it runs).
  actor->QueueAnimationByName("wave", 0, 1, 0);
  actor->QueuePlace("nowhere", 1);
  Tick(*actor);
  EXPECT_EQ(actor->queue.pool.FreeCells(), all - 2);
  actor->StopQueue();
  EXPECT_EQ(actor->queue.pool.FreeCells(), all);
}

// A start action that starts the next command itself and then clears the queue (a callback
// that walks, a script that changes the location): the command it started keeps its names
// until the outer start action has returned.
TEST_F(ActorQueueTest, AHandlerThatClearsTheQueueKeepsTheNamesOfWhatItStartedUntilItReturns) {
  static Actor* actor;
  static std::string during;
  static int32_t freeDuring;
  actor = Make("nested", Dude());
  during.clear();
  actor->QueueCallback([](Actor& self) {
    self.QueueAnimationByName("a_name_of_twenty_two", 0, 1, 0);
    self.ExecuteNextCommand();  // the animation starts inside the callback
    ActorCommand* started = self.queue.currentCommand;
    self.StopQueue();
    during = self.CommandName(*started);
    freeDuring = self.queue.pool.FreeCells();
  });
  Tick(*actor);
  EXPECT_EQ(during, "a_name_of_twenty_two");
  EXPECT_EQ(freeDuring, CommandPool::kCellCount - 2);
  EXPECT_EQ(actor->queue.pool.FreeCells(), CommandPool::kCellCount);
}

// A command whose names find no room is refused as one that finds the ring full: what is queued
// stays, nothing of the refused one is kept, and commands without names still go in.
TEST_F(ActorQueueTest, ACommandWhoseNamesFindNoRoomIsRefusedAndTheRingKeepsWhatItHolds) {
  Actor* actor = Make("crowded", Dude());
  const std::string longName(31, 'n');  // two cells
  int32_t accepted = 0;
  for (int i = 0; i < CommandPool::kCellCount; ++i) {
    const int32_t before = actor->PendingCommandCount();
    actor->QueueAnimationByName(longName.c_str(), 0, 1, 0);
    if (actor->PendingCommandCount() == before) break;
    ++accepted;
  }
  EXPECT_EQ(accepted, CommandPool::kCellCount / 2);
  EXPECT_EQ(actor->queue.pool.FreeCells(), 0);
  const int32_t in = actor->queue.cmdIn;
  ModelTemplate* model = actor->model;
  const int32_t uses = ModelManager().NodeOf(model)->useCount;
  actor->QueueActivateLink("hand", model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  actor->QueueSetIdleAnimation("i");
  EXPECT_EQ(actor->queue.cmdIn, in);
  EXPECT_EQ(ModelManager().NodeOf(model)->useCount, uses);  // no use taken for it
  actor->QueueSetIdleAnimation("");                         // no name: no cell
  actor->QueueDelay(1);
  EXPECT_EQ(actor->PendingCommandCount(), accepted + 2);
  EXPECT_STREQ(actor->CommandName(actor->queue.commands[actor->queue.cmdOut]), longName.c_str());
  actor->StopQueue();
  EXPECT_EQ(actor->queue.pool.FreeCells(), CommandPool::kCellCount);
  actor->QueueSetIdleAnimation("i");
  EXPECT_EQ(actor->PendingCommandCount(), 1);
}

TEST_F(ActorQueueTest, QueuedDataIsFreedWhenClearedOverwrittenOrDestroyed) {
  static int freed;
  freed = 0;
  auto deleter = [](void* data) {
    delete static_cast<std::string*>(data);
    ++freed;
  };
  static std::string seen;
  seen.clear();
  auto use = [](Actor&, void* data) { seen = *static_cast<std::string*>(data); };
  Actor* actor = Make("owner", Dude());
  actor->QueueCallbackWithData(use, new std::string("run"), deleter);
  actor->QueueCallbackWithData(use, new std::string("cleared"), deleter);
  Tick(*actor);
  EXPECT_EQ(seen, "run");
  actor->StopQueue();
  EXPECT_EQ(freed, 1);  // the pending one
  for (int i = 0; i < kCommandRingSize; ++i) {
    actor->QueueIdle();
    Tick(*actor);
  }
  EXPECT_EQ(freed, 2);  // the executed one, once its entry was overwritten
  actor->QueueCallbackWithData(use, new std::string("left"), deleter);
  delete actor;
  EXPECT_EQ(freed, 3);
}

TEST_F(ActorQueueTest, ObjectsQueuedByIdMayBeDeletedBeforeTheCommandRuns) {
  Actor* actor = Make("healer", Dude());
  Actor* patient = Make("patient", Dude());
  Actor* waited = Make("waited", Dude());
  waited->QueueDelay(100);
  actor->QueueDelay(2);
  actor->QueueUseHealItem(actor, patient, patient);
  actor->QueueWaitForActor("waited");
  actor->QueueCallback(Record);
  delete patient;
  delete waited;
  Tick(*actor, 5);
  EXPECT_EQ(Events().size(), 1u);
  for (const std::string& call : StandInCalls())
    EXPECT_EQ(call.find("UseHealItemOn"), std::string::npos) << call;
}

TEST_F(ActorQueueTest, ALinkCommandHoldsAUseOfItsModelUntilItsEntryGoes) {
  Actor* actor = Make("linker", Dude());
  ModelTemplate* model = actor->model;
  int before = ModelManager().NodeOf(model)->useCount;
  actor->QueueDelay(10);
  actor->QueueActivateLink("hand", model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  EXPECT_EQ(ModelManager().NodeOf(model)->useCount, before + 1);
  actor->StopQueue();
  EXPECT_EQ(ModelManager().NodeOf(model)->useCount, before);
  actor->QueueActivateLink("hand", model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  Tick(*actor, 2);
  ASSERT_EQ(actor->linking.linkCnt, 1);
  EXPECT_EQ(actor->linking.links[0].model, model);
  EXPECT_STREQ(actor->linking.links[0].linkPoint->name, "hand");
  delete actor;
  EXPECT_EQ(ModelManager().NodeOf(model), nullptr);  // no use left
}

TEST_F(ActorQueueTest, TheLaterSeamsAreReachedWithTheirArguments) {
  // The adventure action as the interface receives it.
  struct NotingActions : GuiDouble {
    void DoAdventureAction(GameObject&, int32_t, const char* text) override {
      StandInCalls().push_back(std::string("Hero::DoAdventureAction(") + text + ")");
    }
  } actions;
  Actor* actor = Make("seams", Dude());
  actor->QueueScriptFunction(2, "7,UseItem");
  actor->QueueScriptlet("intro");
  actor->QueueUpdateCarriedWeapon();
  actor->QueueOccupyCell(3, 4);
  actor->QueueSetPosition(1, 2, 3, 0.5f);
  actor->linking.linkCnt = 1;  // command 11 drops the links
  Tick(*actor, 2);
  std::string calls;
  for (const std::string& call : StandInCalls()) calls += call + " ";
  // Command 10 takes a cell only for a fighter (fighter tests): this actor is none. Placing
  // at an area's point (37) is in the walking tests; scriptlets (48) are built.
  EXPECT_NE(calls.find("Hero::DoAdventureAction(7,UseItem) "), std::string::npos) << calls;
  EXPECT_EQ(actor->linking.linkCnt, 0);
  EXPECT_EQ(actor->Position().x, 1.0f);
  EXPECT_EQ(actor->Position().y, 2.0f);
  EXPECT_EQ(actor->Position().z, 3.0f);
  EXPECT_EQ(*actor->angle, 0.5f);
}

TEST_F(ActorQueueTest, ACallbackThatRemovesItsActorEndsTheTickSafely) {
  Actor* actor = Make("doomed", Dude());
  int32_t id = actor->id;
  actor->QueueCallback([](Actor& self) { RemoveObject(&self); });
  actor->QueueCallback(Record);
  actor->QueueAnimationByName("wave", 0, 1, 0);
  Tick(*actor);  // the removal runs inside the actor's own tick
  EXPECT_EQ(FindObjectById(id), nullptr);
}

}  // namespace
