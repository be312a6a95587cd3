// Actor links: models carried on the link points of an actor's model and other actors drawn
// there, the carried item moving between back and hands, and the save lines that bring links
// back after a load.
#include "main/gameobj/actor/actor_links.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/rdzen/byte_fields.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/carried_items.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_state.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"

namespace {

// Hangs models and other actors on the link points of an actor's model, draws them there, and
// writes and restores them with a save. Links and linked actors sit in two fixed arrays in
// linking, used from the front up to linkCnt and actorLinkCnt, and DrawLinks walks that part. A
// save splits each link: numbers go to a binary block, names to text lines; ParseExtraKey takes
// them back and ReadExtraData drops what did not come back whole. Link point pointers belong to
// one model, so they are checked against the actor's current model before they are read.
constexpr int32_t kRenderLimit = 100000;
// A link of this mode gets an AnimationPlayer of its own in ActivateLink; modes 1 and 2 are drawn
// with a texture instead, and other modes without a player.
constexpr int32_t kOwnPlayerMode = 3;
constexpr int32_t kStrictTwoHanded = 1;
// Linked actors form chains at most this long; deeper ones are not followed.
constexpr int32_t kMostLinkDepth = 64;
constexpr int32_t kSaveLineBuffer = 160;
// The longest save line, "link=", has four fields; ParseExtraKey asks for all of them before it
// restores a model.
constexpr int32_t kMostFields = 4;

// The counts are also restored from a save, so they are brought into the array's range before use:
// -3 becomes 0 and 20 becomes 8.
int32_t Count(int32_t count) { return std::clamp(count, 0, kActorLinkCount); }

// The link point pointer refers to the actor's current model.
bool OwnLinkPoint(const ModelTemplate* model, const ModelLink* point) {
  // Compares addresses without reading through the point, so a pointer left from a replaced model
  // is turned down and not followed.
  return model != nullptr && point != nullptr && model->links != nullptr && point >= model->links &&
         point < model->links + model->linkCount;
}

// Callers take a null result to mean that the model has no such point.
const ModelLink* FindLinkPoint(const ModelTemplate* model, const char* name) {
  if (model == nullptr || name == nullptr) return nullptr;
  return model->GetLink(model->FindLink(name));
}

// Linked actors are held by plain pointer and not owned, so the object may be gone by now; the
// liveness test has to come before any read through the pointer.
Actor* LiveActor(Actor* actor) { return actor != nullptr && IsLiveObject(actor) ? actor : nullptr; }

// Takes back the one that AddLinkedActor added to display.hidden. It is a counter, since several
// carriers may hold the same actor, and it stops at 0.
void LowerHidden(Actor* actor) {
  if (LiveActor(actor) != nullptr) actor->display.hidden = std::max(actor->display.hidden - 1, 0);
}

// Whether `carrier` draws `target` on one of its link points, directly or through the actors
// it carries.
bool Carries(const Actor& carrier, const Actor& target, int32_t depth) {
  if (depth > kMostLinkDepth) return true;  // too deep to tell: treated as a cycle
  // Searches depth first: if A carries B and B carries C, Carries(A, C) finds C on the second
  // level. Actors that are no longer live are passed over with all they carry.
  for (int32_t i = 0; i < Count(carrier.linking.actorLinkCnt); ++i) {
    Actor* linked = LiveActor(carrier.linking.linkedActors[i].actor);
    if (linked == nullptr) continue;
    if (linked == &target || Carries(*linked, target, depth + 1)) return true;
  }
  return false;
}

// The right-hand item when it is an item whose "two_handed" is 1.
Item* TwoHandedItem(GameObject* carried) {
  if (carried == nullptr || !IsLiveObject(carried) || carried->IsItem() == 0) return nullptr;
  auto* item = static_cast<Item*>(carried);
  // A null two_handed or any value but 1 counts as not two-handed, and the callers then get null.
  return item->two_handed != nullptr && *item->two_handed == kStrictTwoHanded ? item : nullptr;
}

// The frame of a link point in model space under the actor's pose: the bone's turn with the
// point's own angles (about z, y and x), and the point's place.
void LinkPointFrame(const ModelTemplate& model, const AnimationPlayer& player,
                    const ModelLink& point, Mat3* rotation, Vec3* position) {
  // The point's offset is counted from its bone's pivot, so the pivot is added to get the rest
  // place in model space; the pose is applied to that sum.
  Vec3 rest = point.offset;
  if (model.BoneTable != nullptr && point.bone >= 0 && point.bone < model.boneCount) {
    const Vec3& pivot = model.BoneTable[point.bone];
    rest = {rest.x + pivot.x, rest.y + pivot.y, rest.z + pivot.z};
  }
  Mat3 bone = IdentityMat3;
  Vec3 moved = ZeroVec3;
  const BonePose* poses = player.output != nullptr ? player.output : player.to;
  // A bone beyond the player's pose buffer keeps the identity turn and no shift, which leaves the
  // point at its rest place.
  if (poses != nullptr && point.bone >= 0 && point.bone < player.bufferPoses) {
    const float* b = poses[point.bone].b;
    // The pose holds the turn by columns and Mat3 by rows, hence the swapped order: b[0], b[1],
    // b[2] become the first column. The shift follows in b[9] to b[11].
    bone = {{b[0], b[3], b[6], b[1], b[4], b[7], b[2], b[5], b[8]}};
    moved = {b[9], b[10], b[11]};
  }
  Mat3 own, turn;
  // The turn about x acts first on the model, then y, then z, and the bone's turn last. These
  // angles change the direction of what is linked, not its place, which comes from the bone alone.
  Mat3Multiply(own, RotationZ(point.further.z), RotationY(point.further.y));
  Mat3Multiply(own, own, RotationX(point.further.x));
  Mat3Multiply(turn, bone, own);
  *rotation = turn;
  *position = {bone[0] * rest.x + bone[1] * rest.y + bone[2] * rest.z + moved.x,
               bone[3] * rest.x + bone[4] * rest.y + bone[5] * rest.z + moved.y,
               bone[6] * rest.x + bone[7] * rest.y + bone[8] * rest.z + moved.z};
}

// The texture a mode 1 or 2 link forces on its model, for the mesh-draw hook.
constinit int32_t forcedTextureSlot = -1;
// Stands in MeshFlushHook while a textured link is drawn and binds the link's texture just before
// the triangles go out, so it wins over one bound earlier. The hook takes no arguments, which is
// why the slot is kept outside the function.
void FlushWithForcedTexture() {
  BindTexture(forcedTextureSlot);
  FlushTriangles();
}

void DrawLinkModel(const ActorLink& link, const Mat3& rotation, const Vec3& position) {
  Mat3 placed;
  // The link's own orientation acts on the model first, then the scaled turn of the link point.
  Mat3Scaled(placed, rotation, link.scale);
  Mat3Multiply(placed, placed, link.orientation);
  // The offset is turned with the link point but not scaled: an offset of length 2 stays 2 long at
  // a link scale of 3.
  const Vec3& o = link.offset;
  const Vec3 at = {position.x + rotation[0] * o.x + rotation[1] * o.y + rotation[2] * o.z,
                   position.y + rotation[3] * o.x + rotation[4] * o.y + rotation[5] * o.z,
                   position.z + rotation[6] * o.x + rotation[7] * o.y + rotation[8] * o.z};
  PushTransform(placed, at, 0);
  if (link.mode == 1 || link.mode == 2) {
    // A texture is not saved with the game: after a load such a link shows nothing.
    const AnimatedTexture* texture = link.texture;
    if (texture != nullptr && texture->frameCount > 0) {
      PushBlendMode();
      PushDepthWrite();
      PushDepthTest();
      SetBlendMode(kBlendAdditive);
      // With depth writes off the additive model does not cover what is drawn later, while the
      // depth test still hides it behind nearer things.
      SetDepthWrite(0);
      SetDepthTest(1);
      // One texture frame per logic tick since the link began: start 100, now 107 and 5 frames
      // give 7 % 5 = 2. The unsigned subtraction keeps a wrapped tick count from overflowing.
      int32_t frame = int32_t(uint32_t(GameClock.LogicTickCount) - uint32_t(link.startTick)) %
                      std::min(texture->frameCount, kAnimatedTextureFrames);
      // A start tick ahead of the clock gives a negative remainder: -3 % 5 is -3, and adding 5
      // gives frame 2.
      if (frame < 0) frame += std::min(texture->frameCount, kAnimatedTextureFrames);
      forcedTextureSlot = texture->frames[frame];
      float saved[4];
      // The flat colour and the flush hook are global, so both are put back after the draw;
      // otherwise later models would take on this link's white and its texture.
      std::copy(ModelFlatColor, ModelFlatColor + 4, saved);
      std::fill(ModelFlatColor, ModelFlatColor + 4, 1.0f);
      void (*savedHook)() = MeshFlushHook;
      MeshFlushHook = FlushWithForcedTexture;
      // Modes 1 and 2 differ in this last argument and in nothing else here.
      link.model->Render(nullptr, -1, 1, 0, link.mode == 1 ? kRenderLimit : 0);
      MeshFlushHook = savedHook;
      std::copy(saved, saved + 4, ModelFlatColor);
      // The pops run in the reverse order of the pushes above.
      PopDepthTest();
      PopDepthWrite();
      PopBlendMode();
    }
  } else {
    // The mode decides, not the pointer: a link restored with a player but another mode is drawn
    // without it. Frame -1 goes with a player that is absent or has no sequence.
    AnimationPlayer* player = link.mode == kOwnPlayerMode ? link.player : nullptr;
    int32_t frame = player != nullptr && player->sequence != nullptr ? player->frame : -1;
    link.model->Render(player, frame, 0, 0, kRenderLimit);
  }
  PopTransform();
}

// --- Save lines ---

// Splits at commas into at most kMostFields fields (the last takes the rest).
int32_t SplitFields(const char* value, std::string (&fields)[kMostFields]) {
  int32_t count = 0;
  const char* at = value != nullptr ? value : "";
  while (count < kMostFields) {
    // The search for a comma stops at the last field, so "a,b,c,d,e" gives "a", "b", "c" and
    // "d,e". A null or empty value still gives one empty field, so the count is at least 1.
    const char* comma = count + 1 < kMostFields ? strchr(at, ',') : nullptr;
    fields[count++].assign(at, comma != nullptr ? size_t(comma - at) : strlen(at));
    if (comma == nullptr) break;
    at = comma + 1;
  }
  return count;
}

// A whole decimal number of the int range, nothing else.
bool ParseInt(const std::string& text, int32_t* out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would turn
  // down a good number.
  errno = 0;
  char* end = nullptr;
  long long value = strtoll(text.c_str(), &end, 10);
  // "12a" fails because the parse stops before the end, and 3000000000 fits long long but not
  // int32_t.
  if (errno != 0 || end == text.c_str() || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return false;
  *out = int32_t(value);
  return true;
}

// The result is used directly as an array index, so "8" is refused for eight entries. The output
// may be written even when the answer is false.
bool ParseIndex(const std::string& text, int32_t* index) {
  return ParseInt(text, index) && *index >= 0 && *index < kActorLinkCount;
}

// A model named by a save line stays a name inside the data tree.
bool PlainModelName(const std::string& name) {
  // The length limit leaves room for the terminating zero in a buffer of kModelNameSize.
  return !name.empty() && name.size() < size_t(kModelNameSize) &&
         name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// --- The binary block ---

void EncodeLinkBlock(const ActorLink (&links)[kActorLinkCount], uint8_t (&out)[kLinkBlockSize]) {
  // The bytes at 0 to 11 and 16 to 19 of each record are not stored below, so this fill is what
  // makes them 0 in the file.
  std::fill(std::begin(out), std::end(out), uint8_t(0));
  for (int32_t i = 0; i < kActorLinkCount; ++i) {
    uint8_t* record = out + i * kLinkRecordSize;
    const ActorLink& link = links[i];
    StoreField<int32_t>(record + 12, link.mode, ByteOrder::kBig);
    StoreField<int32_t>(record + 20, link.startTick, ByteOrder::kBig);
    StoreField<float>(record + 24, link.offset.x, ByteOrder::kBig);
    StoreField<float>(record + 28, link.offset.y, ByteOrder::kBig);
    StoreField<float>(record + 32, link.offset.z, ByteOrder::kBig);
    // Nine floats from byte 36: the last, k = 8, starts at 68, and the scale follows at 72 to fill
    // the 76 bytes. DecodeLinkBlock reads the same offsets, so the two must change together.
    for (int32_t k = 0; k < 9; ++k)
      StoreField<float>(record + 36 + 4 * k, link.orientation[k], ByteOrder::kBig);
    StoreField<float>(record + 72, link.scale, ByteOrder::kBig);
  }
}

void DecodeLinkBlock(const uint8_t (&in)[kLinkBlockSize], ActorLink (&links)[kActorLinkCount]) {
  for (int32_t i = 0; i < kActorLinkCount; ++i) {
    const uint8_t* record = in + i * kLinkRecordSize;
    ActorLink& link = links[i];
    link.mode = LoadField<int32_t>(record + 12, ByteOrder::kBig);
    link.startTick = LoadField<int32_t>(record + 20, ByteOrder::kBig);
    link.offset = {LoadField<float>(record + 24, ByteOrder::kBig),
                   LoadField<float>(record + 28, ByteOrder::kBig),
                   LoadField<float>(record + 32, ByteOrder::kBig)};
    for (int32_t k = 0; k < 9; ++k)
      link.orientation[k] = LoadField<float>(record + 36 + 4 * k, ByteOrder::kBig);
    link.scale = LoadField<float>(record + 72, ByteOrder::kBig);
  }
}

// Emptying the entry at the end clears its pointers, so releasing it again does not give back the
// same uses twice.
void ReleaseLink(ActorLink& link) {
  delete link.player;
  ReleaseModel(link.model);
  ReleaseAnimatedTexture(link.texture);
  link = ActorLink();
}

// --- Links ---

void Actor::ActivateLink(const char* linkPointName, ModelTemplate* linkModel, int32_t linkMode,
                         AnimatedTexture* linkTexture, const Vec3& linkOffset,
                         const Mat3& linkOrientation, float linkScale) {
  if (model == nullptr || linkPointName == nullptr) return;
  const ModelLink* point = FindLinkPoint(model, linkPointName);
  if (point == nullptr) {
    GameLogPrintf("Link: %s not found in %s\n", linkPointName, model->name);
    return;
  }
  const int32_t count = Count(linking.linkCnt);
  // A null model means removal: the search runs from the end, so the newest link on the point goes
  // and older ones on the same point stay.
  if (linkModel == nullptr) {
    for (int32_t i = count - 1; i >= 0; --i) {
      if (linking.links[i].linkPoint != point) continue;
      ReleaseLink(linking.links[i]);
      // Moves the later links down to keep their order: removing 1 of 0 to 3 moves 2 to 1 and 3 to
      // 2. Entry i was released just before, so nothing it held is lost when it is overwritten.
      for (int32_t k = i; k + 1 < count; ++k) {
        linking.links[k] = linking.links[k + 1];
        linking.links[k + 1] = ActorLink();  // the moved entry's references now live at k
      }
      linking.linkCnt = count - 1;
      return;
    }
    return;
  }
  if (count >= kActorLinkCount) return;  // a ninth link is ignored
  ActorLink& link = linking.links[count];
  // An entry past the count can still hold references, because UpdateCarriedWeapon and
  // DropCarriedItems just set linkCnt to 0. They are given back here, when the entry is used
  // again.
  ReleaseLink(link);
  link.model = AddModelUse(linkModel);
  // The count has not been raised yet, so this early return leaves the entry outside the used
  // part.
  if (link.model == nullptr) return;  // not a model of the shared list
  link.linkPoint = point;
  link.mode = linkMode;
  link.texture = AddAnimatedTextureUse(linkTexture);
  link.startTick = GameClock.LogicTickCount;
  link.offset = linkOffset;
  link.orientation = linkOrientation;
  link.scale = linkScale;
  if (linkMode == kOwnPlayerMode) {
    link.player = new AnimationPlayer;
    link.player->SetTemplate(link.model->animation);
  }
  // Raised last, once the entry is filled.
  linking.linkCnt = count + 1;
}

void Actor::ActivateModelLink(const char* linkPointName, const char* modelName, int32_t linkMode,
                              AnimatedTexture* linkTexture, const Vec3& linkOffset,
                              const Mat3& linkOrientation, float linkScale) {
  if (modelName == nullptr || modelName[0] == '\0') {
    ActivateLink(linkPointName, nullptr, linkMode, linkTexture, linkOffset, linkOrientation,
                 linkScale);
    return;
  }
  // This use keeps the model loaded until ActivateLink has taken one for the link.
  ModelTemplate* linkModel = AcquireModel(modelName);
  ActivateLink(linkPointName, linkModel, linkMode, linkTexture, linkOffset, linkOrientation,
               linkScale);
  ReleaseModel(linkModel);  // the link holds its own use
}

bool Actor::AddLinkedActor(const char* actorName, const char* linkPointName) {
  Actor* other = actorName != nullptr ? FindActor(actorName) : nullptr;
  if (other == nullptr) return false;
  const ModelLink* point = FindLinkPoint(model, linkPointName);
  // An actor carrying itself, or carrying one that carries it, would be drawn without end.
  if (point == nullptr || other == this || Carries(*other, *this, 0)) return false;
  const int32_t count = Count(linking.actorLinkCnt);
  int32_t slot = -1;
  // A point holds one linked actor, so an entry with the same point name is used again. Its
  // pointer is checked first, since the name is read through it.
  for (int32_t i = 0; i < count && slot < 0; ++i)
    if (OwnLinkPoint(model, linking.linkedActors[i].linkPoint) &&
        strcmp(linking.linkedActors[i].linkPoint->name, point->name) == 0)
      slot = i;
  if (slot >= 0) {
    // The replaced actor loses its hidden count before the new one gains it. Linking the same
    // actor again therefore goes 1, 0, 1 and leaves the count as it was.
    LowerHidden(linking.linkedActors[slot].actor);
  } else {
    if (count >= kActorLinkCount) return false;
    slot = count;
    linking.actorLinkCnt = count + 1;
  }
  linking.linkedActors[slot].linkPoint = point;
  linking.linkedActors[slot].actor = other;
  // Counts this carrier as one more that draws the actor; RemoveLinkedActor or a replacement takes
  // it back.
  ++other->display.hidden;
  return true;
}

void Actor::RemoveLinkedActor(const char* linkPointName) {
  if (linkPointName == nullptr) return;
  const int32_t count = Count(linking.actorLinkCnt);
  for (int32_t i = 0; i < count; ++i) {
    const ModelLink* point = linking.linkedActors[i].linkPoint;
    if (!OwnLinkPoint(model, point) || strcmp(point->name, linkPointName) != 0) continue;
    LowerHidden(linking.linkedActors[i].actor);
    // The last entry fills the gap, so the order may change. If the removed entry is the last, it
    // is copied onto itself and then emptied.
    linking.linkedActors[i] = linking.linkedActors[count - 1];
    linking.linkedActors[count - 1] = LinkedActor();
    linking.actorLinkCnt = count - 1;
    return;
  }
}

// --- Carried items ---

void Actor::PutItemOnBack() {
  Item* item = TwoHandedItem(carried.RHandItem);
  if (item == nullptr) return;
  QueueAnimationByKind("hide_back", 0, 1, 0);
  // Queued before the new link, since a command that drops all links would otherwise take the one
  // on the back as well.
  QueueDeactivateAllLinks();
  QueueActivateLink("back", item->model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  QueueState(CombatMode != 0 ? 7 : 0);
}

void Actor::PutItemInFront() {
  Item* item = TwoHandedItem(carried.RHandItem);
  if (item == nullptr) return;
  QueueWaitForInterpolation();
  QueueDeactivateAllLinks();
  QueueState(CombatMode != 0 ? 8 : 1);
  QueueAsyncAnimationByKind("hide_back", 1, 1, 0);
  // The delay is queued between the animation and the new link, so the item shows in the hands
  // some time after the animation has been started.
  QueueDelay(30);
  QueueActivateLink("two_hands", item->model, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
}

void Actor::UpdateCarriedWeapon() {
  // Hides every link at once without releasing what the entries hold; ActivateLink does that when
  // it fills them again.
  linking.linkCnt = 0;
  SetState(0);
  if (CombatMode != 0) {
    GameObject* weapon = carried.RHandItem;
    if (weapon != nullptr && !IsLiveObject(weapon)) weapon = nullptr;
    // With no live weapon, or one that the hero list reports as held, the actor stays without a
    // link in state 0, and the idle below is not restarted.
    if (weapon == nullptr || Gui().IsItemInHeroList(nameID, weapon->nameID) != 0) return;
    Item* item = weapon->IsItem() != 0 ? static_cast<Item*>(weapon) : nullptr;
    const bool twoHanded = TwoHandedItem(weapon) != nullptr;
    // A carried object that is not an item passes a null model, which ActivateLink takes as a
    // removal; with the count at 0 nothing happens.
    ActivateLink(twoHanded ? "two_hands" : "one_hand", item != nullptr ? item->model : nullptr, 0,
                 nullptr, ZeroVec3, IdentityMat3, 1.0f);
    SetState(twoHanded ? 1 : 0);
  }
  // An idling actor has its idle started again after the state change, with interpolation turned
  // off first; any other animation runs on.
  if (IsIdle()) {
    anim.disableAnimInterpolation = 1;
    PlayIdle();
  }
}

void Actor::DropCarriedItems(int32_t which) {
  // Bit 1 stands for the right hand and bit 2 for the left, so 3 drops both. Addresses are kept so
  // that the loop can clear the slots themselves.
  GameObject** hands[2] = {(which & 1) != 0 ? &carried.RHandItem : nullptr,
                           (which & 2) != 0 ? &carried.LHandItem : nullptr};
  for (GameObject** hand : hands) {
    if (hand == nullptr || *hand == nullptr) continue;
    // An object that is gone has no owner to change; its slot is still cleared.
    if (IsLiveObject(*hand)) SetItemOwner(**hand, "");
    *hand = nullptr;
  }
  linking.linkCnt = 0;
  SetState(0);
}

// --- Drawing ---

// In the actor's model space, after its model: the pipeline holds the actor's placement.
void Actor::DrawLinks() {
  // Without a pose from the player there is no bone to follow, so nothing is drawn.
  if (model == nullptr || (player.output == nullptr && player.to == nullptr)) return;
  const int32_t linkCount = Count(linking.linkCnt), actorCount = Count(linking.actorLinkCnt);
  if (linkCount == 0 && actorCount == 0) return;
  // The switch is global and is restored at the end. The returns above come before it is changed
  // and before any transform is pushed.
  const int32_t savedSwitch = ModelShadowsSuppressed;
  ModelShadowsSuppressed = 1;
  PushModelLocalTransform(*model);
  Mat3 rotation;
  Vec3 position;
  for (int32_t i = 0; i < linkCount; ++i) {
    const ActorLink& link = linking.links[i];
    if (link.model == nullptr || !OwnLinkPoint(model, link.linkPoint)) continue;
    LinkPointFrame(*model, player, *link.linkPoint, &rotation, &position);
    DrawLinkModel(link, rotation, position);
  }
  for (int32_t i = 0; i < actorCount; ++i) {
    Actor* other = LiveActor(linking.linkedActors[i].actor);
    if (other == nullptr || other == this || other->model == nullptr ||
        !OwnLinkPoint(model, linking.linkedActors[i].linkPoint))
      continue;
    LinkPointFrame(*model, player, *linking.linkedActors[i].linkPoint, &rotation, &position);
    // Only the carried actor's model: its own links stay undrawn, so nothing recurses.
    PushTransform(rotation, position, 0);
    // The carried actor keeps its own animation and frame, but its place comes from the carrier's
    // link point and not from its own position.
    int32_t frame = other->player.sequence != nullptr ? other->player.frame : -1;
    other->model->Render(&other->player, frame, 0, 0, kRenderLimit);
    PopTransform();
  }
  PopTransform();
  ModelShadowsSuppressed = savedSwitch;
}

// --- Save lines ---

void Actor::WriteExtraData(DStream& text, DStream& blob) {
  char line[kSaveLineBuffer];
  // Taken before the block is written, so the line holds the offset at which the block starts.
  snprintf(line, sizeof line, "linkData=%d\n", blob.Tell());
  text.WriteText(line);
  uint8_t block[kLinkBlockSize];
  EncodeLinkBlock(linking.links, block);
  blob.Write(block, kLinkBlockSize);
  for (int32_t i = 0; i < Count(linking.linkCnt); ++i) {
    const ActorLink& link = linking.links[i];
    // A skipped link leaves a gap in the numbering, as the index written is the array index;
    // ReadExtraData closes such gaps.
    if (link.model == nullptr || !OwnLinkPoint(model, link.linkPoint)) continue;
    snprintf(line, sizeof line, "link=%d,%s,%s,%d\n", i, link.linkPoint->name, link.model->name,
             link.player != nullptr ? 1 : 0);
    text.WriteText(line);
  }
  for (int32_t i = 0; i < Count(linking.actorLinkCnt); ++i) {
    const LinkedActor& linked = linking.linkedActors[i];
    if (LiveActor(linked.actor) == nullptr || !OwnLinkPoint(model, linked.linkPoint)) continue;
    // The actor is saved by its id, since a pointer means nothing after a load; ParseExtraKey
    // looks the object up again.
    snprintf(line, sizeof line, "actLink=%d,%s,%d\n", i, linked.linkPoint->name, linked.actor->id);
    text.WriteText(line);
  }
}

void Actor::ReadExtraData(DStream& text, DStream& blob) {
  GameObject::ReadExtraData(text, blob);
  // The counts came back as attributes: only entries that the lines restored whole stay, in
  // their order; the others give back what they hold.
  const int32_t linkCount = Count(linking.linkCnt);
  int32_t kept = 0;
  for (int32_t i = 0; i < kActorLinkCount; ++i) {
    ActorLink& link = linking.links[i];
    const bool whole =
        i < linkCount && link.model != nullptr && OwnLinkPoint(model, link.linkPoint);
    if (!whole) {
      ReleaseLink(link);
      continue;
    }
    // Closes gaps: with 0 and 2 whole, 2 moves to 1 and the count becomes 2. The target was
    // released or moved away earlier in the loop, so no reference is overwritten, and the source
    // is emptied so that one entry owns them.
    if (kept != i) {
      linking.links[kept] = link;
      link = ActorLink();
    }
    ++kept;
  }
  linking.linkCnt = kept;
  const int32_t actorCount = Count(linking.actorLinkCnt);
  kept = 0;
  for (int32_t i = 0; i < kActorLinkCount; ++i) {
    LinkedActor& linked = linking.linkedActors[i];
    const bool whole = i < actorCount && LiveActor(linked.actor) != nullptr &&
                       linked.actor != this && OwnLinkPoint(model, linked.linkPoint);
    if (!whole) {
      linked = LinkedActor();
      continue;
    }
    if (kept != i) {
      linking.linkedActors[kept] = linked;
      linked = LinkedActor();
    }
    ++kept;
  }
  linking.actorLinkCnt = kept;
  // Keeps the counter at or above the floor that LowerHidden uses.
  display.hidden = std::max(display.hidden, 0);
}

// Returns 1 for a key of its own even when the value is unusable, and 0 for any other key. A bad
// line leaves its entry incomplete, and ReadExtraData then drops it.
int32_t Actor::ParseExtraKey(const char* key, const char* value, DStream& blob) {
  if (key == nullptr) return 0;
  std::string fields[kMostFields];
  if (strcmp(key, "linkData") == 0) {
    int32_t offset = 0;
    // The range test below adds in 64 bits, because an offset of 2147483647 plus 608 does not fit
    // int32_t.
    SplitFields(value, fields);
    // Only a block that lies whole inside the binary stream is read.
    if (ParseInt(fields[0], &offset) && offset >= 0 &&
        int64_t(offset) + kLinkBlockSize <= int64_t(blob.Size())) {
      uint8_t block[kLinkBlockSize];
      blob.Seek(offset);
      blob.Read(block, kLinkBlockSize);
      // Decoded from a local copy and after the stream reports success, so a failed read leaves
      // the links as they were.
      if (blob.kodw == kStreamOk) DecodeLinkBlock(block, linking.links);
    }
    return 1;
  }
  if (strcmp(key, "link") == 0) {
    int32_t index = 0, animated = 0;
    const int32_t count = SplitFields(value, fields);
    if (count < 1 || !ParseIndex(fields[0], &index)) return 1;
    ActorLink& link = linking.links[index];
    // ReleaseLink empties the whole entry, so the numbers that the linkData block supplied are
    // kept aside and put back after it.
    const int32_t mode = link.mode, startTick = link.startTick;
    const Vec3 offset = link.offset;
    const Mat3 orientation = link.orientation;
    const float scale = link.scale;
    ReleaseLink(link);
    link.mode = mode;
    link.startTick = startTick;
    link.offset = offset;
    link.orientation = orientation;
    link.scale = scale;
    if (count < kMostFields || !ParseInt(fields[3], &animated)) return 1;
    const ModelLink* point = FindLinkPoint(model, fields[1].c_str());
    if (point == nullptr || !PlainModelName(fields[2])) return 1;
    // A model missing from the data is a load error; the entry stays without references.
    link.model = AcquireModel(fields[2].c_str());
    link.linkPoint = point;
    // The saved flag, not the mode, decides whether a player is made, just as WriteExtraData wrote
    // it from the pointer.
    if (animated != 0 && link.model != nullptr) {
      link.player = new AnimationPlayer;
      link.player->SetTemplate(link.model->animation);
    }
    return 1;
  }
  if (strcmp(key, "actLink") == 0) {
    int32_t index = 0, id = 0;
    const int32_t count = SplitFields(value, fields);
    if (count < 1 || !ParseIndex(fields[0], &index)) return 1;
    LinkedActor& linked = linking.linkedActors[index];
    // Emptied first, so each refusal below leaves an entry without an actor.
    linked = LinkedActor();
    if (count < 3 || !ParseInt(fields[2], &id)) return 1;
    const ModelLink* point = FindLinkPoint(model, fields[1].c_str());
    GameObject* object = FindObjectById(id);
    if (point == nullptr || object == nullptr || object->IsActor() == 0) return 1;
    auto* other = static_cast<Actor*>(object);
    // The same test as in AddLinkedActor: a save line must not bring in a cycle that the game
    // itself refuses.
    if (other == this || Carries(*other, *this, 0)) return 1;
    linked.linkPoint = point;
    linked.actor = other;
    return 1;
  }
  return 0;
}

// The owner must be an actor, as the cast is unchecked. A null item empties the slot, places other
// than these four are ignored, and links and state are left alone.
void PutInCarriedSlot(GameObject& owner, GameObject* item, int32_t place) {
  auto& actor = static_cast<Actor&>(owner);
  switch (place) {
    case kItemPlaceLeftHand:
      actor.carried.LHandItem = item;
      break;
    case kItemPlaceRightHand:
      actor.carried.RHandItem = item;
      break;
    case kItemPlaceHead:
      actor.carried.headItem = item;
      break;
    case kItemPlaceTorso:
      actor.carried.torsoItem = item;
      break;
    default:
      break;
  }
}

void EmptyCarriedSlot(GameObject& owner, int32_t place) {
  // The checked cast lets owners of other classes through without effect, unlike PutInCarriedSlot.
  auto* actor = dynamic_cast<Actor*>(&owner);
  if (actor == nullptr) return;
  // The weapon link made by UpdateCarriedWeapon shows the right-hand item, so emptying this hand
  // also drops the links and returns the state to 0; the other places just lose their pointer.
  if (place == kItemPlaceRightHand) {
    actor->carried.RHandItem = nullptr;
    actor->linking.linkCnt = 0;
    actor->SetState(0);
    return;
  }
  PutInCarriedSlot(*actor, nullptr, place);
}

// The cast is unchecked, so the owner must be an actor.
void UpdateCarriedWeapon(GameObject& owner) { static_cast<Actor&>(owner).UpdateCarriedWeapon(); }
