// One entry of an actor's command queue: 40 bytes. The code selects the start action and the
// completion test; each code reads only the argument form it was appended with. Names and texts
// live in the actor's command pool (command_pool.h), the entry holding references to them.
//
// No entry keeps a raw pointer to something that may go away before it runs: objects are held by
// id and animation paths by name, both looked up when the command runs; a model or animated
// texture for a link holds a counted use; data handed to a callback is owned by the entry
// (released with its deleter when the queue is cleared or the entry overwritten).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/actor/command_pool.h"

class Actor;
class AnimatedTexture;
class ModelTemplate;

constexpr int32_t kCommandNameSize = 32;
constexpr int32_t kCommandTextSize = 256;
constexpr int32_t kHighestCommandCode = 52;

enum ActorCommandCode : int32_t {
  kCmdWalkTo = 0,
  kCmdCombatMoveStart = 1,
  kCmdCombatMoveEnd = 2,
  kCmdEnterAniPath = 3,
  kCmdLeaveAniPath = 4,
  kCmdAddPendingEffect = 5,
  kCmdReleasePendingEffect = 6,
  kCmdNoOp = 7,
  kCmdWaitForActor = 8,
  kCmdFloorTag = 9,
  kCmdOccupyCell = 10,
  kCmdUpdateCarriedWeapon = 11,
  kCmdWaitForAniPath = 12,
  kCmdUseHealItem = 13,
  kCmdIdle = 14,
  kCmdAsyncIdle = 15,
  kCmdSetAngle = 16,
  kCmdStraightMove = 17,
  kCmdTurn = 18,
  kCmdAnimation = 19,
  kCmdAsyncAnimation = 20,
  kCmdAsyncWalk = 21,
  kCmdDelay = 22,
  kCmdSetWalkAnimation = 23,
  kCmdDisableInterpolation = 24,
  kCmdEnableRotation = 25,
  kCmdWalkAnimation = 26,
  kCmdWaitForAnimation = 27,
  kCmdWaitForNamedAnimation = 28,
  kCmdWaitForInterpolation = 29,
  kCmdCallback = 30,
  kCmdCallbackWithData = 31,
  kCmdActivateLink = 32,
  kCmdDeactivateAllLinks = 33,
  kCmdSetState = 34,
  kCmdAdventureAction = 35,
  kCmdJustifyPosition = 36,
  kCmdPlace = 37,
  kCmdEnableIdle = 38,
  kCmdSetIdleAnimation = 39,
  kCmdCustomWalk = 40,
  kCmdScrollAndZoom = 41,
  kCmdZoom = 42,
  kCmdWaitForZoom = 43,
  kCmdStartFade = 44,
  kCmdStartSpecialEffect = 45,
  kCmdEndSpecialEffect = 46,
  kCmdSetPosition = 47,
  kCmdScriptlet = 48,
  kCmdShowWalkRange = 49,
  kCmdShortPause = 50,
  kCmdLongPause = 51,
  kCmdWaitForCounters = 52,
};

using ActorCallback = void (*)(Actor& actor);
using ActorDataCallback = void (*)(Actor& actor, void* data);
using CommandDataDeleter = void (*)(void* data);

// The argument forms. Most codes use the values; the point is that of 0 and 17 (and 47 with its
// heading), which GetPlannedPosition reads from finished entries too.
struct CommandValues {
  Vec3 point;
  // Heading (16, 18, 47), speed (40).
  float value;
  // A single int (9, 22, 25, 34, 38; 35: action kind; 37: point index; 45: effect kind; 10:
  // column with row beside it).
  int32_t number;
  int32_t row;
  // The countdown of 22 and the stuck-move count of 17.
  int32_t countdown;
};
// Codes 19, 20, 23, 26, 28 (the name is the kind's or the animation's).
struct CommandAnimation {
  uint8_t isKind;
  uint8_t reverse;
  uint8_t noBlend;
  uint8_t noBlendAfter;
  int32_t resolvedKind;
  int32_t loopCount;
  int32_t silent;
};
// Codes 41 and 42: zoom, zoom speed and the screen point (41).
struct CommandView {
  float zoom;
  float zoomSpeed;
  int32_t screenX, screenY;
};
// Code 13: object ids, -1 none.
struct CommandIds {
  int32_t userId, targetId, itemId;
};
// Code 3: the far end's walk-map point (the name is the path's).
struct CommandPath {
  int32_t farX, farY;
};
// Codes 30 and 31, with the data the entry owns (31).
struct CommandCallback {
  ActorCallback callback;
  ActorDataCallback dataCallback;
  void* data;
  CommandDataDeleter deleter;
};
// Code 32: counted uses of the model and the texture, released with the entry; the link point
// is the second name, the orientation and scale the transform (LinkTransform) in the pool.
struct CommandLink {
  ModelTemplate* model;
  AnimatedTexture* texture;
  int32_t mode;
  Vec3 offset;
};
struct LinkTransform {
  Mat3 orientation;
  float scale;
};

struct ActorCommand {
  int16_t code = kCmdNoOp;
  // Pool references: the first name (for 35 the action text, 256 characters); the second name
  // (45) or the link point (32); the link's transform (32).
  CommandText name = 0;
  CommandText second = 0;
  CommandText transform = 0;
  union {
    CommandValues values = {};
    CommandAnimation animation;
    CommandView view;
    CommandIds ids;
    CommandPath path;
    CommandCallback call;
    CommandLink link;
  };
};
static_assert(sizeof(ActorCommand) == 40, "512 entries in every actor");

// Gives back what an entry holds (its pool runs, model and texture uses, callback data) and
// empties it.
void ReleaseCommandResources(ActorCommand& command, CommandPool& pool);
// Gives back only its pool runs (the names of a command that has finished).
void ReleaseCommandTexts(ActorCommand& command, CommandPool& pool);
