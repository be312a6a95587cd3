// One entry of an actor's command queue. The code selects the start action and the completion
// test; each code reads only the argument fields it needs.
//
// No entry keeps a raw pointer to something that may go away before it runs: objects are held by
// id and animation paths by name, both looked up when the command runs; a model or animated
// texture for a link holds a counted use; data handed to a callback is owned by the entry
// (released with its deleter when the queue is cleared or the entry overwritten).
#pragma once

#include <cstdint>

#include "core/mat3.h"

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

struct ActorCommand {
  int32_t code = kCmdNoOp;
  // Point (0, 17), position (47, with heading); a single float (16, 18: heading; 40: speed).
  Vec3 point = ZeroVec3;
  float value = 0.0f;
  // A single int (9, 22, 25, 34, 38; 35: action kind; 37: point index; 45: effect kind; 10:
  // column with row beside it).
  int32_t number = 0;
  int32_t row = 0;
  // Name form: names of the kind, animation, actor, area, path, scriptlet or first effect name.
  char name[kCommandNameSize] = {};
  uint8_t isKind = 0;
  uint8_t reverse = 0;
  uint8_t noBlend = 0;
  uint8_t noBlendAfter = 0;
  int32_t resolvedKind = 0;
  int32_t loopCount = 0;
  int32_t silent = 0;
  // Effect form: the second name; link form: the link point name.
  char second[kCommandNameSize] = {};
  // Adventure form.
  char text[kCommandTextSize] = {};
  // View form (41, 42): zoom and zoom speed; screen point (41).
  float zoom = 0.0f;
  float zoomSpeed = 0.0f;
  int32_t screenX = 0, screenY = 0;
  // Path forms: the far end's walk-map point (3).
  int32_t pathX = 0, pathY = 0;
  // Object ids (13: user, target, item); -1 none.
  int32_t userId = -1, targetId = -1, itemId = -1;
  // Link form (32): counted uses of the model and the texture, released with the entry.
  int32_t mode = 0;
  ModelTemplate* model = nullptr;
  AnimatedTexture* texture = nullptr;
  Vec3 offset = ZeroVec3;
  Mat3 orientation = IdentityMat3;
  float scale = 1.0f;
  // Callbacks (30, 31) and the data the entry owns (31).
  ActorCallback callback = nullptr;
  ActorDataCallback dataCallback = nullptr;
  void* data = nullptr;
  CommandDataDeleter deleter = nullptr;
  // The countdown of 22, 50 and 51.
  int32_t countdown = 0;
};

// Gives back what an entry holds (model and texture uses, callback data) and empties it.
void ReleaseCommandResources(ActorCommand& command);
