// The actor controllers: the attachment's geometry with the base actor's turn and drawing
// offsets, the vibrato's period and bounds, self-deletion when an actor goes or never resolved,
// detaching by name in any case, and an attribute round trip that finds the actors again.
#include "main/gameobj/actor/actor_controllers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"
#include "main/gameobj/actor/script_calls.h"
#include "main/script/natives/natives.h"
#include "tests/main/gameobj/actor/actor_fixture.h"

namespace {

class ActorControllersTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    base = Make("carrier", Dude());
    rider = Make("rider", Dude());
    Place(*base, {3, 4, 1}, 0);
    Place(*rider, {0, 0, 0}, 0);
  }
  static void Place(Actor& actor, const Vec3& at, float angle) {
    *actor.x = at.x;
    *actor.y = at.y;
    *actor.z = at.z;
    *actor.angle = angle;
  }
  // The end of a game tick: every object's ForgetKilledObjects, then the deletion pass.
  static void EndTick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      ForEachWorldObject([](GameObject& object) { object.ForgetKilledObjects(); });
      DeleteKilledObjects();
    }
  }
  static int Count(int32_t typeCode) {
    int n = 0;
    for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next)
      n += o->GetTypeCode() == typeCode ? 1 : 0;
    return n;
  }
  static cAttachActors* Attach(const char* baseName, const char* linked, const Vec3& offset,
                               float angle) {
    auto* controller =
        static_cast<cAttachActors*>(CreateAttachActors(baseName, linked, offset, angle));
    AddObject(controller);
    return Count(kTypeAttachActors) > 0 ? controller : nullptr;
  }
  Actor* base = nullptr;
  Actor* rider = nullptr;
};

TEST_F(ActorControllersTest, TheLinkedActorFollowsTheTurnedAndOffsetBase) {
  struct Case {
    float baseAngle;
    Vec3 drawOffset;
    float angleAdd;
    Vec3 offset;
    float angle;
    Vec3 expected;
    float expectedAngle;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, 0, {1, 0, 0}, 0, {4, 4, 1}, 0},
      {kPiF / 2, {0, 0, 0}, 0, {1, 0, 0}, 0, {3, 5, 1}, kPiF / 2},
      {0, {0, 0, 5}, 0, {0, 0, 0}, 0, {3, 4, 6}, 0},
      {0, {1, 2, 0}, kPiF, {1, 0, 2}, 0.5f, {3, 6, 3}, kPiF + 0.5f},
      {kPiF / 2, {0, 0, 0}, 0, {0, 1, 0}, -1, {2, 4, 1}, kPiF / 2 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseAngle + 10 * c.angleAdd);
    Place(*base, {3, 4, 1}, c.baseAngle);
    base->display.xAdd = c.drawOffset.x;
    base->display.yAdd = c.drawOffset.y;
    base->display.zAdd = c.drawOffset.z;
    base->display.angleAdd = c.angleAdd;
    cAttachActors* attach = Attach("carrier", "rider", c.offset, c.angle);
    ASSERT_NE(attach, nullptr);
    // Applied at creation already, and again each tick as the base moves.
    EXPECT_NEAR(*rider->x, c.expected.x, 1e-5f);
    EXPECT_NEAR(*rider->y, c.expected.y, 1e-5f);
    EXPECT_NEAR(*rider->z, c.expected.z, 1e-5f);
    EXPECT_NEAR(*rider->angle, c.expectedAngle, 1e-5f);
    *base->z += 2;
    EndTick();
    EXPECT_NEAR(*rider->z, c.expected.z + 2, 1e-5f);
    attach->to_kill = 1;
    EndTick();
  }
}

TEST_F(ActorControllersTest, MissingOrDoomedActorsEndTheAttachment) {
  // At creation: a missing name, a non-actor, an actor already marked.
  EXPECT_EQ(Attach("nobody", "rider", {1, 0, 0}, 0), nullptr);
  EXPECT_EQ(Attach("carrier", nullptr, {1, 0, 0}, 0), nullptr);
  rider->to_kill = 1;
  EXPECT_EQ(Attach("carrier", "rider", {1, 0, 0}, 0), nullptr);
  rider->to_kill = 0;
  EXPECT_FLOAT_EQ(*rider->x, 0);

  // The base deleted: the controller goes in the same tick, the rider stays where last put.
  ASSERT_NE(Attach("carrier", "rider", {1, 0, 0}, 0), nullptr);
  *base->x = 10;
  base->to_kill = 1;
  EndTick();
  EXPECT_EQ(Count(kTypeAttachActors), 0);
  EXPECT_FLOAT_EQ(*rider->x, 11);
  EndTick();
  EXPECT_FLOAT_EQ(*rider->x, 11);
}

TEST_F(ActorControllersTest, DetachActorsFromMatchesTheBaseNameInAnyCase) {
  ASSERT_NE(Attach("carrier", "rider", {1, 0, 0}, 0), nullptr);
  Actor* other = Make("other", Dude());
  Place(*other, {0, 0, 0}, 0);
  ASSERT_NE(Attach("rider", "other", {0, 1, 0}, 0), nullptr);
  ScriptValue args[] = {ScriptValue::String("CARRIER"), ScriptValue::None()};
  NativeDetachActorsFrom(args);
  EndTick();
  ASSERT_EQ(Count(kTypeAttachActors), 1);
  EXPECT_EQ(AttachedBaseActor(*WorldObjectListHead()), rider);
  EXPECT_EQ(AttachedBaseActor(*base), nullptr);
}

TEST_F(ActorControllersTest, VibratoBobsTheDrawnHeightOverOnePeriodAndResetsWhenEnded) {
  *rider->z = 7;
  GameObject* made = CreateVibrato("rider", 2, kPiF / 30);
  auto* vibrato = static_cast<cVibrato*>(made);
  EXPECT_FLOAT_EQ(vibrato->const_z, 7);
  AddObject(made);
  float low = 0, high = 0;
  for (int tick = 0; tick < 60; ++tick) {
    EndTick();
    low = std::min(low, rider->display.zAdd);
    high = std::max(high, rider->display.zAdd);
  }
  EXPECT_NEAR(low, -2, 1e-3f);
  EXPECT_NEAR(high, 2, 1e-3f);
  EXPECT_NEAR(vibrato->sin_step, 2 * kPiF, 1e-4f);
  EndTick();  // the 61st tick draws at sin(2 pi) again
  EXPECT_NEAR(rider->display.zAdd, 0, 1e-4f);
  EndTick();
  EXPECT_FLOAT_EQ(*rider->z, 7);  // only the drawing offset moves
  EXPECT_NE(rider->display.zAdd, 0);

  vibrato->to_kill = 1;
  EndTick();
  EXPECT_EQ(Count(kTypeVibrato), 0);
  EXPECT_EQ(rider->display.zAdd, 0);

  // Without its actor it never joins the world; with its actor deleted it goes too.
  AddObject(CreateVibrato("nobody", 1, 1));
  EXPECT_EQ(Count(kTypeVibrato), 0);
  AddObject(CreateVibrato("rider", 1, 1));
  rider->to_kill = 1;
  EndTick();
  EXPECT_EQ(Count(kTypeVibrato), 0);
}

TEST_F(ActorControllersTest, AttributesRoundTripAndAnUnresolvedLinkEndsTheController) {
  cAttachActors* attach = Attach("carrier", "rider", {1, 2, 3}, 0.25f);
  ASSERT_NE(attach, nullptr);
  auto* vibrato = static_cast<cVibrato*>(CreateVibrato("rider", 1.5f, 0.5f));
  vibrato->sin_step = 0.75f;
  Written out[2] = {Write([&](DStream& t, DStream& b) { attach->WriteAttributes(t, b); }),
                    Write([&](DStream& t, DStream& b) { vibrato->WriteAttributes(t, b); })};
  delete vibrato;

  auto* attachCopy = new cAttachActors(nullptr);
  auto* vibratoCopy = new cVibrato(nullptr);
  {
    ReadStreams in(out[0].text, out[0].blob);
    ASSERT_TRUE(attachCopy->GetVariableManager()->Load(in.text, in.blob, *attachCopy));
    ReadStreams in2(out[1].text, out[1].blob);
    ASSERT_TRUE(vibratoCopy->GetVariableManager()->Load(in2.text, in2.blob, *vibratoCopy));
  }
  EXPECT_EQ(attachCopy->pos.x, 1);
  EXPECT_EQ(attachCopy->pos.y, 2);
  EXPECT_EQ(attachCopy->pos.z, 3);
  EXPECT_FLOAT_EQ(attachCopy->ang, 0.25f);
  EXPECT_EQ(attachCopy->Base(), base);
  EXPECT_EQ(attachCopy->Linked(), rider);
  EXPECT_FLOAT_EQ(vibratoCopy->sin_step, 0.75f);
  EXPECT_FLOAT_EQ(vibratoCopy->amplitude, 1.5f);
  EXPECT_FLOAT_EQ(vibratoCopy->speed, 0.5f);
  EXPECT_EQ(vibratoCopy->Target(), rider);

  // A link that found nothing on loading: deleted at its first tick, nothing touched.
  attach->to_kill = 1;
  auto* orphan = new cAttachActors(nullptr);
  orphan->linkedActor = rider;
  AddObject(attachCopy);
  AddObject(vibratoCopy);
  AddObject(orphan);
  attachCopy->to_kill = 1;
  vibratoCopy->to_kill = 1;
  EndTick();
  EXPECT_EQ(Count(kTypeAttachActors), 0);
  EXPECT_EQ(Count(kTypeVibrato), 0);
}

}  // namespace
