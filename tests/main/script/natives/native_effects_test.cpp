// What the natives do against the built world and the recording seams: the commands they
// queue, placement on area points and scenery tracks, the party in areas, new items and
// weapons, calls into other objects' scripts, random sounds, and the interface, dialog,
// scriptlet and movie calls.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/random_source.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/main_loop.h"
#include "main/script/global_strings.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "main/script/scriptlets/scriptlet.h"
#include "tests/main/script/natives/natives_fixture.h"
#include "tests/support/location_builder.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_script.h"

namespace {

// Codes whose arguments Queue reads from the command's animation member, adding " kind", " rev"
// and the blend flags to the text. For other codes that member is not consulted.
bool AnimationForm(int32_t code) {
  return code == kCmdAnimation || code == kCmdAsyncAnimation || code == kCmdSetWalkAnimation ||
         code == kCmdWalkAnimation || code == kCmdWaitForNamedAnimation;
}
// The codes whose arguments are not the values.
bool OwnForm(int32_t code) {
  // Queue leaves the " n" number off for these codes, because values.number is not what they
  // carry. A code with arguments of its own that is left out of this list would have an unrelated
  // number printed into its text. The adventure action and the link command 33 are not listed, so
  // a nonzero number of theirs does show, as in the n4 of the "35" row.
  return AnimationForm(code) || code == kCmdScrollAndZoom || code == kCmdZoom ||
         code == kCmdUseHealItem || code == kCmdEnterAniPath || code == kCmdCallback ||
         code == kCmdCallbackWithData || code == kCmdActivateLink;
}

// The actor's pending commands: "code" with the fields the natives fill.
std::string Queue(const Actor& actor) {
  std::string text;
  // The queue is a ring: reading starts at cmdOut, the oldest command, and wraps at
  // kCommandRingSize until it meets cmdIn. Equal indices mean an empty queue, which gives an empty
  // text.
  for (int32_t i = actor.queue.cmdOut; i != actor.queue.cmdIn; i = (i + 1) % kCommandRingSize) {
    const ActorCommand& c = actor.queue.commands[i];
    std::string item = std::to_string(c.code);
    const std::string name = actor.CommandName(c), second = actor.CommandSecond(c);
    // The adventure action's name is a whole call, id and function joined by a comma, so it is put
    // in quotes, while other names follow a colon: 35"<id>,noted" against 19:walk.
    if (!name.empty()) item += c.code == kCmdAdventureAction ? "\"" + name + "\"" : ":" + name;
    if (!second.empty()) item += "@" + second;
    if (AnimationForm(c.code)) {
      const CommandAnimation& a = c.animation;
      if (a.isKind != 0) item += " kind";
      if (a.reverse != 0) item += " rev";
      if (a.noBlend != 0) item += " noBlend";
      if (a.noBlendAfter != 0) item += " noBlendAfter";
    }
    // A number of 0 is left out, so an expected "34" stands for state 0 and "34 n1" for state 1.
    if (!OwnForm(c.code) && c.values.number != 0) item += " n" + std::to_string(c.values.number);
    text += (text.empty() ? "" : " | ") + item;
  }
  return text;
}

// A world point to two decimals.
std::string PointText(const Vec3& p) {
  char text[96];
  // Rounding to two decimals lets points that reach the same place through slightly different
  // float sums compare equal as text.
  snprintf(text, sizeof text, "%.2f,%.2f,%.2f", double(p.x), double(p.y), double(p.z));
  return text;
}

// The floor point under a background point, at a height.
std::string FloorAt(int32_t x, int32_t y, float height = 0.0f) {
  Vec3 p{float(x), float(y), 0.0f};
  // The conversion works in place: x and y go in as the background point and come out, with z, as
  // the world point. Expected positions can thus be written in the background coordinates of the
  // area's vertices.
  ScreenToFloor(&p.x, &p.y, &p.z, height);
  return PointText(p);
}

using NativeEffects = NativesTest;

// Runs the table of natives against the walker and compares the text of its queue after each call.
// The numbers in the texts are raw command codes, so renumbering a code breaks the rows even where
// the native still behaves the same.
TEST_F(NativeEffects, QueuedCommandsCarryTheirCodesAndArguments) {
  struct Row {
    const char* native;
    std::vector<ScriptValue> args;
    bool onScriptObject;  // the walker runs the script, else it is named first
    std::string queue;
  };
  auto S = NativesTest::S;
  auto I = NativesTest::I;
  auto F = NativesTest::F;
  // The queued script call names its object by id, not by name, and the id is known only from the
  // built world, so this text is put together at run time.
  const std::string keyCall = std::to_string(world.key->id) + ",noted";
  const std::vector<Row> rows = {
      {"ActorAnimation", {S("walk")}, true, "19:walk kind"},
      // The parameter is the reverse flag; the blends are unblended starts around it.
      {"ActorAnimation", {S("walk"), I(1), I(1), I(1)}, true, "24 | 19:walk kind rev | 24"},
      {"ActorAnimation", {S("walk"), I(2), I(0)}, true, "19:walk kind"},
      {"ActorAsyncAnimation", {S("walk"), I(0), I(1)}, true, "20:walk kind | 24"},
      {"ActorAsyncWalkAnimation", {I(1), I(1)}, true, "24 | 21 | 24"},
      {"ActorAsyncWalkAnimation", {}, true, "21"},
      {"ActorDelay", {I(5)}, true, "22 n5"},
      {"ActorQueueDelay", {I(6)}, true, "22 n6"},
      {"ActorEnableRotation", {I(1)}, true, "25 n1"},
      {"ActorDisableInterpolation", {}, true, "24"},
      {"ActorQueueWaitForAnimation", {S("walk")}, true, "28:walk kind"},
      {"ActorQueueWaitForAnimation", {}, true, "27"},
      {"ActorQueueWaitForAnimation", {I(3)}, true, "27"},
      {"ActorQueueWaitForInterpolation", {}, true, "29"},
      {"ActorSetWalkAnimation", {S("walk"), I(1)}, true, "23:walk kind rev"},
      {"Actor_SetAnimation", {S("walker"), S("idle")}, false, "19:idle kind"},
      {"Actor_SetAnimation", {S("walker"), S("IDLE")}, false, "19:IDLE"},
      {"Actor_SetAnimation", {S("walker"), S("walk"), I(1)}, false, "24 | 19:walk kind"},
      {"Actor_SetAnimation", {S("walker"), S("wave")}, false, "19:wave"},
      {"Actor_SetAsyncAnimation", {S("walker"), S("idle"), I(0), I(1)}, false, "20:idle rev"},
      {"Actor_SetAsyncAnimation", {S("walker"), S("walk"), I(1)}, false, "24 | 20:walk kind"},
      {"Actor_QueueDelay", {S("WALKER"), I(9)}, false, "22 n9"},
      {"Actor_QueueState", {S("walker"), I(3)}, false, "34 n3"},
      {"Actor_QueueJustifyPosition", {S("walker")}, false, "36"},
      {"Actor_QueuePlace", {S("walker"), S("court"), I(3)}, false, "37:court n3"},
      {"Actor_QueueGOScriptFunc",
       {S("walker"), S("key"), S("noted")},
       false,
       "35\"" + keyCall + "\" n4"},
      {"Actor_DeactivateAllLinks", {S("walker")}, false, "33"},
  };
  for (const Row& row : rows) {
    // Emptied before the call, since commands stay pending here and those of the previous row
    // would otherwise stand in front of this row's.
    world.walker->StopQueue();
    if (row.onScriptObject)
      CallAs(world.walker, row.native, row.args);
    else
      Call(row.native, row.args);
    EXPECT_EQ(Queue(*world.walker), row.queue) << row.native;
  }
  world.walker->StopQueue();
  // Float flags are no ints: the walk animation's flags stay 0.
  CallAs(world.walker, "ActorQueueWalkAnimation", {S("walk"), F(1), I(1)});
  // The command at cmdOut is the oldest, so finding the walk animation there shows that nothing
  // was queued ahead of it, such as the 24 that an int blend flag puts first in the rows above.
  EXPECT_EQ(world.walker->queue.commands[world.walker->queue.cmdOut].code, kCmdWalkAnimation);
}

// The item's two_handed flag picks both the link point and the actor's state: set, it gives
// two_hands and state 1; cleared, one_hand and state 0. The state is compared modulo 9, so just
// its remainder matters, whatever multiple of nine it holds.
TEST_F(NativeEffects, TheTwoHandedItemGoesToBothHandsAndSetsTheStateAtOnce) {
  Call("Actor_ActivateLink", {S("walker"), S("key")});
  EXPECT_EQ(Queue(*world.walker), "32@two_hands");
  EXPECT_EQ(world.walker->queue.commands[world.walker->queue.cmdOut].link.model, world.key->model);
  // The link command is still waiting in the queue at this point, so the state was changed by the
  // call itself and not by running the command.
  EXPECT_EQ(world.walker->anim.state % 9, 1);
  *world.key->two_handed = 0;
  world.walker->StopQueue();
  Call("Actor_ActivateLink", {S("walker"), S("key")});
  EXPECT_EQ(Queue(*world.walker), "32@one_hand");
  EXPECT_EQ(world.walker->anim.state % 9, 0);
}

// The named actor's two-handed item: to the back (hide_back, links off, the back link, state 0)
// and to both hands (wait for the blend, links off, state 1, hide_back reversed, 30 ticks, the
// hands' link).
TEST_F(NativeEffects, TheItemNativesQueueTheTwoHandedItemsWay) {
  // The calls below name just the actor, so the item has to be in its right hand beforehand.
  world.walker->carried.RHandItem = world.key;
  world.walker->StopQueue();
  Call("ActorPutBackItem", {S("walker")});
  EXPECT_EQ(Queue(*world.walker), "19:hide_back kind | 33 | 32@back | 34");
  // The link is the third command, after the animation and the 33, hence two places past cmdOut.
  // The modulo is needed because the queue may start near the end of the ring.
  const int32_t link = (world.walker->queue.cmdOut + 2) % kCommandRingSize;
  EXPECT_EQ(world.walker->queue.commands[link].link.model, world.key->model);
  world.walker->StopQueue();
  Call("ActorPutFrontItem", {S("WALKER")});
  EXPECT_EQ(Queue(*world.walker),
            "29 | 33 | 34 n1 | 20:hide_back kind rev | 22 n30 | 32@two_hands");
  world.walker->StopQueue();
}

// The combat cell's world point on a grid of known axes, fractional cells between the cells.
TEST_F(NativeEffects, PlaceCombatActorPutsTheActorOnTheCellsPoint) {
  // The grid is global, so it is put back at the end for later tests. The checks in between are
  // EXPECTs, which carry on after a failure; an ASSERT would return early and skip the restore.
  const CombatGridGeometry saved = CombatGrid;
  CombatGrid.origin = {10.0f, 20.0f, 1.0f};
  CombatGrid.columnAxis = {2.0f, 0.0f, 0.0f};
  CombatGrid.rowAxis = {0.0f, 3.0f, 0.0f};
  // The point is origin + column * columnAxis + row * rowAxis: x = 10 + 1.5 * 2 = 13, y = 20 + 2 *
  // 3 = 26, z = 1. These values are exact in floats, so they can be compared with EXPECT_EQ. The
  // angle is given in degrees and stored in radians, 90 becoming pi / 2.
  ScriptValue placed = Call("PlaceCombatActor", {S("walker"), F(1.5f), F(2.0f), I(90)});
  EXPECT_EQ(placed.type, SV_INT);
  EXPECT_EQ(placed.i, 1);
  EXPECT_EQ(world.walker->Position().x, 13.0f);
  EXPECT_EQ(world.walker->Position().y, 26.0f);
  EXPECT_EQ(world.walker->Position().z, 1.0f);
  EXPECT_FLOAT_EQ(*world.walker->angle, kPiF / 2);
  // A negative cell is extrapolated, not clamped: x = 10 - 1 * 2 = 8. The angle of -180 degrees
  // stays -pi and is not turned into +pi.
  Call("PlaceCombatActor", {S("walker"), F(-1.0f), F(0.0f), I(-180)});
  EXPECT_EQ(world.walker->Position().x, 8.0f);
  EXPECT_EQ(world.walker->Position().y, 20.0f);
  EXPECT_FLOAT_EQ(*world.walker->angle, -kPiF);
  CombatGrid = saved;
}

// Links of the script's own actor: a model on its link point (its variant plays on a player of
// its own), emptied again by name, and another actor drawn there.
TEST_F(NativeEffects, TheLinkNativesLinkModelsAndActorsToTheScriptsActor) {
  Actor& walker = *world.walker;
  CallAs(&walker, "ActivateLink", {S("hand"), S("dude")});
  // ASSERT rather than EXPECT, because the lines below read the first link and must not run if it
  // was not made.
  ASSERT_EQ(walker.linking.linkCnt, 1);
  const ActorLink& plain = walker.linking.links[0];
  ASSERT_NE(plain.model, nullptr);
  EXPECT_STREQ(plain.model->name, "dude");
  ASSERT_NE(plain.linkPoint, nullptr);
  EXPECT_STREQ(plain.linkPoint->name, "hand");
  EXPECT_EQ(plain.mode, 0);
  EXPECT_EQ(plain.player, nullptr);
  EXPECT_EQ(plain.texture, nullptr);
  EXPECT_EQ(plain.scale, 1.0f);
  EXPECT_EQ(plain.offset.x, 0.0f);
  EXPECT_EQ(plain.offset.y, 0.0f);
  EXPECT_EQ(plain.offset.z, 0.0f);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(plain.orientation[i], IdentityMat3[i]) << i;
  // A variant that is a float is no int: plain again.
  CallAs(&walker, "ActivateLink", {S("hand"), S("dude"), F(1.0f)});
  CallAs(&walker, "ActivateLink", {S("hand"), S("dude"), I(2)});
  ASSERT_EQ(walker.linking.linkCnt, 3);
  EXPECT_EQ(walker.linking.links[1].mode, 0);
  EXPECT_EQ(walker.linking.links[1].player, nullptr);
  // Variant 2 is stored as mode 3, one above the number passed, which keeps it apart from the 0 of
  // a link without a variant.
  EXPECT_EQ(walker.linking.links[2].mode, 3);
  EXPECT_NE(walker.linking.links[2].player, nullptr);
  // Each removal takes the latest link on the point.
  CallAs(&walker, "DeactivateLink", {S("hand")});
  ASSERT_EQ(walker.linking.linkCnt, 2);
  // The link left at index 1 is the plain one made with the float variant. Its mode 0 shows that
  // the mode 3 link, added last, was the one removed.
  EXPECT_EQ(walker.linking.links[1].mode, 0);
  CallAs(&walker, "DeactivateLink", {S("hand")});
  CallAs(&walker, "DeactivateLink", {S("hand")});
  EXPECT_EQ(walker.linking.linkCnt, 0);

  // The starting value matters: the link must raise hidden from 0 to 1, and losing the place to
  // lamia below must bring it back to 0.
  EXPECT_EQ(world.vuzoz->display.hidden, 0);
  CallAs(&walker, "LinkActor", {S("VUZOZ"), S("hand")});
  ASSERT_EQ(walker.linking.actorLinkCnt, 1);
  EXPECT_EQ(walker.linking.linkedActors[0].actor, world.vuzoz);
  EXPECT_STREQ(walker.linking.linkedActors[0].linkPoint->name, "hand");
  EXPECT_EQ(world.vuzoz->display.hidden, 1);  // drawn only at the walker's hand
  // The same point again takes the other actor in its place.
  CallAs(&walker, "LinkActor", {S("lamia"), S("hand")});
  EXPECT_EQ(walker.linking.actorLinkCnt, 1);
  EXPECT_EQ(walker.linking.linkedActors[0].actor, world.lamia);
  EXPECT_EQ(world.vuzoz->display.hidden, 0);
  EXPECT_EQ(world.lamia->display.hidden, 1);
}

// The area "court" has its vertices at background points (100,100), (300,100), (350,200),
// (300,300) and (100,300), in that order. The first hero of the party, vuzoz, takes vertex 0 and
// lamia takes vertex 1 together with that vertex's angle.
TEST_F(NativeEffects, HeroesTakeThePolygonsVerticesInPartyOrder) {
  EXPECT_EQ(Call("PlaceHeroes", {S("court")}).i, 1);
  EXPECT_EQ(PointText(world.vuzoz->Position()), FloorAt(100, 100));
  EXPECT_EQ(PointText(world.lamia->Position()), FloorAt(300, 100));
  EXPECT_FLOAT_EQ(*world.lamia->angle, 0.2f);
  EXPECT_EQ(seams.Text(), "FocusCameraOn(vuzoz)");
  seams.Clear();
  // The actor on a vertex of its own, and a fighter on a cell.
  EXPECT_EQ(Call("PlaceActor", {S("walker"), S("court"), I(3)}).i, 1);
  EXPECT_EQ(PointText(world.walker->Position()), FloorAt(300, 300));
  // The walker was placed, yet the camera is again sent to vuzoz: placing an actor on a vertex
  // does not make it the camera's target. The clear above keeps the call made for PlaceHeroes out
  // of this text.
  EXPECT_EQ(seams.Text(), "FocusCameraOn(vuzoz)");
  EXPECT_EQ(Call("PlaceActor", {S("guard"), I(0), I(3)}).i, 1);
  Vec3 cell;
  // With a number in place of the area's name, the two arguments are a column and a row. The
  // fighter goes to the middle of the cell, so cell (0, 3) is looked up as (0.5, 3.5).
  CellToWorld(0.5f, 3.5f, &cell);
  EXPECT_NEAR(world.guard->Position().x, cell.x, 1e-3);
  EXPECT_NEAR(world.guard->Position().y, cell.y, 1e-3);
  // A disabled actor is not placed.
  world.walker->enabled = 0;
  EXPECT_EQ(Call("PlaceActor", {S("walker"), S("court"), I(0)}).i, 0);
  // Still on vertex 3 from the earlier call; a placement on vertex 0 would have moved it to the
  // point under (100, 100).
  EXPECT_EQ(PointText(world.walker->Position()), FloorAt(300, 300));
}

TEST_F(NativeEffects, ASceneryTrackStartsOnItsVertexAndWalksToTheLast) {
  // The third argument raises the whole track above the floor, here by 4, and the last one is the
  // vertex to start from. The walker is set down on vertex 2 at once, while the moves wait in its
  // queue.
  Call("WalkOnSceneryTrack", {S("walker"), S("court"), F(4.0f), I(2)});
  EXPECT_EQ(PointText(world.walker->Position()), FloorAt(350, 200, 4.0f));
  EXPECT_FLOAT_EQ(*world.walker->angle, 0.3f);
  std::string targets;
  for (int32_t i = world.walker->queue.cmdOut; i != world.walker->queue.cmdIn;
       i = (i + 1) % kCommandRingSize) {
    EXPECT_EQ(world.walker->queue.commands[i].code, kCmdStraightMove);
    targets += PointText(world.walker->queue.commands[i].values.point) + " ";
  }
  // The first target is the start vertex itself, so a start at 2 of the five vertices gives three
  // moves: to 2, 3 and 4. The track does not close back to vertex 0.
  EXPECT_EQ(targets, FloorAt(350, 200, 4.0f) + " " + FloorAt(300, 300, 4.0f) + " " +
                         FloorAt(100, 300, 4.0f) + " ");
  // Starts outside the vertices place and queue nothing.
  world.walker->StopQueue();
  // The dump is taken after the queue was emptied, so that it can be compared whole: neither a
  // changed position nor a new command would go unnoticed.
  const std::string before = DumpNativeWorld();
  // With five vertices the last valid start is 4, so 5 is the first one past the end and -1 the
  // first one before the beginning.
  for (int32_t start : {5, 6, -1}) {
    Call("WalkOnSceneryTrack", {S("walker"), S("court"), F(0.0f), I(start)});
    EXPECT_EQ(DumpNativeWorld(), before) << start;
  }
}

TEST_F(NativeEffects, TheFirstHeroOfThePartyInsideTheAreaIsHero1) {
  struct Row {
    const char* area;
    int32_t inside;
    const char* hero1;
  };
  // Both heroes stand in the court, and vuzoz wins as the earlier one in the party; in the gateway
  // there is just lamia. When nobody is inside, HERO1 is not cleared but keeps its old text.
  const Row rows[] = {{"gateway", 1, "lamia"}, {"court", 1, "vuzoz"}, {"empty", 0, "before"}};
  for (const Row& row : rows) {
    // Set again for each row, so that a name left by the row before cannot pass for this row's
    // result.
    PutGlobalString("HERO1", "before");
    EXPECT_EQ(Call("HeroInArea", {S(row.area)}).i, row.inside) << row.area;
    EXPECT_STREQ(GetGlobalString("HERO1"), row.hero1) << row.area;
  }
  EXPECT_EQ(Call("ActorInArea", {S("lamia"), S("gateway")}).i, 1);
  EXPECT_EQ(Call("ActorInArea", {S("vuzoz"), S("gateway")}).i, 0);
  // The area decides who changes map: lamia stands in the gateway and gets map 3, while vuzoz
  // outside it keeps his own.
  Call("TestActorMapChange", {S("gateway"), I(3)});
  EXPECT_EQ(world.lamia->walk.actMap, 3);
  EXPECT_NE(world.vuzoz->walk.actMap, 3);
}

TEST_F(NativeEffects, NewItemsAndWeaponsTakeTheirOwnerAndCountByTheArgumentsForm) {
  // Both scripts get this function so that an owner given to the native can reach the script's
  // Owner, which the object's ownerName is then checked against.
  const std::string owning = "function SetOwner(string o) { Owner = o; };";
  scripts.Add("coin.s", ItemScriptText("function init() { nameID = 6; place = 0; counter = 1; "
                                       "Owner = \"\"; };" +
                                       owning));
  scripts.Add("rifle.s", WeaponScriptText({.nameId = 7, .init = "counter = 1;", .extra = owning}));
  struct Row {
    const char* native;
    std::vector<ScriptValue> extra;
    int32_t place, counter;
    const char* owner;
  };
  // The type of the arguments decides their meaning. A string is the owner and also turns place
  // from 0 to 1; an int after it is the count. An int alone is a count for Item_New but is ignored
  // by Weapon_New, and a float is no count at all, so the 1 from the script's init stays.
  const Row rows[] = {
      {"Item_New", {}, 0, 1, ""},
      {"Item_New", {S("lamia")}, 1, 1, "lamia"},
      {"Item_New", {S("lamia"), I(4)}, 1, 4, "lamia"},
      {"Item_New", {I(4)}, 0, 4, ""},
      {"Item_New", {F(4)}, 0, 1, ""},
      {"Weapon_New", {}, 0, 1, ""},
      {"Weapon_New", {I(4)}, 0, 1, ""},
      {"Weapon_New", {S("lamia"), I(4)}, 1, 4, "lamia"},
  };
  int32_t n = 0;
  for (const Row& row : rows) {
    // The running number gives every object a name of its own, coin0 to coin4 and rifle5 to
    // rifle7. With a repeated name the lookup below could find the object of an earlier row.
    const std::string name =
        (std::string(row.native) == "Item_New" ? "coin" : "rifle") + std::to_string(n++);
    std::vector<ScriptValue> args = {S(name.c_str()),
                                     S(std::string(row.native) == "Item_New" ? "coin" : "rifle")};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    seams.Clear();
    Call(row.native, args);
    auto* item = dynamic_cast<Item*>(FindObjectByName(name.c_str()));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(*item->place, row.place) << name;
    EXPECT_EQ(*item->counter, row.counter) << name;
    EXPECT_STREQ(item->ownerName, row.owner) << name;
    if (std::string(row.native) == "Weapon_New") {
      EXPECT_EQ(item->GetTypeCode(), kTypeWeapon) << name;
      EXPECT_EQ(seams.Text(), "CreateWeapon(" + name + ")");
    }
  }
  // A missing script file is the script loader's error.
  EXPECT_THROW(Call("Item_New", {S("ghost"), S("ghost")}), Exception);
  // The failed creation must not leave a half-made object behind under the requested name.
  EXPECT_EQ(FindObjectByName("ghost"), nullptr);
}

TEST_F(NativeEffects, ANewObjectsInitLeavesTheCallersScriptAndObjectInPlace) {
  scripts.Add("coin.s", ItemScriptText("function init() { nameID = 6; };"));
  Scripter* caller = world.walker->scripter;
  // Sets the globals as they stand while the walker's script is running. Creating an object runs
  // its init, and Actor_GORunFun runs the key's function; both switch these globals and have to
  // put them back, or the rest of the caller's script would act on the wrong object.
  CurrentScripter = caller;
  CurrentScriptObject = world.walker;
  Call("Item_New", {S("coin"), S("coin")});
  EXPECT_EQ(CurrentScriptObject, world.walker);
  EXPECT_EQ(CurrentScripter, caller);
  Call("Actor_GORunFun", {S("hi"), S("key"), S("noted")});
  EXPECT_EQ(CurrentScriptObject, world.walker);
  EXPECT_EQ(CurrentScripter, caller);
  CallAs(world.walker, "ActorDelay", {I(2)});
  EXPECT_EQ(Queue(*world.walker), "22 n2");
  // Cleared so that later calls do not take the walker for the running script's object.
  CurrentScriptObject = nullptr;
}

TEST_F(NativeEffects, CallsIntoOtherScriptsReadTheObjectBack) {
  // The text is the one argument; the key's owner is read back after its SetOwner.
  Call("Actor_GORunFun", {S("hi"), S("key"), S("noted")});
  EXPECT_EQ(NativeWorldNotes(), "key.noted(hi)");
  Call("Actor_GORunFun", {S("lamia"), S("key"), S("SetOwner")});
  EXPECT_STREQ(world.key->ownerName, "lamia");
  // No such function: nothing is called.
  Call("GO_RunFun", {S("key"), S("missing")});
  // The notes pile up over the whole test, so a text equal to the one above means that the missing
  // function added nothing.
  EXPECT_EQ(NativeWorldNotes(), "key.noted(hi)");
}

TEST_F(NativeEffects, GoRunFunFallsBackOnTheLastLevelManagerByName) {
  scripts.Add("arena.s",
              LocationBuilder::LevelScript("function noted() { worldnote(\"arena\"); };"));
  auto* arena = new Level(RegisterScripterFromSource("arena", "arena"));
  // The manager is reached through this pointer, which is what lets GO_RunFun find "arena" after
  // the search among the world's objects has failed. The name is compared without regard to case.
  PreviousLevel = arena;
  Call("GO_RunFun", {S("nowhere"), S("noted")});
  EXPECT_EQ(NativeWorldNotes(), "");
  Call("GO_RunFun", {S("ARENA"), S("noted")});
  EXPECT_EQ(NativeWorldNotes(), "arena.noted(arena)");
  // An object of the world comes first.
  Call("GO_RunFun", {S("town"), S("noted")});
  EXPECT_EQ(NativeWorldNotes(), "arena.noted(arena) town.noted(?)");
  // Cleared before the delete, since the global would otherwise point at freed memory.
  PreviousLevel = nullptr;
  delete arena;
}

int32_t randomAt = 0;
std::vector<int> randomValues;
// A plain function with its state at file level, since the random source is passed as a bare
// function. It hands out the listed values in order and starts over when they run out. The list
// must not be empty, or the modulo divides by zero.
int ListedRandom() { return randomValues[size_t(randomAt++) % randomValues.size()]; }

TEST_F(NativeEffects, RandomSoundsPlayByChanceFromTheirListOnTheFloor) {
  SetGameRandomSource(ListedRandom);
  struct Row {
    std::vector<ScriptValue> args;
    std::vector<int> random;
    std::string played;  // the names started, or empty
  };
  Vec3 floor{10.0f, 20.0f, 0.0f};
  ScreenToFloor(&floor.x, &floor.y, &floor.z, 0.0f);
  // The position is converted to the floor before the sound starts, so the expected text holds the
  // world point under (10, 20) and not the numbers passed in.
  const std::string at = ", " + SeamText(floor) + ", 1)";
  const std::string longName(60, 'x');
  const std::string manyNames = "n0,n1,n2,n3,n4,n5,n6,n7,n8,n9,n10,n11,n12";
  // Draws are reduced by modulo. For three names, 5 % 3 = 2 picks c and 4 % 3 = 1 picks b. With
  // chance 4 the first draw decides: 8 % 4 = 0 plays, then 3 % 3 = 0 picks a; 3 % 4 = 3 stays
  // silent. Of the thirteen names eleven are kept, so 12 % 11 = 1 picks n1, where the full list
  // would have given n12.
  const std::vector<Row> rows = {
      // No chance, or 0: always; a list picks by the draw.
      {{I(10), I(20), S("a,b,c")}, {5}, "StartSound(c" + at},
      {{I(10), I(20), S("a,b,c"), I(0)}, {4}, "StartSound(b" + at},
      {{I(10), I(20), S("solo")}, {7}, "StartSound(solo" + at},
      // Chance 4: a draw of 0 plays, 3 does not.
      {{I(10), I(20), S("a,b,c"), I(4)}, {8, 3}, "StartSound(a" + at},
      {{I(10), I(20), S("a,b,c"), I(4)}, {3}, ""},
      // At most eleven names of at most 51 characters.
      {{I(10), I(20), S(manyNames.c_str())}, {12}, "StartSound(n1" + at},
      {{I(10), I(20), S(longName.c_str())}, {0}, "StartSound(" + longName.substr(0, 51) + at},
  };
  for (const Row& row : rows) {
    randomValues = row.random;
    randomAt = 0;
    seams.Clear();
    Call("PlayRandomSound2D", row.args);
    EXPECT_EQ(seams.Text(), row.played) << row.played;
  }
  // Takes the listed source away again, so that later tests do not draw from this test's values.
  SetGameRandomSource(nullptr);
}

TEST_F(NativeEffects, InterfaceDialogAndScriptletCallsGoToTheirScreens) {
  struct Row {
    const char* native;
    std::vector<ScriptValue> args;
    std::string calls;
  };
  const std::string longName(100, 'd');
  const std::string longDlg = longName + ".dlg";
  // A dialog name without ".dlg" gets it appended, while one that holds it anywhere, like
  // talk.dlg.old, is left as it is. The result is held to 75 characters: a bare name is cut to 71
  // to leave room for the four of the suffix, but a long name that already has the suffix is cut
  // at 75 and loses it. Float signature numbers are truncated, 2.7 to 2.
  const std::vector<Row> rows = {
      {"GUI_Disable", {I(1)}, "DisableGui()"},
      {"GUI_Disable", {I(0)}, "EnableGui()"},
      {"GUI_Disable", {I(2)}, "OpenAdvCutscene()"},
      {"GUI_Disable", {I(3)}, ""},
      {"GUI_SelectMode", {S("gui_safebox")}, "OpenSafeGui()"},
      {"GUI_SelectMode", {S("GUI_GameOver")}, "OpenCmbGameOver()"},
      {"GUI_SelectMode", {S("GUI_MonstersTask")}, "OpenMonstersTask(0)"},
      {"GUI_SelectMode", {S("GUI_Staging")}, "OpenMonstersTask(1)"},
      {"GUI_SelectMode", {S("GUI_Other")}, ""},
      {"Signature", {I(-1)}, "HideSignature()"},
      {"Signature", {I(2)}, "ShowSignature(2)"},
      {"Signature", {F(2.7f)}, "ShowSignature(2)"},
      {"Signature", {F(-1.0f)}, "HideSignature()"},
      {"DialogInit", {S("guard"), S("talk")}, "StartDialog(guard, talk.dlg, Vuzoz, 0, 0)"},
      {"DialogInit",
       {S("guard"), S("talk.dlg.old")},
       "StartDialog(guard, talk.dlg.old, Vuzoz, 0, 0)"},
      {"DialogInit",
       {S("guard"), S(longName.c_str())},
       "StartDialog(guard, " + longName.substr(0, 71) + ".dlg, Vuzoz, 0, 0)"},
      {"DialogInit",
       {S("guard"), S(longDlg.c_str())},
       "StartDialog(guard, " + longDlg.substr(0, 75) + ", Vuzoz, 0, 0)"},
      {"EndTurnGlobal", {}, "OpenCmbWaitForEnd()"},
      {"LEVEL_Load", {S("second")}, "ChangeLevel(second, 0, 0)"},
      {"LEVEL_LoadAB", {S("second")}, "ChangeLevel(second, 0, 1)"},
  };
  for (const Row& row : rows) {
    seams.Clear();
    Call(row.native, row.args);
    EXPECT_EQ(seams.Text(), row.calls) << row.native;
  }
}

TEST_F(NativeEffects, AScriptletStartsAtOnceOrAfterTheRunningOne) {
  Call("SetAddonScriptlet", {S("first")});  // none runs: it starts now
  ASSERT_NE(Scriptlets.ScriptletRunningList, nullptr);
  EXPECT_STREQ(Scriptlets.ScriptletRunningList->path, "scriptlets\\first.scr");
  Call("SetAddonScriptlet", {S("second")});
  // Since one scriptlet is running, the new one is kept by its bare name; the path with folder and
  // extension is seen once a scriptlet has started.
  EXPECT_STREQ(Scriptlets.QueuedScriptletName, "second");
  EXPECT_STREQ(Scriptlets.ScriptletRunningList->path, "scriptlets\\first.scr");
  // StartScriptlet stops the running one for its own.
  Call("StartScriptlet", {S("third")});
  ASSERT_NE(Scriptlets.ScriptletRunningList, nullptr);
  EXPECT_STREQ(Scriptlets.ScriptletRunningList->path, "scriptlets\\third.scr");
  // The list holds the third alone, so the first was taken off it and not merely pushed back.
  EXPECT_EQ(Scriptlets.ScriptletRunningList->next, nullptr);
}

TEST_F(NativeEffects, AMovieHasBlackFramesAroundItAndRestartsTheTickClock) {
  // The transition calls are replaced by lambdas without captures, which can reach a static
  // variable but not the local list; hence this pointer to it.
  static std::vector<std::string>* log = nullptr;
  std::vector<std::string> calls;
  log = &calls;
  static LevelTransitionCalls recording;
  // Starts as a copy of the present calls, so that just the two replaced below differ. The object
  // is static because its address is handed over.
  recording = TransitionCalls();
  recording.clearScreen = [] { log->push_back("clear"); };
  recording.present = [] { log->push_back("present"); };
  SetLevelTransitionCalls(&recording);
  // Zeroed first, so that the 1 found at the end must come from this call.
  GameClock.ClockRestartRequested = 0;
  Call("AVI_Play", {S("intro"), I(1), I(2), I(3)});
  SetLevelTransitionCalls(nullptr);
  EXPECT_EQ(seams.Text(), "PlayMovie(intro, 1, 2, 3)");
  EXPECT_EQ(calls,
            (std::vector<std::string>{"clear", "present", "clear", "present", "clear", "present",
                                      "clear", "present", "clear", "present", "clear", "present"}));
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);
  // The list is local and ends with the test, so the static pointer must not keep its address.
  log = nullptr;
}

TEST_F(NativeEffects, TheLevelsCounterAndTheParty) {
  EXPECT_EQ(Call("LEVEL_GetAdvVar").i, 3);
  Call("LEVEL_IncAdvVar");
  Call("LEVEL_IncAdvVar");
  Call("LEVEL_DecAdvVar");
  // 3 + 1 + 1 - 1 = 4.
  EXPECT_EQ(Call("LEVEL_GetAdvVar").i, 4);
  Call("LEVEL_SetAdvVar", {I(-2)});
  EXPECT_EQ(*world.level->advVar, -2);
  // Without a level the counter reads as 0 instead of failing. The level is put back right after,
  // before the party checks go on.
  CurrentLevel = nullptr;
  EXPECT_EQ(Call("LEVEL_GetAdvVar").i, 0);
  CurrentLevel = world.level;

  EXPECT_STREQ(Call("GUI_GetSelectedHero").s, "vuzoz");
  EXPECT_EQ(Call("GUI_IsHero", {S("LAMIA")}).i, 1);
  // The stored flag is the reverse of the argument: 0 sets avoidEnumerate to 1 and takes lamia out
  // of the party, while a nonzero value such as 5 sets it to 0 and lets her back in.
  Call("HERO_EnableEnumerate", {S("lamia"), I(0)});
  EXPECT_EQ(*world.lamia->avoidEnumerate, 1);
  EXPECT_EQ(Call("GUI_IsHero", {S("lamia")}).i, 0);
  Call("HERO_EnableEnumerate", {S("lamia"), I(5)});
  EXPECT_EQ(*world.lamia->avoidEnumerate, 0);
  EXPECT_EQ(Call("GUI_IsHero", {S("lamia")}).i, 1);
  // Everyone but the selected hero leaves the party; the selection stays.
  Call("DisableHeroes");
  EXPECT_EQ(world.lamia->enabled, 0);
  EXPECT_EQ(world.vuzoz->enabled, 1);
  EXPECT_STREQ(Call("GUI_GetSelectedHero").s, "vuzoz");
  EXPECT_EQ(Call("GUI_IsHero", {S("lamia")}).i, 0);
}

TEST_F(NativeEffects, FightersTakeTheirStatisticsAndAiOrders) {
  // A row type local to this test, which hides the game's Level class inside it.
  struct Level {
    int32_t asked, level, experience;
  };
  // Levels beyond the table are taken as its ends.
  for (const Level& row :
       {Level{2, 2, 450}, Level{19, 19, 8954880}, Level{500, 19, 8954880}, Level{-3, 0, 0}}) {
    Call("FighterSetLevel", {S("guard"), I(row.asked)});
    EXPECT_EQ(*world.guard->level, row.level) << row.asked;
    EXPECT_EQ(*world.guard->experience, row.experience) << row.asked;
  }
  Call("FighterSetHp", {S("GUARD"), I(7)});
  EXPECT_EQ(Call("FighterGetHp", {S("guard")}).i, 7);
  const std::string longName(40, 't');
  Call("AITargetLock", {S("guard"), S(longName.c_str())});
  EXPECT_EQ(*world.guard->aiMode, 1);
  // The target's name is cut to 31 characters, so a longer name is stored shortened and not
  // refused.
  EXPECT_EQ(std::string(world.guard->aiTarget), longName.substr(0, 31));
  Call("AIGuardPoint", {S("guard"), I(3), I(1)});
  EXPECT_EQ(*world.guard->aiMode, 3);
  EXPECT_EQ(world.guard->aiGuardX, 3);
  EXPECT_EQ(world.guard->aiGuardY, 1);
  // The combat map: (1, 1) is not usable and the guard stands on (2, 2).
  struct Tile {
    int32_t col, row, free;
  };
  // The map runs from 0 to 3 both ways: (3, 3) is its far corner and still free, while a column of
  // -1 or 4 and a row of 4 lie outside and count as not free.
  for (const Tile& t : {Tile{0, 0, 1}, Tile{3, 3, 1}, Tile{1, 1, 0}, Tile{2, 2, 0}, Tile{-1, 0, 0},
                        Tile{4, 0, 0}, Tile{0, 4, 0}})
    EXPECT_EQ(Call("AIFreeTile", {I(t.col), I(t.row)}).i, t.free) << t.col << "," << t.row;
}

TEST_F(NativeEffects, ObjectsByNameAndTheCurrentScriptObject) {
  EXPECT_EQ(Call("IsObject", {S("nothing")}).i, 0);
  EXPECT_EQ(Call("GetNameID", {S("nothing")}).i, -1);
  EXPECT_EQ(Call("GetNameID", {S("WALKER")}).i, 40);
  // No script object is current here, so there is no name to give and the result has no type.
  // Called as the key, the same native answers with the key's name.
  EXPECT_EQ(Call("GetName").type, SV_NONE);
  EXPECT_STREQ(CallAs(world.key, "GetName").s, "key");
  CallAs(world.key, "Disable");
  EXPECT_EQ(world.key->enabled, 0);
  Call("EnableObject", {S("key")});
  EXPECT_EQ(world.key->enabled, 1);
  Call("DeleteObject", {S("key")});
  // Deleting marks the object and does not free it at once, which is why the key can still be read
  // here.
  EXPECT_EQ(world.key->to_kill, 1);
  // Just the sign of the result is checked. Case is ignored, so "Abc" against "abd" is decided by
  // c before d.
  EXPECT_LT(Call("s_stricmp", {S("Abc"), S("abd")}).i, 0);
  EXPECT_EQ(Call("s_stricmp", {S("ABC"), S("abc")}).i, 0);
  EXPECT_GT(Call("s_stricmp", {S("b"), S("A")}).i, 0);
}

}  // namespace
