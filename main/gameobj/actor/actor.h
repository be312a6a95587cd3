// The actor: the game object with a body (a model or a sprite), a position and heading on the
// floor, named animations per actor state, up to four extra bodies, links to models and other
// actors on its bones, and a command queue that is the only way scripts, scriptlets, the
// interface and the AI make it move or animate. Fighters and heroes derive from it.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/animation_player.h"
#include "main/gameobj/actor/actor_command.h"
#include "main/gameobj/actor/actor_records.h"
#include "main/gameobj/actor/animation_kinds.h"
#include "main/gameobj/gameobj/game_object.h"

class AniPath;
class AnimatedTexture;
class DStream;
class ModelTemplate;
class ObjectShadow;
class Pathfinder;
class Sprite;
class VariableManager;
struct ModelLink;
struct OmniLight;

constexpr int32_t kFrozenLevels = 4;
// Blending of a started animation, in ticks.
constexpr int32_t kAnimationBlendTicks = 8;

class Actor : public GameObject {
 public:
  // Binds x, y, z, angle, rotSpeed and sex of the script; a missing one is fatal ("Variable %s
  // not found"). The object owns the script from then on.
  explicit Actor(Scripter* script);
  ~Actor() override;

  const char* GetClassName() override { return "Actor"; }
  // The actor's list (actor_attributes.cpp), then the game object's.
  void WriteAttributes(DStream& text, DStream& blob) override;
  VariableManager* GetVariableManager() override;
  void Init() override;
  // Nothing while disable_actor_logic is set.
  void Update() override;
  int32_t GetTypeCode() override { return kTypeActor; }
  void ForgetKilledObjects() override;
  void PostInit() override;
  void PreDraw3D() override;
  void Draw3D() override;
  void DrawAfter3D() override;
  void ResetScreenRect() override;
  int32_t IsActor() override { return 1; }
  void OnLocationEntered() override {}
  void Restore() override;
  void MarkDirty() override {}
  // Starts the death sequence (fighters override it).
  virtual void Die();

  // The eleven steps of one tick.
  void UpdateLogic();
  bool IsDelaying() const { return combat.walkTm > 0; }
  // No current command and an empty ring.
  bool IsIdle() const { return queue.currentCommand == nullptr && queue.cmdIn == queue.cmdOut; }
  void DrawIfVisible() {
    if (display.hidden == 0) Draw3D();
  }
  // World position and direction of a named link point of the model; a missing point gives the
  // zero vector and the direction (1, 0, 0).
  Vec3 GetBonePosition(const char* linkPointName);
  void GetBoneFrame(const char* linkPointName, Vec3* position, Vec3* direction);
  // The same by link index.
  Vec3 GetActorPartWorldPos(int32_t linkIndex);
  void StopAnimationPlayers();
  // Slots 0..3; the previous model is given back. Init binds the body's player.
  void AddExtraBody(int32_t index, const char* modelName, int32_t keepPose);
  void ForgetCarriedItem(GameObject* item);
  // On a level change and after a game load: queue cleared, an idle, the blend finished. A
  // loaded actor's model plays nothing whatever its saved flags say: its animation has ended.
  void ResetForNewLevel();

  // --- Animation states (actor_animation.cpp) ---
  void SetStateAnimation(int32_t stateIndex, const char* kindName, const char* sequence);
  void AddIdleAnimation(int32_t stateIndex, const char* name, int32_t weight);
  void SetWalkSpeed(const char* kindName, float walkSpeedValue);
  // Refuses negative values. In combat mode only 0 and 1 change (to 7 and 8); otherwise the
  // state wraps modulo 9 and 4 starts an idle.
  void SetState(int32_t newState);
  void RestorePreviousState() { anim.state = anim.old_state; }
  void CopyStateTable(int32_t to, int32_t from);
  // The table of the current state; a raw state outside 0..8 (a scriptlet may write one) reads
  // the nearest table.
  StateAnimationTable& CurrentTable();
  void PlayIdle();
  void PlayAnimation(const char* name, int32_t reverse, int32_t loopCount, int32_t silent);
  // Kind 0 plays an idle; currentAnimID = kind.
  void PlayAnimationByKind(AnimationKind kind, int32_t reverse, int32_t loopCount, int32_t silent);
  void StartWalkAnimation();
  void SetNotInPlaceAnimation(const char* name);
  void SetReferenceAnimation(const char* name);
  void StartMorf(const char* newObjectFile, const char* dissolveModel, const char* idleName);
  // The player's sequence ended (or it is idle): repetitions, root motion, the queue hand-off.
  void OnAnimationEnd(bool sequenceEnded);

  // --- The command queue (actor_queue.cpp) ---
  // A new entry at cmdIn with its code, or null when the ring is full (511 pending): the
  // commands already queued are kept and the refusal is logged with the actor and the code.
  ActorCommand* QueueCommand(int32_t code);
  int32_t PendingCommandCount() const;
  void ExecuteNextCommand();
  bool IsCommandDone();
  // Drops every pending command and the current one; clears the walking, fighting and the
  // shared enemy-turn flags.
  void StopQueue();
  // The per-tick step of step 6.
  void StepQueue();
  // Where the actor is heading: the target of the latest walk or straight move started (the
  // ring read back from the command started last, or the running one when nothing is pending),
  // else its position. Never-written entries hold the no-op code, so they never answer.
  Vec3 GetPlannedPosition() const;
  // An entry's names in the command pool ("" for none): the first (for code 35 the action
  // text) and the second (the second effect name, or the link point of code 32).
  const char* CommandName(const ActorCommand& command) const;
  const char* CommandSecond(const ActorCommand& command) const;
  // The orientation and scale of a code 32 entry (identity and 1.0 for none).
  LinkTransform CommandTransform(const ActorCommand& command) const;

  void QueueWalkPoint(const Vec3& target);
  void QueueCombatMoveStart();
  void QueueCombatMoveEnd();
  void QueueEnterAniPath(const char* pathName, int32_t farX, int32_t farY);
  void QueueLeaveAniPath(const char* pathName);
  void QueueAddPendingEffect();
  void QueueReleasePendingEffect();
  // One projectile or effect fewer in flight (never below 0): what an ending one calls.
  void ReleasePendingEffect();
  void QueueWaitForActor(const char* actorName);
  void QueueFloorTag(int32_t tag);
  void QueueOccupyCell(int32_t column, int32_t row);
  void QueueUpdateCarriedWeapon();
  void QueueWaitForAniPath(const char* pathName);
  void QueueUseHealItem(GameObject* user, GameObject* target, GameObject* item);
  void QueueIdle();
  void QueueAsyncIdle();
  void QueueSetAngle(float heading);
  void QueueStraightMove(const Vec3& target);
  void QueueTurn(float heading);
  void QueueAdjustAngle();
  void QueueAnimationByName(const char* name, int32_t reverse, int32_t loopCount, int32_t silent);
  void QueueAnimationByKind(const char* kindName, int32_t reverse, int32_t loopCount,
                            int32_t silent);
  void QueueStateAnimation(AnimationKind kind, int32_t reverse, int32_t loopCount, int32_t silent);
  void QueueAsyncAnimationByName(const char* name, int32_t reverse, int32_t loopCount,
                                 int32_t silent);
  void QueueAsyncAnimationByKind(const char* kindName, int32_t reverse, int32_t loopCount,
                                 int32_t silent);
  void QueueAsyncWalk();
  void QueueDelay(int32_t ticks);
  void QueueSetWalkAnimation(const char* kindName, int32_t reverse);
  void QueueDisableInterpolation();
  void QueueEnableRotation(int32_t on);
  void QueueWalkAnimation(const char* kindName, int32_t reverse, int32_t noBlend,
                          int32_t noBlendAfter);
  void QueueWaitForAnimation();
  void QueueWaitForNamedAnimation(const char* kindName);
  void QueueWaitForInterpolation();
  void QueueCallback(ActorCallback function);
  // The entry owns data from here on: deleter (may be null) frees it when the entry is
  // overwritten, the queue cleared or the actor destroyed.
  void QueueCallbackWithData(ActorDataCallback function, void* data, CommandDataDeleter deleter);
  // Takes a counted use of the model and the texture for the entry.
  void QueueActivateLink(const char* linkPointName, ModelTemplate* linkModel, int32_t linkMode,
                         AnimatedTexture* linkTexture, const Vec3& linkOffset,
                         const Mat3& linkOrientation, float linkScale);
  void QueueDeactivateAllLinks();
  // In combat mode 0 becomes 7 and 1 becomes 8.
  void QueueState(int32_t newState);
  void QueueScriptFunction(int32_t actionKind, const char* actionText);
  void QueueJustifyPosition();
  void QueuePlace(const char* areaName, int32_t pointIndex);
  void QueueEnableIdle(int32_t on);
  void QueueSetIdleAnimation(const char* name);
  void QueueSetCustomWalk(const char* name, float walkSpeedValue);
  void QueueScrollAndZoom(float zoomTarget, float speed, int32_t x, int32_t y);
  void QueueZoom(float zoomTarget, float speed);
  void QueueWaitForZoom();
  void QueueStartFade();
  void QueueStartSpecialEffect(int32_t kind, const char* firstName, const char* secondName);
  void QueueEndSpecialEffect();
  void QueueSetPosition(float px, float py, float pz, float heading);
  void QueueScriptlet(const char* scriptletName);
  void QueueShowWalkRange();
  void QueueShortPause();
  void QueueLongPause();
  void QueueWaitForCounters();

  // --- Motion (actor_motion.cpp) ---
  // Command 17's per-tick step: true on arrival.
  bool StraightStep(ActorCommand& command);
  // One turn step towards destAngle: true when the heading snapped onto it.
  bool TurnStep();
  // angleStep = rotSpeed signed for the shortest turn to destAngle.
  void AimTurn();

  // --- Special effects (actor_effects.cpp) ---
  void StartSpecialEffect(int32_t kind, const char* firstName, const char* secondName);
  void EndSpecialEffect();
  void SpecialEffectStep();
  void SpecialEffectAfterStep();

  // --- Walking (walking.cpp): walk requests on the actor's walk map, the walk-map step of
  // command 0, animation-path traversal and placements. Points are background pixels. ---
  // Finds a path (5 cells of target correction) and queues its walk; false, the queue left as
  // it was, without a path or, unless keepQueue, while a command other than a walk runs. A
  // final heading of 0 or more is turned to at the end. Without keepQueue the queue is cleared
  // first; with it the walk starts at once only when no command runs.
  bool WalkTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t keepQueue,
              float finalHeading);
  // From the actor's own walk-map point.
  bool WalkToMapPosition(int32_t toX, int32_t toY, float finalHeading = -1.0f,
                         int32_t keepQueue = 0);
  // To the projection of a world point.
  bool WalkToPoint(const Vec3& point, int32_t keepQueue, float finalHeading);
  // To the corner of the path's start cell; false without a path.
  bool WalkToObject(const AniPath* path);
  // The commands of the path the walk map's last search found, from the actor's cell on. The
  // path scripts' "BeforeNode" and "NodeResponse" run while they are built.
  void BuildWalkCommands(const Pathfinder& map, int32_t keepQueue);
  // Command 0's per-tick step: true on arrival or abandonment.
  bool WalkStep(ActorCommand& command);
  void EnterAniPath(const ActorCommand& command);
  void LeaveAniPath(const ActorCommand& command);
  bool AniPathBusy(const char* pathName);
  // The heading the current animation path prescribes for point apPnt; false without a path.
  bool CurrentPathHeading(float* heading);
  // Each clears the queue. An unknown area or a point index outside it changes nothing more.
  void PlaceAtPoint(const char* areaName, int32_t pointIndex, int32_t walkMap);
  // On the floor under the point, at its cell's height; a walk map of 0 or more becomes actMap.
  void PlaceOnWalkMap(int32_t px, int32_t py, int32_t walkMap, float heading);
  void SetPosition(float px, float py, float pz, float heading, int32_t walkMap);
  // The combat cell's world point (fractional cells allowed), the heading in degrees.
  void PlaceOnCell(float column, float row, float degrees);
  void SetWalkMap(int32_t walkMap) { walk.actMap = walkMap; }
  void ToggleWalkMap() { walk.actMap = walk.actMap == 0 ? 1 : 0; }
  // The background pixel under the actor's position.
  void WalkMapPoint(int32_t* px, int32_t* py) const;

  // --- Links, carried items, save lines and shadows (actor_links.cpp, actor_shadow.cpp) ---
  // With a model: appends a link (at most 8) on the link point, taking uses of the model and
  // the texture; mode 3 gives it a player of its own. Without one: removes the latest link on
  // that point. Nothing without a model of the actor's own; an unknown point is logged.
  void ActivateLink(const char* linkPointName, ModelTemplate* linkModel, int32_t linkMode,
                    AnimatedTexture* linkTexture, const Vec3& linkOffset,
                    const Mat3& linkOrientation, float linkScale);
  // The model of that name from the model list; a null or empty name removes.
  void ActivateModelLink(const char* linkPointName, const char* modelName, int32_t linkMode,
                         AnimatedTexture* linkTexture, const Vec3& linkOffset,
                         const Mat3& linkOrientation, float linkScale);
  // The named actor is drawn on the link point (its hidden count raised); refused for an
  // unknown actor or point, the actor itself, or an actor that already carries this one.
  bool AddLinkedActor(const char* actorName, const char* linkPointName);
  void RemoveLinkedActor(const char* linkPointName);
  void PutItemOnBack();
  void PutItemInFront();
  void UpdateCarriedWeapon();
  // 1 the right hand, 2 the left, 3 both.
  void DropCarriedItems(int32_t which);
  void DrawLinks();
  // "linkData" with the 608-byte link block, then "link" and "actLink" lines.
  void WriteExtraData(DStream& text, DStream& blob) override;
  // The lines, then the counts held to 0..8 over the entries that came back whole.
  void ReadExtraData(DStream& text, DStream& blob) override;
  int32_t ParseExtraKey(const char* key, const char* value, DStream& blob) override;
  ObjectShadow* MakeShadow() override;
  void ApplyShadow(ObjectShadow* shadow) override;

  // --- Fields: the actor's state by concern (actor_records.h), its body and its bindings ---
  ActorAnimationState anim;
  ActorWalkState walk;
  ActorCombatFlags combat;
  ActorLinks linking;
  ActorCarriedItems carried;
  ActorEffectState effect;
  ActorModelChange morph;
  ActorDisplay display;
  ActorQueue queue;
  ExtraBody extraBodies[kExtraBodyCount];
  int32_t extraBodyNo = 0;
  int32_t updateFunction = -1;
  // Bound script variables: script and engine share them.
  float* x = nullptr;
  float* y = nullptr;
  float* z = nullptr;
  float* rotSpeed = nullptr;
  float* angle = nullptr;
  int32_t* sex = nullptr;
  Sprite* sprite = nullptr;  // counted use
  AnimationPlayer player;
  ModelTemplate* model = nullptr;  // counted use

  // The actor's position from the bound variables.
  Vec3 Position() const { return {*x, *y, *z}; }

 private:
  class HandlerScope;
  static constexpr int32_t kRetiredCommandCount = 8;

  // An entry with its texts in the pool, or null (the ring as it was) when the ring or the pool
  // is full.
  ActorCommand* QueueNamedCommand(int32_t code, const char* name,
                                  int32_t nameSize = kCommandNameSize, const char* second = nullptr,
                                  const LinkTransform* transform = nullptr);
  // A command that is no longer current gives its texts back, once none of its handlers runs.
  void RetireCommand(ActorCommand& command);
  void ReleaseRetiredTexts();
  void BindModel(const char* meshFile);
  void FinishStateTables();
  void StepModelChange();
  void MakeModelChange();
  void UndoModelChange();
  void DrawModel(int32_t flat = 0);
  void DrawFaded(float alpha, bool additive);
  void FadeStep();
  void AdvanceBodies();
  void DeathFade();
  bool HiddenByWalkMode();
  void MeasureModel(ModelTemplate& measured, int32_t frame, int32_t rect[4], float* depth);

  // Start actions and completion tests of this actor running now, and the entries that stopped
  // being current meanwhile.
  int32_t handlerDepth = 0;
  int32_t retiredCount = 0;
  int16_t retiredCommands[kRetiredCommandCount] = {};
};
// Every location holds dozens of actors: the ring of small entries and their pool keep each
// one under 40 KB.
static_assert(sizeof(Actor) < 40960, "an actor is under 40 KB");

// The world object of that name when it is an actor, else null.
Actor* FindActor(const char* name);
// The model renderer's mesh-draw hooks while an overlay is forced (frozen, shocked): each
// flushes the collected triangles in two passes with the overlay texture.
void DrawMeshWithNumberedOverlay();
void DrawMeshWithCurrentOverlay();

// The tunables of the actor source, in registration order.
extern int32_t disable_actor_logic;
extern int32_t actor_fade_delay;
extern int32_t fighter_fade_speed;
extern int32_t fighter_delay;
extern float morf_scale_z;
extern float morf_scale;
extern float morf_a;
extern float morf_add;
extern int32_t morf_life;
extern float morf_gr;
extern float morf_dr;
extern float t_xxx;
extern float t_yyy;
extern float t_zzz;
extern int32_t attack_shocker_effect_speed;
extern float attack_shocker_effect_map_scale;
extern float actor_shadow_size;
extern float actor_shadow_aspect;
extern int32_t morf_delay;
extern int32_t morf_life2;
extern int32_t morf_sint;
extern float attack_garcia_chaingun_light_level;
extern float attack_garcia_chaingun_light_x_disp;
extern float attack_garcia_chaingun_light_y_disp;
extern float attack_garcia_chaingun_light_range;
extern float attack_shocker_light_level;
extern float attack_shocker_light_range;
