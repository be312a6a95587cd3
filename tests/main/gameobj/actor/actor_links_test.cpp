// Actor links: models and actors on link points, carried items, the save lines with their
// 608-byte block, and the actor shadow.
#include "main/gameobj/actor/actor_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/rdzen/byte_fields.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor_command.h"
#include "main/gameobj/actor/actor_shadow.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/main/gameobj/actor/actor_fixture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/model_writer.h"
#include "tests/support/object_scripts.h"

namespace {

// "rig": the test model with the link points the carried items use.
ModelFile RigModel() {
  ModelFile model = OneTriangleModel("rig.ani");
  model.links = std::vector<ModelFileLink>{{"hand", {0.5f, 0, 0}, {0, 0, 0}, 1},
                                           {"back", {0, 0, 1}, {0, 0, 0}, 0},
                                           {"two_hands", {0, 1, 0}, {0, 0, 0}, 1},
                                           {"one_hand", {1, 0, 0}, {0, 0, 0}, 1}};
  return model;
}

// The codes of the running command, if there is one, and then of the waiting ones, each followed
// by a space. An idle actor with an empty queue gives "".
std::string Codes(const Actor& actor) {
  std::string codes;
  if (actor.queue.currentCommand != nullptr)
    codes += std::to_string(actor.queue.currentCommand->code) + " ";
  // The waiting commands lie from cmdOut up to but not including cmdIn, so equal indices mean an
  // empty ring. The modulo carries the walk past the end of the array when the queue wraps.
  for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize)
    codes += std::to_string(actor.queue.commands[i].code) + " ";
  return codes;
}

class ActorLinksTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // The base set-up has already opened a common.dat with the "dude" model. It is closed before
    // the file of the same name is rewritten, then opened again so that lookups find "rig". The
    // nine key frames cover both sequences, 0..5 and 6..8.
    CommonDataFile.Close();
    WriteFixtureFile(
        "common.dat",
        DataFileImage(
            {{"gfx_3d\\rig.msh", ModelFileBytes(RigModel())},
             {"gfx_3d\\rig.ani",
              AnimationFileBytes({{"walk", 0, 5, 0, {}}, {"idle", 6, 8, 0, {}}})},
             {"gfx_3d\\rig.bfr", KeyDataBytes(9, NumberedPoses(9, 2), NumberedBoxes(9))}}));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
  }
  void TearDown() override {
    // CombatMode is a global that outlives the fixture. Resetting it here keeps a test that stops
    // early at a failed ASSERT from leaving the next one in combat.
    CombatMode = 0;
    ActorTest::TearDown();
  }
  Actor* Rig(const std::string& name) {
    ActorScriptBuilder script;
    script.Mesh("rig").Animation(0, "walk", "walk").Idle(0, "idle", 1);
    return Make(name, script);
  }
  // The item joins the world through AddObject, so a saved record can name it by its id and a load
  // can find it again.
  Item* MakeItem(const std::string& name, const std::string& body) {
    auto* item = new Item(Script(name, ItemScriptText(body)));
    AddObject(item);
    return item;
  }
  // Reads through the node without a check, so the model must still be registered. Once its last
  // use is gone NodeOf gives null, which the first test checks directly instead of calling this.
  static int32_t Uses(ModelTemplate* model) { return ModelManager().NodeOf(model)->useCount; }
  // A link without a point gives a printable word, so a failed string comparison shows "(none)"
  // and never reads through a null pointer.
  static const char* PointOf(const ActorLink& link) {
    return link.linkPoint != nullptr ? link.linkPoint->name : "(none)";
  }
};

// ActivateLink works both ways: with a model it appends an entry, with a null model it removes the
// latest entry on that point. The test follows the entry count and the model's use count side by
// side, since a link holds one use for as long as it exists.
TEST_F(ActorLinksTest, LinksAppendAndTheLatestOnAPointIsRemovedFirst) {
  Actor* actor = Rig("carrier");
  ModelTemplate* model = actor->model;
  // The starting count is read instead of assumed, because the actor itself already uses the
  // model; the later checks are relative to it.
  const int32_t uses = Uses(model);
  GameClock.LogicTickCount = 77;
  // The two "two_hands" entries differ in scale, 1.0 here and 2.0 in the third call, which is how
  // the test can tell later which of them was removed.
  actor->ActivateLink("two_hands", model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  actor->ActivateLink("back", model, 3, nullptr, ZeroVec3, IdentityMat3, 1.5f);
  actor->ActivateLink("two_hands", model, 0, nullptr, ZeroVec3, IdentityMat3, 2.0f);
  ASSERT_EQ(actor->linking.linkCnt, 3);
  EXPECT_EQ(Uses(model), uses + 3);
  EXPECT_EQ(actor->linking.links[0].startTick, 77);
  EXPECT_EQ(actor->linking.links[0].player, nullptr);
  EXPECT_NE(actor->linking.links[1].player, nullptr);  // mode 3 has its own
  // Unknown points and a removal on a point without links change nothing.
  actor->ActivateLink("tail", model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  // The point exists on the model but carries nothing, so this is a removal with no entry to find.
  actor->ActivateLink("one_hand", nullptr, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  EXPECT_EQ(actor->linking.linkCnt, 3);
  actor->ActivateLink("two_hands", nullptr, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  ASSERT_EQ(actor->linking.linkCnt, 2);
  EXPECT_STREQ(PointOf(actor->linking.links[0]), "two_hands");
  EXPECT_EQ(actor->linking.links[0].scale, 1.0f);  // the later one went
  EXPECT_STREQ(PointOf(actor->linking.links[1]), "back");
  EXPECT_EQ(Uses(model), uses + 2);
  // A ninth link is ignored; the model by name takes its own use.
  for (int i = 0; i < 8; ++i)
    actor->ActivateModelLink("hand", "rig", 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  // Two entries were left, so six of the eight calls fill the table up to 8 and the last two are
  // ignored. The use count ends at 8 above the start as well, which shows that an ignored call
  // keeps no use of the model.
  EXPECT_EQ(actor->linking.linkCnt, 8);
  EXPECT_EQ(Uses(model), uses + 8);
  actor->ActivateModelLink("back", nullptr, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  EXPECT_EQ(actor->linking.linkCnt, 7);
  // Removing index 1 moves the later entries down by one, so the first "hand" link now stands
  // where "back" was. The order of the remaining links is kept.
  EXPECT_STREQ(PointOf(actor->linking.links[1]), "hand");
  // Without a model of its own the actor links nothing.
  Actor* bare = Make("bare", ActorScriptBuilder());
  bare->ActivateLink("hand", model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  EXPECT_EQ(bare->linking.linkCnt, 0);
  // Seven links still hold uses at this point. The node is gone afterwards only if the destructor
  // gives those back together with the actor's own use.
  delete actor;
  EXPECT_EQ(ModelManager().NodeOf(model), nullptr);
}

// The hidden field is a counter, not a flag: a link raises it on the carried actor and a removal
// lowers it, so an actor carried on two points stays hidden until both links are gone.
TEST_F(ActorLinksTest, LinkedActorsAreHiddenOncePerLinkAndNeverFormACycle) {
  Actor* a = Rig("a");
  Actor* b = Rig("b");
  Actor* c = Rig("c");
  EXPECT_TRUE(a->AddLinkedActor("b", "hand"));
  EXPECT_TRUE(a->AddLinkedActor("b", "back"));
  EXPECT_EQ(b->display.hidden, 2);
  a->RemoveLinkedActor("hand");
  // Taking b off "hand" lowers its counter from 2 to 1; the link on "back" still hides it.
  EXPECT_EQ(b->display.hidden, 1);
  EXPECT_EQ(a->linking.actorLinkCnt, 1);
  // The same point again hands the entry over.
  EXPECT_TRUE(a->AddLinkedActor("c", "back"));
  // Replacing the occupant must release b and hide c in one step. If b were not released its
  // counter would stay at 1 and it would remain hidden with nobody carrying it.
  EXPECT_EQ(b->display.hidden, 0);
  EXPECT_EQ(c->display.hidden, 1);
  EXPECT_EQ(a->linking.actorLinkCnt, 1);
  // At this point a carries c. The refusals are an actor on itself, two links that would close a
  // loop, an unknown actor, an unknown point and a null name.
  struct Case {
    Actor* carrier;
    const char* actor;
    const char* point;
  } refused[] = {{a, "a", "hand"},      {c, "a", "hand"}, {c, "b", "hand"},
                 {a, "nobody", "hand"}, {a, "b", "tail"}, {a, nullptr, "hand"}};
  // Made before the loop runs, so the third case finds b already carrying c and must refuse c
  // carrying b. Being carried by both a and b is allowed, as that alone closes no loop.
  b->AddLinkedActor("c", "hand");  // no cycle yet: b carries c
  for (const Case& r : refused) {
    // Compared after the call, so a refusal that had already raised or lowered the counter of a
    // would be caught.
    const int32_t hiddenA = a->display.hidden;
    EXPECT_FALSE(r.carrier->AddLinkedActor(r.actor, r.point))
        << r.carrier->GetName() << " " << (r.actor ? r.actor : "null") << " " << r.point;
    EXPECT_EQ(a->display.hidden, hiddenA);
  }
  // A carrier draws what it carries, so a loop among the links would never end here.
  a->Draw3D();  // draws without recursing (software renderer)
}

TEST_F(ActorLinksTest, TheSaveLinesAndTheLinkBlockComeBackByteForByte) {
  Actor* a = Rig("a");
  Actor* b = Rig("b");
  // Links remember the tick they were made at, so a distinctive number here can be looked for in
  // the saved block.
  GameClock.LogicTickCount = 1234;
  // A quarter turn about z. It is not symmetric, so writing the matrix transposed would swap the
  // -1 and the 1 and fail the check on its second element.
  const Mat3 turned = {{0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
  a->ActivateModelLink("two_hands", "rig", 3, nullptr, {1.5f, -2.0f, 0.25f}, turned, 0.75f);
  a->ActivateModelLink("back", "rig", 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  ASSERT_TRUE(a->AddLinkedActor("b", "hand"));
  Written saved = Write([&](DStream& text, DStream& blob) { a->SaveBody(text, blob); });

  // Text streams of the save game end their lines with CR LF.
  const std::string lines = "link=0,two_hands,rig,1\r\nlink=1,back,rig,0\r\nactLink=0,hand," +
                            std::to_string(b->id) + "\r\n";
  EXPECT_NE(saved.text.find(lines), std::string::npos) << saved.text;
  const size_t at = saved.text.find("linkData=");
  ASSERT_NE(at, std::string::npos);
  // The text "linkData=" is nine characters long, and stoul stops at the line end, leaving the
  // block's offset within the blob.
  const size_t offset = std::stoul(saved.text.substr(at + 9));
  // The link block is the last thing in the blob and has its full size although only two links are
  // in use: eight records of 76 bytes make 608.
  ASSERT_EQ(offset + kLinkBlockSize, saved.blob.size());
  const auto* block = reinterpret_cast<const uint8_t*>(saved.blob.data()) + offset;
  // Big-endian fields; the references are written as 0.
  EXPECT_EQ(LoadField<int32_t>(block + 0, ByteOrder::kBig), 0);
  // Within a record the mode is at 12, the start tick at 20, the offset vector at 24, the nine
  // matrix floats at 36 and the scale at 72. The vector's y is therefore at 28 and the matrix's
  // second element at 40.
  EXPECT_EQ(LoadField<int32_t>(block + 12, ByteOrder::kBig), 3);
  EXPECT_EQ(LoadField<int32_t>(block + 20, ByteOrder::kBig), 1234);
  EXPECT_EQ(LoadField<float>(block + 28, ByteOrder::kBig), -2.0f);
  EXPECT_EQ(LoadField<float>(block + 36 + 4, ByteOrder::kBig), -1.0f);
  EXPECT_EQ(LoadField<float>(block + 72, ByteOrder::kBig), 0.75f);
  EXPECT_EQ(LoadField<float>(block + kLinkRecordSize + 72, ByteOrder::kBig), 1.0f);

  Actor* copy = Rig("copy");
  // SaveBody puts an "id: " line first. It is cut off here because LoadBody is given the text from
  // the attributes on.
  ReadStreams in(saved.text.substr(saved.text.find('\n') + 1), saved.blob);
  copy->LoadBody(in.text, in.blob);
  ASSERT_EQ(copy->linking.linkCnt, 2);
  EXPECT_NE(copy->linking.links[0].player, nullptr);  // mode 3: a new player
  EXPECT_EQ(copy->linking.links[1].player, nullptr);
  EXPECT_STREQ(PointOf(copy->linking.links[0]), "two_hands");
  EXPECT_STREQ(copy->linking.links[0].model->name, "rig");
  ASSERT_EQ(copy->linking.actorLinkCnt, 1);
  // The save line holds only the id of b, so the load has to find the living object by it; b must
  // still be in the world.
  EXPECT_EQ(copy->linking.linkedActors[0].actor, b);
  Written again = Write([&](DStream& text, DStream& blob) { copy->SaveBody(text, blob); });
  // The first link's start tick, 1234, and its matrix must survive the load for the blobs to
  // match, so this also covers fields that are not checked one by one.
  EXPECT_EQ(again.blob, saved.blob);
  EXPECT_NE(again.text.find(lines), std::string::npos) << again.text;
}

// 32-bit little-endian words in hex, a run of equal words written once with its count.
std::string Words(const std::string& bytes) {
  std::string text;
  size_t i = 0;
  while (i + 4 <= bytes.size()) {
    size_t run = 1;
    // The bound on the left makes sure the next word is whole before it is compared, so a tail of
    // one to three bytes never counts as part of a run.
    while (i + 4 * (run + 1) <= bytes.size() && bytes.compare(i, 4, bytes, i + 4 * run, 4) == 0)
      ++run;
    char word[24];
    // Bytes are printed in stream order. An attribute block's 250 therefore reads "fa000000",
    // while a mode of 3 in the big-endian link block reads "00000003".
    snprintf(word, sizeof word, "%02x%02x%02x%02x", uint8_t(bytes[i]), uint8_t(bytes[i + 1]),
             uint8_t(bytes[i + 2]), uint8_t(bytes[i + 3]));
    text +=
        (text.empty() ? "" : " ") + std::string(word) + (run > 1 ? "*" + std::to_string(run) : "");
    i += 4 * run;
  }
  // Bytes left over after the last whole word are written in decimal with a plus sign, so a blob
  // of uneven length cannot compare equal to a shorter one.
  for (; i < bytes.size(); ++i) text += " +" + std::to_string(uint8_t(bytes[i]));
  return text;
}

// The actor's whole record with a distinct value in every saved field: the attribute lines in
// their order, the blocks in the blob, the link lines and the link block, fixed byte for byte.
TEST_F(ActorLinksTest, TheWholeRecordKeepsItsBytesAndComesBackUnchanged) {
  Actor* a = Rig("a");
  Actor* b = Rig("b");
  Item* sword = MakeItem("sword", "function init() { meshFile = \"rig\"; };");
  Item* shield = MakeItem("shield", "");
  GameClock.LogicTickCount = 77;
  const Mat3 turned = {{0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
  a->ActivateModelLink("two_hands", "rig", 3, nullptr, {1.5f, -2.0f, 0.25f}, turned, 0.75f);
  a->ActivateModelLink("back", "rig", 0, nullptr, {0.0f, 0.5f, 0.0f}, IdentityMat3, 2.0f);
  ASSERT_TRUE(a->AddLinkedActor("b", "hand"));
  // Three waiting delays give the ring indices different, nonzero values after one tick, so
  // swapping cmdIn and cmdOut in the record would show.
  a->QueueDelay(5);
  a->QueueDelay(6);
  a->QueueDelay(7);
  Tick(*a);  // the first delay runs: cmdOut 1, cmdIn 3

  // One counter numbers the fields in the order they are set: hidden gets 101, nextAnimRot 102.25
  // and so on. Adding a field in the middle shifts the expected number of each one after it.
  int32_t n = 100;
  auto next = [&n] { return ++n; };
  // A quarter is exact in binary, so the value prints as 102.250000 and keeps its exact bits in
  // the blob. It also sets float fields apart from integer ones.
  auto nextFloat = [&n] { return float(++n) + 0.25f; };
  // Braces evaluate their elements from left to right, so x, y and z get rising numbers; a
  // parenthesised call would not promise that order.
  auto nextVec = [&] { return Vec3{nextFloat(), nextFloat(), nextFloat()}; };
  a->display.hidden = next();
  CopyBoundedName(a->anim.referenceAnimation, "reference_animation_name");
  a->anim.nextAnimRot = nextFloat();
  a->anim.nextAnimDisp = nextVec();
  a->anim.nextAnimIntDisp = nextVec();
  // Takes 109.25 to 175.25, which are 67 floats or 268 bytes. That matches the record, where
  // walkSpeed starts at 224 and the next block at 492.
  for (float& speed : a->anim.walkSpeed) speed = nextFloat();
  a->anim.walkAnimID = next();
  // The byte-sized fields must be reached while the counter is below 256, or the cast would cut
  // the number and two fields could share a value. The highest of them is disableRotation with
  // 239.
  a->anim.walkAnim = uint8_t(next());
  a->anim.constPhaseAnim = uint8_t(next());
  a->anim.asyncAnim = uint8_t(next());
  a->walk.speed = nextFloat();
  a->anim.currentAnimID = next();
  a->walk.actFloorSFX = next();
  a->anim.disableIdleAnims = uint8_t(next());
  CopyBoundedName(a->anim.idleAnimOverride, "forced_idle");
  CopyBoundedName(a->anim.walkAnimOverride, "custom_walk");
  a->anim.walkSpeedOverride = nextFloat();
  a->combat.dying = next();
  a->combat.fading = next();
  a->display.intensity = next();
  a->effect.specialEffect = next();
  a->extraBodyNo = next();
  a->effect.linkNo = next();
  a->effect.bindStep = nextFloat();
  a->display.displayShadow = uint8_t(next());
  a->display.leftShadowVertex = next();
  a->display.rightShadowVertex = next();
  // Sixteen entries, 195 to 210, so walkAnimIn follows with 211.
  for (int32_t& entry : a->anim.walkAnimQueue) entry = next();
  a->anim.walkAnimIn = next();
  a->anim.walkAnimOut = next();
  a->anim.animRepCount = next();
  a->walk.apDir = next();
  a->walk.apPnt = next();
  a->walk.actMap = next();
  a->combat.walking = next();
  a->combat.fighting = next();
  a->combat.walkTm = next();
  a->walk.walkToSrcX = next();
  a->walk.walkToSrcY = next();
  a->walk.walkToDstX = next();
  a->walk.walkToDstY = next();
  a->walk.walkLinkActive = next();
  a->walk.walkLinkDX = next();
  a->walk.walkLinkDY = next();
  a->walk.waitTime = next();
  a->walk.blocked = next();
  a->walk.moveCheckTime = next();
  a->walk.trackLength = next();
  a->anim.state = next();
  a->anim.old_state = next();
  a->walk.destAngle = nextFloat();
  a->walk.angleStep = nextFloat();
  a->walk.obsX = next();
  a->walk.obsY = next();
  a->walk.obsRad = next();
  a->anim.disableAnimInterpolation = uint8_t(next());
  a->walk.disableRotation = uint8_t(next());
  a->walk.xPaste = next();
  a->walk.yPaste = next();
  a->display.xAdd = nextFloat();
  a->display.yAdd = nextFloat();
  a->display.zAdd = nextFloat();
  a->display.angleAdd = nextFloat();
  a->display.size = nextFloat();
  a->effect.relativePos = nextVec();
  for (int32_t& bound : a->display.shadowBound) bound = next();
  a->walk.moveCheck = nextVec();
  a->walk.dir = nextVec();
  a->walk.lastDir = nextVec();
  // Object references are saved as ids. The shield is used twice and the head is left null, so the
  // record shows a repeated id as well as the "(null)" written for an empty reference.
  a->effect.act2 = b;
  a->carried.LHandItem = shield;
  a->carried.RHandItem = sword;
  a->carried.headItem = nullptr;
  a->carried.torsoItem = shield;
  a->display.bz = nextFloat();
  a->effect.invisible = next();
  a->combat.frozen = next();
  a->combat.i_frozen = next();
  a->effect.kula = b;
  a->effect.wid_kula = next();
  a->morph.zmiana = next();
  a->morph.i_zmiana = next();
  CopyBoundedName(a->morph.nowyModel, "new_model_file");
  CopyBoundedName(a->morph.nazwaAnimIdl, "idle_after");
  CopyBoundedName(a->anim.nazwaOstAnim, "last_played");

  Written saved = Write([&](DStream& text, DStream& blob) { a->SaveBody(text, blob); });
  const std::string bId = std::to_string(b->id), swordId = std::to_string(sword->id),
                    shieldId = std::to_string(shield->id);
  // Attributes come out in the reverse of the order they were set above. Scalars stand in the line
  // itself; names, vectors and arrays show their offset in the blob. For example nazwaOstAnim=0
  // and nazwaAnimIdl=16 are two 16-byte names, and linkData=564 follows the 16 bytes of
  // boundingRect at 548.
  const std::string record =
      "nazwaOstAnim=0\r\nnazwaAnimIdl=16\r\nnowyModel=32\r\ni_zmiana=269\r\nzmiana=268\r\n"
      "wid_kula=267\r\nkula=" +
      bId +
      "\r\ni_frozen=266\r\nfrozen=265\r\ninvisible=264\r\n"
      "bz=263.250000\r\ntorsoItem=" +
      shieldId + "\r\nheadItem=(null)\r\nRHandItem=" + swordId + "\r\nLHandItem=" + shieldId +
      "\r\n"
      "act2=" +
      bId +
      "\r\nlastDir=64\r\ndir=76\r\nmoveCheck=88\r\nshadowBound=100\r\n"
      "relativePos=116\r\nsize=246.250000\r\nangleAdd=245.250000\r\nzAdd=244.250000\r\n"
      "yAdd=243.250000\r\nxAdd=242.250000\r\nyPaste=241\r\nxPaste=240\r\n"
      "disableRotation=239\r\ndisableAnimInterpolation=238\r\nobsRad=237\r\nobsY=236\r\n"
      "obsX=235\r\nangleStep=234.250000\r\ndestAngle=233.250000\r\nold_state=232\r\n"
      "state=231\r\ntrackLength=230\r\nmoveCheckTime=229\r\nblocked=228\r\nwaitTime=227\r\n"
      "walkLinkDY=226\r\nwalkLinkDX=225\r\nwalkLinkActive=224\r\nwalkToDstY=223\r\n"
      "walkToDstX=222\r\nwalkToSrcY=221\r\nwalkToSrcX=220\r\nwalkTm=219\r\nfighting=218\r\n"
      "walking=217\r\nactMap=216\r\napPnt=215\r\napDir=214\r\nanimRepCount=213\r\n"
      "walkAnimOut=212\r\nwalkAnimIn=211\r\nwalkAnimQueue=128\r\nrightShadowVertex=194\r\n"
      "leftShadowVertex=193\r\ndisplayShadow=192\r\nbindStep=191.250000\r\nlinkNo=190\r\n"
      "extraBodyNo=189\r\nspecialEffect=188\r\nintensity=187\r\nfading=186\r\ndying=185\r\n"
      "walkSpeedOverride=184.250000\r\nwalkAnimOverride=192\r\nidleAnimOverride=208\r\n"
      "disableIdleAnims=183\r\nactFloorSFX=182\r\ncurrentAnimID=181\r\nspeed=180.250000\r\n"
      "asyncAnim=179\r\nconstPhaseAnim=178\r\nwalkAnim=177\r\nwalkAnimID=176\r\n"
      "actorLinkCnt=1\r\nlinkCnt=2\r\ncmdOut=1\r\ncmdIn=3\r\nwalkSpeed=224\r\n"
      "nextAnimIntDisp=492\r\nnextAnimDisp=504\r\nnextAnimRot=102.250000\r\n"
      "referenceAnimation=516\r\nhidden=101\r\nflag=0\r\nboundingRect=548\r\nto_kill=0\r\n"
      "enabled=1\r\nnameID=0\r\n\r\nx=0.000000\r\ny=0.000000\r\nz=0.000000\r\n"
      "angle=0.000000\r\nrotSpeed=0.100000\r\nsex=0\r\nnameID=0\r\nmeshFile=rig\r\n"
      "spriteFile=\r\n\r\nlinkData=564\r\nlink=0,two_hands,rig,1\r\nlink=1,back,rig,0\r\n"
      "actLink=0,hand," +
      bId + "\r\n\r\n";
  // The id is checked apart from the rest, since the copy below is another object with an id of
  // its own.
  EXPECT_EQ(saved.text, "id: " + std::to_string(a->id) + "\r\n" + record);
  // The first 564 bytes are the attribute blocks, the remaining 608 the link block. Six of its
  // eight records are unused; these are written with zero fields, an identity matrix and scale 1,
  // not with leftover memory.
  EXPECT_EQ(Words(saved.blob),
            "6c617374 5f706c61 79656400 00000000 69646c65 5f616674 65720000 00000000 6e65775f "
            "6d6f6465 6c5f6669 6c650000 00000000*4 00208243 00a08243 00208343 00a08043 00208143 "
            "00a08143 00407e43 00407f43 00208043 fa000000 fb000000 fc000000 fd000000 00407743 "
            "00407843 00407943 c3000000 c4000000 c5000000 c6000000 c7000000 c8000000 c9000000 "
            "ca000000 cb000000 cc000000 cd000000 ce000000 cf000000 d0000000 d1000000 d2000000 "
            "63757374 6f6d5f77 616c6b00 00000000 666f7263 65645f69 646c6500 00000000 0080da42 "
            "0080dc42 0080de42 0080e042 0080e242 0080e442 0080e642 0080e842 0080ea42 0080ec42 "
            "0080ee42 0080f042 0080f242 0080f442 0080f642 0080f842 0080fa42 0080fc42 0080fe42 "
            "00400043 00400143 00400243 00400343 00400443 00400543 00400643 00400743 00400843 "
            "00400943 00400a43 00400b43 00400c43 00400d43 00400e43 00400f43 00401043 00401143 "
            "00401243 00401343 00401443 00401543 00401643 00401743 00401843 00401943 00401a43 "
            "00401b43 00401c43 00401d43 00401e43 00401f43 00402043 00402143 00402243 00402343 "
            "00402443 00402543 00402643 00402743 00402843 00402943 00402a43 00402b43 00402c43 "
            "00402d43 00402e43 00402f43 0080d442 0080d642 0080d842 0080ce42 0080d042 0080d242 "
            "72656665 72656e63 655f616e 696d6174 696f6e5f 6e616d65 00000000*2 ffffffff*4 "
            "00000000*3 00000003 00000000 0000004d 3fc00000 c0000000 3e800000 00000000 bf800000 "
            "00000000 3f800000 00000000*4 3f800000 3f400000 00000000*5 0000004d 00000000 "
            "3f000000 00000000 3f800000 00000000*3 3f800000 00000000*3 3f800000 40000000 "
            "00000000*9 3f800000 00000000*3 3f800000 00000000*3 3f800000*2 00000000*9 3f800000 "
            "00000000*3 3f800000 00000000*3 3f800000*2 00000000*9 3f800000 00000000*3 3f800000 "
            "00000000*3 3f800000*2 00000000*9 3f800000 00000000*3 3f800000 00000000*3 3f800000*2 "
            "00000000*9 3f800000 00000000*3 3f800000 00000000*3 3f800000*2 00000000*9 3f800000 "
            "00000000*3 3f800000 00000000*3 3f800000*2");

  // Read into another actor and written again: the same bytes.
  Actor* copy = Rig("copy");
  ReadStreams in(saved.text.substr(saved.text.find('\n') + 1), saved.blob);
  // The other actor starts with different values in these fields, so the second save can match
  // only if the load restores each of them.
  ASSERT_TRUE(copy->LoadBody(in.text, in.blob));
  Written again = Write([&](DStream& text, DStream& blob) { copy->SaveBody(text, blob); });
  EXPECT_EQ(again.text, "id: " + std::to_string(copy->id) + "\r\n" + record);
  EXPECT_EQ(again.blob, saved.blob);
}

// ReadExtraData takes the counts that the attribute lines have already set and reads the link
// lines after them. The counts are therefore preset by hand here, outside the range 0..8, to show
// how they are corrected against the entries that were really read.
TEST_F(ActorLinksTest, DamagedSaveLinesDropTheirEntriesAndClampTheCounts) {
  Rig("a");
  Actor* b = Rig("b");
  const std::string good = "link=0,hand,rig,0\nactLink=0,back," + std::to_string(b->id) + "\n";
  // For each input, the links and actor links that must remain. Entry numbers must lie in 0..7, a
  // model name may not hold a path, and a damaged linkData line does not cost the good lines
  // behind it.
  struct Case {
    std::string lines;
    int32_t links, actorLinks;
  } cases[] = {
      {good, 1, 1},
      {"linkData=600\n" + good, 1, 1},  // the block would end past the stream
      {"linkData=-4\n" + good, 1, 1},
      {"linkData=x\nlink=\nactLink\n", 0, 0},
      {"link=8,hand,rig,0\nlink=-1,hand,rig,0\nactLink=9,hand,1\n", 0, 0},
      {"link=0,tail,rig,0\nactLink=0,tail," + std::to_string(b->id) + "\n", 0, 0},
      {"link=0,hand,../rig,0\nlink=1,hand,gfx_3d\\rig,1\n", 0, 0},
      {"link=0,hand\nlink=1,hand,rig\nactLink=0,hand\n", 0, 0},
      {"actLink=0,hand,99999\nactLink=1,hand,-1\n", 0, 0},
      {"link=3,hand,rig,1\nactLink=5,back," + std::to_string(b->id) + "\n", 1, 1},  // compacted
  };
  // Shorter than one 608-byte link block, so no linkData offset can be valid with it.
  const std::string blob(100, '\0');
  for (const Case& c : cases) {
    Actor* actor = Rig("victim");
    // Too many, negative and negative again: the first is cut to the entries found, the other two
    // come back as 0.
    actor->linking.linkCnt = 12;
    actor->linking.actorLinkCnt = -3;
    actor->display.hidden = -2;
    ReadStreams in(c.lines + "\n", blob);
    actor->ReadExtraData(in.text, in.blob);
    // A negative count keeps nothing, whatever the lines held.
    EXPECT_EQ(actor->linking.actorLinkCnt, 0) << c.lines;
    EXPECT_EQ(actor->linking.linkCnt, c.links) << c.lines;
    EXPECT_EQ(actor->display.hidden, 0) << c.lines;
    // With room for eight the same lines are read again, as the negative count above hid how many
    // actor links they yield. New streams are needed because the first pair has been consumed.
    actor->linking.actorLinkCnt = 8;
    ReadStreams again(c.lines + "\n", blob);
    actor->ReadExtraData(again.text, again.blob);
    EXPECT_EQ(actor->linking.actorLinkCnt, c.actorLinks) << c.lines;
    // An entry within the count must be complete, since later code may use its model and link
    // point without a check.
    for (int32_t i = 0; i < actor->linking.linkCnt; ++i) {
      EXPECT_NE(actor->linking.links[i].model, nullptr) << c.lines;
      EXPECT_NE(actor->linking.links[i].linkPoint, nullptr) << c.lines;
    }
    // Removed so that the next round's actor of the same name is the only one; b stays, because
    // the lines refer to its id.
    RemoveObject(actor);
  }
  // A model the data lacks is a load error, never a half-made link.
  Actor* reader = Rig("reader");
  ReadStreams missing("link=0,hand,nomodel,1\n\n", blob);
  // Emptied first, so the model name found below must come from this load and not from an earlier
  // message.
  ClearErrorText();
  EXPECT_THROW(reader->ReadExtraData(missing.text, missing.blob), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("nomodel"), std::string::npos) << KernelErrorText;
  // The failure comes before anything is stored in the entry, so the actor can still be destroyed
  // normally.
  EXPECT_EQ(reader->linking.links[0].linkPoint, nullptr);
  EXPECT_EQ(reader->linking.links[0].player, nullptr);
  // Every cut and changed byte of a real record reads without harm.
  Written saved;
  {
    Actor* source = Rig("source");
    // Mode 3 gives the link a player of its own, so the damaged copies also pass through the
    // loading of links with players.
    source->ActivateModelLink("hand", "rig", 3, nullptr, ZeroVec3, IdentityMat3, 1.0f);
    source->AddLinkedActor("b", "back");
    saved = Write([&](DStream& text, DStream& blob) { source->WriteExtraData(text, blob); });
    RemoveObject(source);
  }
  // The seed is fixed and the generator's sequence is set by the standard, so a failing input
  // comes back on the next run.
  std::mt19937 random(7);
  // The last round uses the whole text. Even lengths are only cut short, odd ones also have a
  // single bit flipped at a random place.
  for (size_t cut = 0; cut <= saved.text.size(); ++cut) {
    std::string text = saved.text.substr(0, cut);
    if (cut % 2 == 1 && !text.empty()) text[random() % text.size()] ^= uint8_t(1 << (random() % 8));
    Actor* actor = Rig("reader");
    actor->linking.linkCnt = 8;
    actor->linking.actorLinkCnt = 8;
    // The two line ends close a line that was cut in the middle and add the empty line that ends
    // the record. The blob is cut separately, to a length from 0 up to its full size.
    ReadStreams in(text + "\n\n", saved.blob.substr(0, random() % (saved.blob.size() + 1)));
    try {
      actor->ReadExtraData(in.text, in.blob);
    } catch (const Exception&) {
      // A changed model name is a load error.
      EXPECT_NE(std::string(KernelErrorText), "") << text;
      // An exception can leave the preset counts of 8 standing over entries that were never
      // filled. Setting them to 0 keeps the checks below and the actor's removal away from those
      // entries.
      actor->linking.linkCnt = actor->linking.actorLinkCnt = 0;
    }
    EXPECT_GE(actor->linking.linkCnt, 0);
    // The source wrote one link and one actor link, so no damaged version of its text may yield
    // more.
    EXPECT_LE(actor->linking.linkCnt, 1);
    EXPECT_LE(actor->linking.actorLinkCnt, 1);
    RemoveObject(actor);
  }
}

// A shadow is a short text record of where an actor stands. The values used are exact in binary,
// so they can be compared for equality after passing through six printed decimals.
TEST_F(ActorLinksTest, TheShadowKeepsThePlaceAndOnlyAnActorShadowIsApplied) {
  Actor* actor = Rig("hero_ann");
  *actor->x = 1.5f;
  *actor->y = -20.25f;
  *actor->z = 3.0f;
  *actor->angle = 0.5f;
  actor->walk.actMap = 1;
  // MakeShadow returns an object the caller must delete, which the unique_ptr takes over.
  std::unique_ptr<ObjectShadow> shadow(actor->MakeShadow());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->GetTypeCode(), 1);
  Written saved = Write([&](DStream& text, DStream&) { shadow->Write(text); });
  EXPECT_EQ(saved.text,
            "name=hero_ann\r\nx=1.500000\r\ny=-20.250000\r\nz=3.000000\r\nangle="
            "0.500000\r\nmap=1\r\n");
  ActorShadow read;
  // The added line end makes the empty line at which reading stops.
  ReadStreams in(saved.text + "\n", "");
  read.Read(in.text);
  EXPECT_STREQ(read.name, "hero_ann");
  EXPECT_EQ(read.x, 1.5f);
  EXPECT_EQ(read.y, -20.25f);
  EXPECT_EQ(read.angle, 0.5f);
  EXPECT_EQ(read.map, 1);
  // An unknown key is answered with 0 and is not an error.
  EXPECT_EQ(read.ParseKey("speed", "2"), 0);

  Actor* other = Rig("other");
  other->ApplyShadow(&read);
  // Asked through Position() as well as the attribute itself, so both views of the place must
  // agree.
  EXPECT_EQ(other->Position().y, -20.25f);
  EXPECT_EQ(*other->angle, 0.5f);
  EXPECT_EQ(other->walk.actMap, 1);
  // ApplyShadow tells the kinds apart by type code. This one answers 2 where an actor's shadow
  // answers 1, so it must not be treated as an ActorShadow, whose fields it lacks.
  struct ItemShadow : ObjectShadow {
    int32_t GetTypeCode() override { return 2; }
  } notActor;
  *other->x = 9.0f;
  other->ApplyShadow(&notActor);
  other->ApplyShadow(nullptr);
  // Neither the foreign shadow nor the null pointer may move the actor; 9 would otherwise have
  // been overwritten.
  EXPECT_EQ(*other->x, 9.0f);
}

TEST_F(ActorLinksTest, ATwoHandedWeaponMovesBetweenBackAndHands) {
  Actor* actor = Rig("guard");
  // The value 1 marks a weapon that moves between back and hands. The knife's 2 does not count for
  // that, so a plain nonzero test of two_handed would be wrong.
  Item* rifle = MakeItem("rifle", "function init() { two_handed = 1; meshFile = \"rig\"; };");
  Item* knife = MakeItem("knife", "function init() { two_handed = 2; meshFile = \"rig\"; };");
  // Empties the queue first, so the codes read below come only from the calls under test.
  actor->StopQueue();
  actor->carried.RHandItem = knife;  // not strictly two-handed: nothing is queued
  actor->PutItemOnBack();
  actor->PutItemInFront();
  EXPECT_EQ(Codes(*actor), "");
  actor->carried.RHandItem = rifle;
  actor->PutItemOnBack();
  EXPECT_EQ(Codes(*actor), "19 33 32 34 ");
  // The queue was empty, so the fourth command, code 34, lies three places after cmdOut. Its
  // number is 0 here, while the same code carries 8 when the weapon is brought to the front.
  EXPECT_EQ(actor->queue.commands[(actor->queue.cmdOut + 3) % kCommandRingSize].values.number, 0);
  actor->StopQueue();
  // Stays set through the weapon cases below, because UpdateCarriedWeapon links the weapon in
  // combat and takes the link away outside it.
  CombatMode = 1;
  actor->PutItemInFront();
  EXPECT_EQ(Codes(*actor), "29 33 34 20 22 32 ");
  EXPECT_EQ(actor->queue.commands[(actor->queue.cmdOut + 2) % kCommandRingSize].values.number, 8);
  actor->StopQueue();

  // In combat the weapon is linked to the hands its kind needs.
  struct Case {
    Item* item;
    const char* point;
  } cases[] = {{rifle, "two_hands"}, {knife, "one_hand"}};
  for (const Case& c : cases) {
    actor->carried.RHandItem = c.item;
    actor->UpdateCarriedWeapon();
    // Still one link in the second round: the knife's link replaces the rifle's and does not join
    // it.
    ASSERT_EQ(actor->linking.linkCnt, 1) << c.point;
    EXPECT_STREQ(PointOf(actor->linking.links[0]), c.point);
    EXPECT_EQ(actor->linking.links[0].model, c.item->model);
  }
  CombatMode = 0;
  actor->UpdateCarriedWeapon();
  EXPECT_EQ(actor->linking.linkCnt, 0);

  actor->carried.RHandItem = rifle;
  actor->carried.LHandItem = knife;
  // Set by hand, since no weapon is linked outside combat; it lets the test see that dropping the
  // right-hand item also clears the links.
  actor->linking.linkCnt = 1;
  // An argument of 1 lets go of the right hand only. The later call with 3 takes the left hand
  // too, and finds the right one already empty.
  actor->DropCarriedItems(1);
  EXPECT_EQ(actor->carried.RHandItem, nullptr);
  EXPECT_EQ(actor->carried.LHandItem, knife);
  EXPECT_EQ(actor->linking.linkCnt, 0);
  actor->DropCarriedItems(3);
  EXPECT_EQ(actor->carried.LHandItem, nullptr);
}

}  // namespace
