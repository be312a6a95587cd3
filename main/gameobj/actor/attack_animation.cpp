// Attack sequences: the attacker's queued turn, animation, waits, flashes and attack events,
// built by walking the row that the attacker and the weapon select (attack_sequences.cpp).
#include "main/gameobj/actor/attack_animation.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/angles.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/attack_event.h"
#include "main/gameobj/actor/attack_sequences.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_services.h"

namespace {

constexpr int32_t kModelResourceKind = 4;
constexpr int32_t kAnimatedTextureResourceKind = 7;
constexpr int32_t kEffectModelSlots = 1;
constexpr int32_t kBindEffect = 3;
constexpr int32_t kSawBlendTicks = 8;

// The shared flash model and textures, each taken once and then kept with its use.
struct EffectResources {
  // Null marks a slot not taken yet; the two acquire functions below fill it on first use.
  ModelTemplate* models[kEffectModelSlots] = {};
  AnimatedTexture* textures[kEffectTextureCount] = {};
};
EffectResources Effects;

// Runs before the resource lists' own reset, so the uses go back to lists that still hold them.
const StateReset effectsReset(ResetLayer::kGame, ReleaseEffectResources);

// Indexed by the same number as Effects.textures, so the order must follow EffectTextureSlot.
constexpr const char* kEffectTextureNames[kEffectTextureCount] = {"chaingun", "nitro", "sparks",
                                                                  "gas", "gas3"};

// What every item of one attack reads.
struct SequenceContext {
  // Built once in SetupAttackAnimation and passed by reference to the helpers; it lives only while
  // the items are being appended.
  Fighter& attacker;
  Weapon* weapon;
  int32_t fromCol, fromRow, toCol, toRow;
  bool heroDelays;
  float heading;
};

// Adds up the parts of a wait that are present. The tunables are read while the attack is being
// queued, so a later change does not touch waits already in the queue. A constant of 10, a tunable
// of 5 and a hero delay of 3 with sign -1 give 12 for an attacker with heroDelays and 15 for
// others.
int32_t TicksOf(const SequenceContext& context, const SequenceTicks& ticks) {
  // The sum is kept in 64 bits and clamped at the end, so large tunables saturate instead of
  // overflowing.
  int64_t total = ticks.constant;
  if (ticks.tunable != nullptr) total += *ticks.tunable;
  if (ticks.floatTunable != nullptr) total += SaturateToInt(*ticks.floatTunable);
  if (ticks.heroDelay != nullptr && context.heroDelays)
    total += int64_t(ticks.heroSign) * *ticks.heroDelay;
  return int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

float AmountOf(const SequenceAmount& amount) {
  return amount.constant + (amount.tunable != nullptr ? *amount.tunable : 0.0f);
}

// The angle counts for 'x', 'y' and 'z' only; 'p' takes a ready-made orientation. Any other axis
// gives the identity, so an unused rotation entry leaves the product in OrientationOf unchanged.
Mat3 RotationOf(const SequenceRotation& rotation) {
  Mat3 out = IdentityMat3;
  const float c = std::cos(rotation.angle), s = std::sin(rotation.angle);
  switch (rotation.axis) {
    case 'x':
      out = Mat3{{1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c}};
      break;
    case 'y':
      MakeRotationY(rotation.angle, out);
      break;
    case 'z':
      MakeRotation2D(rotation.angle, out);
      break;
    case 'p':
      out = pistolFlashOrientation;
      break;
    default:
      break;
  }
  return out;
}

// Multiplies the rotations in array order; since matrix products do not commute, reordering an
// item's rotations changes the orientation. The running product is both input and output of each
// step, so Mat3Multiply has to cope with that overlap.
Mat3 OrientationOf(const SequenceItem& item) {
  Mat3 result = IdentityMat3;
  for (const SequenceRotation& rotation : item.rotations)
    Mat3Multiply(result, result, RotationOf(rotation));
  return result;
}

// The weapon goes into the record as a plain pointer and is used only when the event runs, so it
// must still exist then.
void QueueEvent(const SequenceContext& context, int32_t type) {
  QueueAttackEvent(context.attacker, {type, context.fromCol, context.fromRow, context.toCol,
                                      context.toRow, context.weapon});
}

// Offset, orientation and scale are worked out now and stored with the command. The optional
// factor scales all three offset parts: (10, 0, 4) with 0.5 becomes (5, 0, 2).
void QueueLink(const SequenceContext& context, const SequenceItem& item) {
  Vec3 offset = {AmountOf(item.offset[0]), AmountOf(item.offset[1]), AmountOf(item.offset[2])};
  if (item.offsetFactor != nullptr) {
    const float k = *item.offsetFactor;
    offset = {offset.x * k, offset.y * k, offset.z * k};
  }
  // The one flash model serves every link and only the texture differs by item. A first use loads
  // here, while queueing, and not when the command is reached.
  ModelTemplate* flash = AcquireEffectModel(0, "chaingun");
  AnimatedTexture* texture = AcquireEffectTexture(item.texture, kEffectTextureNames[item.texture]);
  context.attacker.QueueActivateLink(item.name, flash, item.number, texture, offset,
                                     OrientationOf(item), AmountOf(item.scale));
}

// Goes through the same command as QueueLink, with null for the model and texture and neutral
// values for the rest.
void QueueUnlink(const SequenceContext& context, const char* point) {
  context.attacker.QueueActivateLink(point, nullptr, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
}

// The occupant of the target cell, when it is an actor other than the attacker (biting one's
// own cell would wait for oneself for ever).
Actor* BiteVictim(const SequenceContext& context) {
  // Looked up while queueing, so the victim is whoever stands in the cell at that moment.
  CombatMap* map = CurrentCombatMap();
  GameObject* occupant = map != nullptr ? map->GetOccupant(context.toCol, context.toRow) : nullptr;
  // The IsActor test has to come before the cast below, as an occupant is only known to be a
  // GameObject.
  if (occupant == nullptr || occupant == &context.attacker || occupant->IsActor() == 0)
    return nullptr;
  return static_cast<Actor*>(occupant);
}

// Both branches queue the same animation, three waits and event 5 between the second and third
// wait. With waits of 10, 20 and 5 ticks the event comes after 30 and the end after 35. A victim
// adds its turn, the wait for it and the binding effect, which spans the second and third waits.
void QueueBindingBite(const SequenceContext& context, const SequenceItem& item) {
  Fighter& attacker = context.attacker;
  const int32_t d1 = TicksOf(context, item.ticks[0]);
  const int32_t d2 = TicksOf(context, item.ticks[1]);
  const int32_t d3 = TicksOf(context, item.ticks[2]);
  Actor* victim = BiteVictim(context);
  if (victim == nullptr) {
    attacker.QueueAsyncAnimationByKind(item.name, 0, 1, 0);
    attacker.QueueDelay(d1);
    attacker.QueueDelay(d2);
    QueueEvent(context, 5);
    attacker.QueueDelay(d3);
    return;
  }
  // Drawn first from now on, under its victim. A pass over the list stops when it is relinked,
  // so this must never run inside one.
  KASSERT(WorldList.passDepth == 0, "main/gameobj/actor");
  UnlinkObject(&attacker);
  LinkObjectAtHead(&attacker);
  // Half a turn from the attacker's heading makes the two face each other. This goes into the
  // victim's own queue; the attacker's queue then waits for the victim by name before the bite
  // begins.
  victim->QueueTurn(context.heading + kPiF);
  // Wide enough for any float: %f prints at most 39 digits before the point and six after it, plus
  // a sign and "hand,".
  char bind[64];
  snprintf(bind, sizeof bind, "hand,%f", double(attack_cutterpill_bind_level));
  attacker.QueueWaitForActor(victim->GetName());
  attacker.QueueAsyncAnimationByKind(item.name, 0, 1, 0);
  attacker.QueueDelay(d1);
  attacker.QueueStartSpecialEffect(kBindEffect, victim->GetName(), bind);
  attacker.QueueDelay(d2);
  QueueEvent(context, 5);
  attacker.QueueDelay(d3);
  attacker.QueueEndSpecialEffect();
}

// Turns one row item into queue commands. Nothing runs here, so the order of the items is the
// order in which the attacker later performs them.
void AppendItem(const SequenceContext& context, const SequenceItem& item) {
  Fighter& attacker = context.attacker;
  switch (item.op) {
    case SequenceOp::kAnimation:
      attacker.QueueAsyncAnimationByKind(item.name, 0, 1, item.silent);
      break;
    case SequenceOp::kAnimationWait:
      attacker.QueueAnimationByKind(item.name, 0, 1, item.silent);
      break;
    case SequenceOp::kDelay:
      attacker.QueueDelay(TicksOf(context, item.ticks[0]));
      break;
    case SequenceOp::kEvent:
      QueueEvent(context, item.number);
      break;
    case SequenceOp::kLink:
      QueueLink(context, item);
      break;
    case SequenceOp::kUnlink:
      QueueUnlink(context, item.name);
      break;
    case SequenceOp::kEffect:
      attacker.QueueStartSpecialEffect(item.number, item.first, item.second);
      break;
    case SequenceOp::kEffectEnd:
      attacker.QueueEndSpecialEffect();
      break;
    case SequenceOp::kCallback: {
      // Row 3, column 5 packs to 196613, which SpawnFalaCallback splits again. The column must
      // stay within 0..65535 or it would spill into the row.
      const int32_t data =
          item.packTargetCell ? context.toRow * 65536 + context.toCol : item.number;
      // The callbacks take a number: it rides in the entry's data pointer, nothing to free.
      void* number = reinterpret_cast<void*>(intptr_t(data));  // NOLINT(performance-no-int-to-ptr)
      attacker.QueueCallbackWithData(item.callback, number, nullptr);
      break;
    }
    case SequenceOp::kPendingUp:
      attacker.QueueAddPendingEffect();
      break;
    case SequenceOp::kPendingDown:
      attacker.QueueReleasePendingEffect();
      break;
    case SequenceOp::kBindingBite:
      QueueBindingBite(context, item);
      break;
  }
}

// Undoes the number-to-pointer cast made for kCallback; the pointer is never dereferenced.
int32_t DataNumber(void* data) { return int32_t(reinterpret_cast<intptr_t>(data)); }

}  // namespace

// Raises the pending effect count, queues the turn, then appends the items of the selected row.
// The raised count has to be given back later, by a kPendingDown item or by an event that keeps
// the count for its missile.
void SetupAttackAnimation(Fighter* attacker, Weapon* weapon, int32_t fromCol, int32_t fromRow,
                          int32_t toCol, int32_t toRow) {
  if (attacker == nullptr) return;
  float ox = 0.0f, oy = 0.0f;
  // The heading runs from the attacker's own centre offset within its cell to the middle of the
  // target cell, so it is right even when that offset is not 0.5.
  attacker->GetCellCentreOffset(&ox, &oy);
  Vec3 from, to;
  CellToWorld(float(fromCol) + ox, float(fromRow) + oy, &from);
  CellToWorld(float(toCol) + 0.5f, float(toRow) + 0.5f, &to);
  const SequenceContext context = {*attacker,
                                   weapon,
                                   fromCol,
                                   fromRow,
                                   toCol,
                                   toRow,
                                   attacker->nameID == 24 || attacker->nameID == 29,
                                   std::atan2(to.y - from.y, to.x - from.x)};
  attacker->QueueAddPendingEffect();
  attacker->QueueTurn(context.heading);
  // -1 stands for an attack without a weapon in the row lookup.
  const int32_t weaponNameId = weapon != nullptr ? weapon->nameID : -1;
  for (const SequenceItem& item : FindAttackSequence(attacker->nameID, weaponNameId).items)
    AppendItem(context, item);
}

// The pointer argument is itself the number, as queued by kCallback.
void SetIntensityCallback(Actor& actor, void* value) {
  actor.display.intensity = DataNumber(value);
}

// Only the first link whose point has the wanted name is used, letter case ignored. Without such a
// link, or without a player on it, nothing happens.
void StartSawRotation(Actor& actor, void* side) {
  const char* point = DataNumber(side) != 0 ? "pila prawa" : "pila lewa";
  // Keeps the loop inside the links array whatever the stored count says.
  const int32_t count = std::clamp(actor.linking.linkCnt, 0, kActorLinkCount);
  for (int32_t i = 0; i < count; ++i) {
    const ActorLink& link = actor.linking.links[i];
    if (link.linkPoint == nullptr || strcasecmp(link.linkPoint->name, point) != 0) continue;
    if (link.player != nullptr) link.player->Play("obrot", 0, 0, 0, kSawBlendTicks, 0);
    return;
  }
}

// 196613 gives column 5 and row 3. The value is made unsigned first so that the shift brings in
// zeros.
void SpawnFalaCallback(Actor&, void* data) {
  const uint32_t packed = uint32_t(DataNumber(data));
  Weapons().SpawnFala(int32_t(packed & 0xFFFFu), int32_t(packed >> 16));
}

void ReleaseEffectResources() {
  // Iterates by reference so that the release functions get the slots themselves and not copies of
  // the pointers; an acquire finds a null slot and loads afresh.
  for (ModelTemplate*& model : Effects.models) ReleaseModel(model);
  for (AnimatedTexture*& texture : Effects.textures) ReleaseAnimatedTexture(texture);
}

// The name counts only while the slot is empty. Later calls return the held model whatever name
// they pass, so a slot must always be used with the same name.
ModelTemplate* AcquireEffectModel(int32_t slot, const char* name) {
  KASSERT(slot >= 0 && slot < kEffectModelSlots, "main/gameobj/actor");
  ModelTemplate*& held = Effects.models[slot];
  if (held == nullptr) {
    // A model that cannot be loaded stops the game with the loader's message.
    const std::string path = ResourcePathCopy(kModelResourceKind, name);
    held = ModelManager().Acquire(path.c_str());
    // Done once, on the shared model, when the slot is filled.
    held->ClearVertexLight();
  }
  return held;
}

// Follows the same rule as AcquireEffectModel: the first name given to a slot decides its texture
// until the release.
AnimatedTexture* AcquireEffectTexture(int32_t slot, const char* name) {
  KASSERT(slot >= 0 && slot < kEffectTextureCount, "main/gameobj/actor");
  AnimatedTexture*& held = Effects.textures[slot];
  if (held == nullptr) {
    const std::string path = ResourcePathCopy(kAnimatedTextureResourceKind, name);
    held = AnimatedTextureList().Acquire(path.c_str());
  }
  return held;
}

// Written row by row. Applied to a column vector, a quarter turn takes (1, 0, 0) to (0, 1, 0).
Mat3& MakeRotation2D(float angle, Mat3& out) {
  const float c = std::cos(angle), s = std::sin(angle);
  out = Mat3{{c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f}};
  return out;
}

// The minus sign sits in the first row, so a quarter turn takes the column vector (1, 0, 0) to (0,
// 0, 1). Swapping the signs would turn the other way.
Mat3& MakeRotationY(float angle, Mat3& out) {
  const float c = std::cos(angle), s = std::sin(angle);
  out = Mat3{{c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c}};
  return out;
}
