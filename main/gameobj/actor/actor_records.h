// The actor's state by concern, each a plain record that the actor holds by value: animation,
// walking, the combat flags, links, carried items, special effects, the model change, display
// and the command queue. Field names are those under which the attributes are saved; the
// attribute list (actor_attributes.cpp) reaches them through their record.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/animation_player.h"
#include "main/gameobj/actor/actor_command.h"
#include "main/gameobj/actor/animation_kinds.h"

class Actor;
class AnimatedTexture;
class GameObject;
class ModelTemplate;
struct ModelLink;
struct OmniLight;

constexpr int32_t kExtraBodyCount = 4;
constexpr int32_t kActorLinkCount = 8;
constexpr int32_t kCommandRingSize = 512;
constexpr int32_t kWalkAnimRingSize = 16;
constexpr int32_t kActorNameSize = 32;

struct ExtraBody {
  int32_t keepPose = 0;            // 0: plays every animation the actor plays
  ModelTemplate* model = nullptr;  // counted use
  AnimationPlayer player;
};

// A model carried on a link point (drawn by the link code).
struct ActorLink {
  const ModelLink* linkPoint = nullptr;
  ModelTemplate* model = nullptr;     // counted use
  AnimationPlayer* player = nullptr;  // owned, mode 3 only
  int32_t mode = 0;
  AnimatedTexture* texture = nullptr;
  int32_t startTick = 0;
  Vec3 offset = ZeroVec3;
  Mat3 orientation = IdentityMat3;
  float scale = 1.0f;
};

struct LinkedActor {
  const ModelLink* linkPoint = nullptr;
  Actor* actor = nullptr;
};

// The state tables, the animation running, the root motion it leaves, the actor state and the
// walk animation with its ring.
struct ActorAnimationState {
  StateAnimationTable stateAnimations[kActorStateCount] = {};
  char referenceAnimation[kActorNameSize] = {};
  float nextAnimRot = 0.0f;
  Vec3 nextAnimDisp = ZeroVec3;
  Vec3 nextAnimIntDisp = ZeroVec3;
  float walkSpeed[kAnimationKindCount] = {};
  int32_t walkAnimID = kKindWalk;
  uint8_t walkAnim = 0;
  uint8_t constPhaseAnim = 0;
  uint8_t asyncAnim = 0;
  int32_t currentAnimID = -1;
  uint8_t disableIdleAnims = 0;
  char idleAnimOverride[kStateNameSize] = {};
  char walkAnimOverride[kStateNameSize] = {};
  float walkSpeedOverride = 0.0f;
  int32_t walkAnimQueue[kWalkAnimRingSize] = {};
  int32_t walkAnimIn = 0, walkAnimOut = 0;
  int32_t animRepCount = 0;
  int32_t state = 0;
  int32_t old_state = 0;
  uint8_t disableAnimInterpolation = 0;
  char nazwaOstAnim[kStateNameSize] = {};
};

// Walking on the walk map: the step, the animation path being followed, the last request, the
// progress check, the turn and the cell under the actor.
struct ActorWalkState {
  float speed = 0.0f;
  int32_t actFloorSFX = 0;
  int32_t apDir = 0;
  int32_t apPnt = 0;
  // The animation path of the traversal queued last (walking.cpp), by name.
  char walkPathName[kActorNameSize] = {};
  int32_t actMap = 0;
  int32_t walkToSrcX = 0, walkToSrcY = 0, walkToDstX = 0, walkToDstY = 0;
  int32_t walkLinkActive = 0, walkLinkDX = 0, walkLinkDY = 0;
  int32_t waitTime = 0;
  int32_t blocked = 0;
  int32_t moveCheckTime = 0;
  int32_t trackLength = 0;
  float destAngle = 0.0f;
  float angleStep = 0.0f;
  int32_t obsX = 0, obsY = 0, obsRad = 0;
  uint8_t disableRotation = 0;
  int32_t xPaste = 10, yPaste = 10;
  Vec3 moveCheck = ZeroVec3;
  Vec3 dir = ZeroVec3;
  Vec3 lastDir = ZeroVec3;
};

// What combat reads of an actor's state: moving on the grid, effects in flight, the busy
// countdown, death and the frozen look.
struct ActorCombatFlags {
  int32_t walking = 0;
  int32_t fighting = 0;
  int32_t walkTm = 0;
  int32_t dying = 0;
  int32_t fading = 0;
  int32_t frozen = 0;
  int32_t i_frozen = 0;
};

// Models and actors on the link points of the actor's model.
struct ActorLinks {
  int32_t linkCnt = 0;
  int32_t actorLinkCnt = 0;
  ActorLink links[kActorLinkCount];
  LinkedActor linkedActors[kActorLinkCount];
};

// Links to carried items, forgotten when those are marked to_kill.
struct ActorCarriedItems {
  GameObject* LHandItem = nullptr;
  GameObject* RHandItem = nullptr;  // the weapon in front
  GameObject* headItem = nullptr;
  GameObject* torsoItem = nullptr;
};

// The special effect running, the actor it binds or carries, the fade and the glowing ball.
struct ActorEffectState {
  int32_t specialEffect = 0;
  int32_t linkNo = 0;
  float bindStep = 0.0f;
  Actor* act2 = nullptr;  // forgotten when marked to_kill
  Vec3 relativePos = ZeroVec3;
  int32_t invisible = 0;
  OmniLight* effectLight = nullptr;
  GameObject* kula = nullptr;  // forgotten when marked to_kill
  int32_t wid_kula = 0;
};

// The model change being prepared or made.
struct ActorModelChange {
  int32_t zmiana = 0;
  int32_t i_zmiana = 0;
  char nowyModel[kActorNameSize] = {};
  char nazwaAnimIdl[kStateNameSize] = {};
  ModelTemplate* savedModel = nullptr;  // counted use, while a model change is prepared
};

// How the actor is drawn: hidden by links, its opacity, the shadow, the display offsets, its
// size and nearest depth.
struct ActorDisplay {
  int32_t hidden = 0;
  int32_t intensity = 255;
  uint8_t displayShadow = 0;
  int32_t leftShadowVertex = 0, rightShadowVertex = 0;
  int32_t shadowBound[4] = {};
  float xAdd = 0.0f, yAdd = 0.0f, zAdd = 0.0f, angleAdd = 0.0f;
  float size = 0.0f;
  float bz = 1.0f;
};

// The command ring, the command running and the names of the entries.
struct ActorQueue {
  ActorCommand commands[kCommandRingSize];
  int32_t cmdIn = 0, cmdOut = 0;
  ActorCommand* currentCommand = nullptr;
  // The pacing countdown of commands 50 and 51.
  int32_t countdown = 0;
  CommandPool pool;
};
