// The actor's life: construction and its bindings, Init, the per-tick logic, death, the
// clean-up of dangling links, bones and extra bodies, and the tunables of the actor source.
#include "main/gameobj/actor/actor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/required_variable.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/weapon_services.h"

// The tunables' variables are constant-initialised to zero, so they exist before the static
// objects below take their addresses. Zero matters for some of them: with fighter_fade_speed at 0,
// a dying actor keeps its intensity and DeathFade does not mark it for removal.
constinit int32_t disable_actor_logic = 0;
constinit int32_t actor_fade_delay = 0;
constinit int32_t fighter_fade_speed = 0;
constinit int32_t fighter_delay = 0;
constinit float morf_scale_z = 0.0f;
constinit float morf_scale = 0.0f;
constinit float morf_a = 0.0f;
constinit float morf_add = 0.0f;
constinit int32_t morf_life = 0;
constinit float morf_gr = 0.0f;
constinit float morf_dr = 0.0f;
constinit float t_xxx = 0.0f;
constinit float t_yyy = 0.0f;
constinit float t_zzz = 0.0f;
constinit int32_t attack_shocker_effect_speed = 0;
constinit float attack_shocker_effect_map_scale = 0.0f;
constinit float actor_shadow_size = 0.0f;
constinit float actor_shadow_aspect = 0.0f;
constinit int32_t morf_delay = 0;
constinit int32_t morf_life2 = 0;
constinit int32_t morf_sint = 0;
constinit float attack_garcia_chaingun_light_level = 0.0f;
constinit float attack_garcia_chaingun_light_x_disp = 0.0f;
constinit float attack_garcia_chaingun_light_y_disp = 0.0f;
constinit float attack_garcia_chaingun_light_range = 0.0f;
constinit float attack_shocker_light_level = 0.0f;
constinit float attack_shocker_light_range = 0.0f;

namespace {

// Registration order is the actor source's (the console and the tunables file list them so).
IntAdjustable disableActorLogicTunable("disable_actor_logic", &disable_actor_logic);
IntAdjustable actorFadeDelayTunable("actor_fade_delay", &actor_fade_delay);
IntAdjustable fighterFadeSpeedTunable("fighter_fade_speed", &fighter_fade_speed);
IntAdjustable fighterDelayTunable("fighter_delay", &fighter_delay);
FloatAdjustable morfScaleZTunable("morf_scale_z", &morf_scale_z);
FloatAdjustable morfScaleTunable("morf_scale", &morf_scale);
FloatAdjustable morfATunable("morf_a", &morf_a);
FloatAdjustable morfAddTunable("morf_add", &morf_add);
IntAdjustable morfLifeTunable("morf_life", &morf_life);
FloatAdjustable morfGrTunable("morf_gr", &morf_gr);
FloatAdjustable morfDrTunable("morf_dr", &morf_dr);
FloatAdjustable tXxxTunable("t_xxx", &t_xxx);
FloatAdjustable tYyyTunable("t_yyy", &t_yyy);
FloatAdjustable tZzzTunable("t_zzz", &t_zzz);
IntAdjustable shockerSpeedTunable("attack_shocker_effect_speed", &attack_shocker_effect_speed);
FloatAdjustable shockerMapScaleTunable("attack_shocker_effect_map_scale",
                                       &attack_shocker_effect_map_scale);
FloatAdjustable shadowSizeTunable("actor_shadow_size", &actor_shadow_size);
FloatAdjustable shadowAspectTunable("actor_shadow_aspect", &actor_shadow_aspect);
IntAdjustable morfDelayTunable("morf_delay", &morf_delay);
IntAdjustable morfLife2Tunable("morf_life2", &morf_life2);
IntAdjustable morfSintTunable("morf_sint", &morf_sint);
FloatAdjustable chaingunLevelTunable("attack_garcia_chaingun_light_level",
                                     &attack_garcia_chaingun_light_level);
FloatAdjustable chaingunXTunable("attack_garcia_chaingun_light_x_disp",
                                 &attack_garcia_chaingun_light_x_disp);
FloatAdjustable chaingunYTunable("attack_garcia_chaingun_light_y_disp",
                                 &attack_garcia_chaingun_light_y_disp);
FloatAdjustable chaingunRangeTunable("attack_garcia_chaingun_light_range",
                                     &attack_garcia_chaingun_light_range);
FloatAdjustable shockerLevelTunable("attack_shocker_light_level", &attack_shocker_light_level);
FloatAdjustable shockerRangeTunable("attack_shocker_light_range", &attack_shocker_light_range);

// The sprites of actors, loaded from their files by name and shared. Never finalised: the exit
// routine empties it with the other sprite lists.
union ActorSpriteStorage {
  // Makes the list the union's active member at compile time, which the constinit variable below
  // needs.
  constexpr ActorSpriteStorage() : list() {}
  // The empty body leaves the list undestroyed. With an ordinary static list, its destructor would
  // run at exit in an order that other static objects could not rely on.
  ~ActorSpriteStorage() {}
  SpriteFileList list;
};
constinit ActorSpriteStorage actorSprites;
// An object of this type holds nothing; its constructor exists to register the list during static
// initialisation.
struct RegisterActorSprites {
  RegisterActorSprites() { RegisterResourceList(ResourceListOrder::kSprites, actorSprites.list); }
};
const RegisterActorSprites registerActorSprites;
const StateReset actorSpritesReset(ResetLayer::kResources, [] { actorSprites.list.FreeAll(); });

constexpr float kDefaultRotSpeed = 0.1f;
constexpr float kActorSize = 10.0f;
constexpr int32_t kWalkingDelay = 3;
constexpr int32_t kFightingDelay = 5;
constexpr int32_t kSpriteKind = 0;

// A marked object is forgotten; so is one already destroyed.
template <class T>
void ForgetIfKilled(T*& link) {
  // The liveness test must come first: to_kill may only be read from an object that still exists.
  // The link is taken by reference, so the caller's own pointer is cleared.
  if (link != nullptr && (!IsLiveObject(link) || link->to_kill != 0)) link = nullptr;
}

}  // namespace

// Binds the actor to its script. The position, angle and rotation speed are pointers obtained by
// variable name, and Init later writes through them, so the script has to declare these variables.
Actor::Actor(Scripter* script) : GameObject(script) {
  int32_t update = FindNameId("update");
  // The id is stored only when the script really declares the function; UpdateLogic skips the call
  // while updateFunction is -1.
  if (script != nullptr && update >= 0 && script->HasFunction(update)) updateFunction = update;
  x = RequireFloatVariable(script, "x");
  y = RequireFloatVariable(script, "y");
  z = RequireFloatVariable(script, "z");
  angle = RequireFloatVariable(script, "angle");
  rotSpeed = RequireFloatVariable(script, "rotSpeed");
  sex = RequireIntVariable(script, "sex");
  CopyBoundedName(anim.nazwaOstAnim, "idle");
  effect.linkNo = 0;
}

// Gives back what the actor holds. Models, sprites and animated textures go back through their
// release functions, while the link players belong to the actor alone and are deleted.
Actor::~Actor() {
  for (ActorCommand& command : queue.commands) ReleaseCommandResources(command, queue.pool);
  queue.currentCommand = nullptr;
  if (sprite != nullptr) actorSprites.list.Release(sprite);
  ReleaseModel(model);
  ReleaseModel(morph.savedModel);
  for (ExtraBody& body : extraBodies) ReleaseModel(body.model);
  for (ActorLink& link : linking.links) {
    delete link.player;
    link.player = nullptr;
    ReleaseModel(link.model);
    ReleaseAnimatedTexture(link.texture);
  }
  // The ball is an object in its own right, so it is marked for removal and not deleted here. It
  // may already be gone, hence the liveness test before the write.
  if (IsLiveObject(effect.kula)) effect.kula->to_kill = 1;
  effect.kula = nullptr;
}

// The order matters: defaults first, then the script's "init", which may override them, then the
// steps that build on what the script set, and "postinit" once the model and sprite are bound.
void Actor::Init() {
  GameObject::Init();
  *x = *y = *z = *angle = 0.0f;
  if (*rotSpeed == 0.0f) *rotSpeed = kDefaultRotSpeed;
  display.size = kActorSize;
  queue.currentCommand = nullptr;
  std::fill(std::begin(anim.walkSpeed), std::end(anim.walkSpeed), 1.0f);
  CallDeclaredFunction(*this, "init");
  // Runs after "init" because it copies the tables of states 0 and 1; whatever the script put
  // there is then carried into states 6, 7 and 8.
  FinishStateTables();
  std::string spriteFile = ScriptStringVariable(scripter, "spriteFile");
  // A sprite is optional: without a file name none is acquired, and the destructor checks for
  // that.
  if (!spriteFile.empty()) {
    std::string path = ResourcePathCopy(kSpriteKind, spriteFile.c_str());
    sprite = actorSprites.list.Acquire(path.c_str());
  }
  BindModel(ScriptStringVariable(scripter, "meshFile").c_str());
  // AddExtraBody clears the player's template, so bodies that the script added during "init"
  // receive their model's animation here.
  for (ExtraBody& body : extraBodies)
    body.player.SetTemplate(body.model != nullptr ? body.model->animation : nullptr);
  CallDeclaredFunction(*this, "postinit");
}

// With a null or empty name the current model is kept and only the player's template is set again
// from it.
void Actor::BindModel(const char* meshFile) {
  if (meshFile != nullptr && meshFile[0] != '\0') model = AcquireModel(meshFile);
  player.SetTemplate(model != nullptr ? model->animation : nullptr);
}

// Combat and stunned states start from the adventure ones; state 6 keeps one idle.
void Actor::FinishStateTables() {
  // The first argument is the state filled, the second the state copied: 6 and 7 start from 0, and
  // 8 starts from 1.
  CopyStateTable(6, 0);
  CopyStateTable(7, 0);
  CopyStateTable(8, 1);
  StateAnimationTable& stunned = anim.stateAnimations[6];
  // Keeps only the heaviest idle. Weights 2, 5, 5 choose index 1, because a later equal weight
  // does not replace it; that entry moves to index 0, the count becomes 1 and the weight sum 5. If
  // no weight is positive, the first entry stays.
  if (stunned.idleCount > 0) {
    int32_t best = 0;
    for (int32_t i = 0; i < stunned.idleCount; ++i)
      if (stunned.idles[i].weight > 0 && stunned.idles[i].weight > stunned.idles[best].weight)
        best = i;
    if (stunned.idles[best].weight <= 0) best = 0;
    stunned.idles[0] = stunned.idles[best];
    stunned.idleCount = 1;
    stunned.weightSum = stunned.idles[0].weight;
  }
  // Only the counts are cleared, the copied entries remain. A count still at zero after the script
  // call then shows that the script added nothing for that state.
  anim.stateAnimations[7].idleCount = 0;
  anim.stateAnimations[8].idleCount = 0;
  CallDeclaredFunction(*this, "additionalIdleAnims");
  // State 7 has to be settled before state 8 borrows its count. If state 0 has three idles and the
  // script adds none, 7 gets 3 and then 8 gets 3.
  if (anim.stateAnimations[7].idleCount == 0)
    anim.stateAnimations[7].idleCount = anim.stateAnimations[0].idleCount;
  if (anim.stateAnimations[8].idleCount == 0)
    anim.stateAnimations[8].idleCount = anim.stateAnimations[7].idleCount;
}

// The script function "post_init" is a different one from "postinit", which Init calls at its end.
void Actor::PostInit() { CallDeclaredFunction(*this, "post_init"); }

// The switch stops the whole step, so queued commands, animations and death fades stand still as
// well.
void Actor::Update() {
  if (disable_actor_logic != 0) return;
  UpdateLogic();
}

void Actor::UpdateLogic() {
  // Scripts, callbacks and adventure actions run below may destroy this actor (a level
  // change): its memory stays until the tick's step is over.
  DeferDestruction keepSelf;
  // The id is a one-time request: it is cleared after the spawn so that the next tick does not
  // create another ball.
  if (effect.wid_kula != 0) {
    effect.kula =
        Weapons().SpawnKula({1.0f, 0.0f, 0.0f}, {}, {}, ZeroVec3, this, nullptr, effect.wid_kula);
    effect.wid_kula = 0;
  }
  StepModelChange();
  // Runs on odd ticks only and moves i_frozen one level towards frozen, so a gap of 2 closes over
  // two odd ticks. Both values are first capped at kFrozenLevels. The second test cannot undo the
  // first, which raises i_frozen no further than frozen.
  if ((GameClock.LogicTickCount & 1) != 0) {
    combat.frozen = std::min(combat.frozen, kFrozenLevels);
    combat.i_frozen = std::min(combat.i_frozen, kFrozenLevels);
    if (combat.i_frozen < combat.frozen) ++combat.i_frozen;
    if (combat.i_frozen > combat.frozen) --combat.i_frozen;
  }
  // The script's update comes before StepQueue, so that commands it queues are already there when
  // the queue is stepped.
  if (updateFunction != -1) CallDeclaredFunction(*this, updateFunction);
  SpecialEffectStep();
  StepQueue();
  AdvanceBodies();
  // The pause holds back only the main player; AdvanceBodies above has already moved the extra
  // bodies and links.
  if (GameClock.AnimationsPaused == 0) {
    // Read before the player advances, because the update itself can change the state and
    // OnAnimationEnd needs the earlier one.
    bool running = player.state != kAnimationIdle;
    if (player.Update(Position()) != 0) OnAnimationEnd(running);
  }
  // The timer is held at 3 while walking and at 5 plus fighter_delay while fighting. Otherwise it
  // drops by one each tick: after walking it goes 2, 1, 0, -1 and on. The subtraction is done
  // unsigned so that it wraps at the lowest value, where signed overflow would be undefined.
  if (combat.walking != 0)
    combat.walkTm = kWalkingDelay;
  else if (combat.fighting > 0)
    combat.walkTm = fighter_delay + kFightingDelay;
  else
    combat.walkTm = int32_t(uint32_t(combat.walkTm) - 1u);
  DeathFade();
  SpecialEffectAfterStep();
}

void Actor::AdvanceBodies() {
  Vec3 at = Position();
  // A body with keepPose set is not advanced and so holds its present pose.
  for (ExtraBody& body : extraBodies)
    if (body.model != nullptr && body.keepPose == 0) body.player.Update(at);
  // The stored count is clamped so that a bad value cannot lead the loop outside the link array.
  for (int32_t i = 0; i < std::clamp(linking.linkCnt, 0, kActorLinkCount); ++i)
    if (linking.links[i].player != nullptr) linking.links[i].player->Update(at);
}

void Actor::DeathFade() {
  if (combat.dying == 0 || combat.fading == 0) return;
  if (nameID == 120) effect.specialEffect = 0;
  int32_t next = display.intensity - fighter_fade_speed;
  // With speed 10, an intensity of 25 goes to 15, then 5, and the third tick sets 0 and marks the
  // actor for removal. Landing exactly on 0 also ends the fade, but only with a positive speed, so
  // an actor already at 0 is not removed while the speed is 0.
  if (next < 0 || (fighter_fade_speed > 0 && next == 0)) {
    display.intensity = 0;
    to_kill = 1;
    return;
  }
  display.intensity = next;
}

// Returns at once: the death plays out over later ticks through the command queue, in the order
// queued here. DeathFade acts only when both dying and fading are set, so setting dying does not
// start the fade by itself.
void Actor::Die() {
  combat.dying = 1;
  // Keeps idle animations from taking over from the death animation.
  anim.disableIdleAnims = 1;
  QueueAnimationByKind("death", 0, 1, 0);
  QueueWaitForAnimation();
  QueueDelay(actor_fade_delay);
  QueueStartFade();
  // Comes after dying is set, so the refresh sees the hero as dying.
  if (IsHero() != 0) RefreshHeroList();
}

// Clears every link to an object that is marked or gone, so that later code does not follow a
// dangling pointer.
void Actor::ForgetKilledObjects() {
  ForgetIfKilled(effect.act2);
  ForgetIfKilled(carried.LHandItem);
  ForgetIfKilled(carried.RHandItem);
  ForgetIfKilled(carried.headItem);
  ForgetIfKilled(carried.torsoItem);
  // The ball too: neither the destructor nor a new animation may touch a deleted one.
  ForgetIfKilled(effect.kula);
  int32_t count = std::clamp(linking.actorLinkCnt, 0, kActorLinkCount);
  // A dropped entry is overwritten by the last one, so the order is not kept. From A, B, C with B
  // dead, C moves to index 1, index 2 is cleared and the count becomes 2. The index stays put
  // after a removal because the entry moved in has not been tested yet. Null entries are dropped
  // too.
  for (int32_t i = 0; i < count;) {
    Actor* linked = linking.linkedActors[i].actor;
    if (linked != nullptr && IsLiveObject(linked) && linked->to_kill == 0) {
      ++i;
      continue;
    }
    linking.linkedActors[i] = linking.linkedActors[count - 1];
    linking.linkedActors[--count] = LinkedActor();
  }
  linking.actorLinkCnt = count;
}

void Actor::Restore() {
  float px = 0.0f, py = 0.0f;
  ProjectToScreen(Position(), &px, &py);
  // Without a current level, or when the object there is not a Level, a cell size of 8 stands in.
  // The cast is allowed only after IsLevel has confirmed the type.
  int32_t cell = CurrentLevel != nullptr && CurrentLevel->IsLevel() != 0
                     ? static_cast<Level*>(CurrentLevel)->GridSize()
                     : 8;
  // Integer division turns screen pixels into grid cells: 100 with a cell of 8 gives 12. The float
  // is saturated first, since converting an out-of-range float directly is undefined.
  walk.xPaste = SaturateToInt(px) / cell;
  walk.yPaste = SaturateToInt(py) / cell;
}

// An unknown link name or an actor without a model gives the zero vector, so the result alone
// cannot tell failure from a point at the origin.
Vec3 Actor::GetBonePosition(const char* linkPointName) {
  Vec3 position, direction;
  GetBoneFrame(linkPointName, &position, &direction);
  return position;
}

void Actor::GetBoneFrame(const char* linkPointName, Vec3* position, Vec3* direction) {
  *position = ZeroVec3;
  *direction = {1.0f, 0.0f, 0.0f};
  // Both outputs already hold their defaults by now, so every early return leaves a usable
  // position and direction. Neither output pointer may be null.
  if (model == nullptr || linkPointName == nullptr) return;
  int32_t index = model->FindLink(linkPointName);
  if (index < 0) return;
  LinkPointWorldFrame(*this, index, position, direction);
}

// Looks up by index where GetBonePosition uses a name; an index outside the model's links gives
// the zero vector.
Vec3 Actor::GetActorPartWorldPos(int32_t linkIndex) {
  Vec3 position = ZeroVec3, direction = {1.0f, 0.0f, 0.0f};
  if (model != nullptr && linkIndex >= 0 && linkIndex < model->linkCount)
    LinkPointWorldFrame(*this, linkIndex, &position, &direction);
  return position;
}

// Only the main player and the extra bodies are stopped; players of linked models keep running.
void Actor::StopAnimationPlayers() {
  player.state = kAnimationIdle;
  for (ExtraBody& body : extraBodies)
    if (body.model != nullptr) body.player.state = kAnimationIdle;
}

// Replaces whatever the slot held; an index outside the array is ignored.
void Actor::AddExtraBody(int32_t index, const char* modelName, int32_t keepPose) {
  if (index < 0 || index >= kExtraBodyCount) return;
  ExtraBody& body = extraBodies[index];
  ReleaseModel(body.model);
  // Detaches the player from the released model's animation before a new model takes the slot.
  body.player.SetTemplate(nullptr);
  if (modelName != nullptr && modelName[0] != '\0') body.model = AcquireModel(modelName);
  body.keepPose = keepPose;
}

void Actor::ForgetCarriedItem(GameObject* item) {
  if (item == nullptr) return;
  // The right hand is tried first and one hand at most is cleared; items on the head or torso are
  // not looked at.
  GameObject** hand = carried.RHandItem == item   ? &carried.RHandItem
                      : carried.LHandItem == item ? &carried.LHandItem
                                                  : nullptr;
  if (hand == nullptr) return;
  // The owner is cleared through the hand pointer, so this must happen before that pointer is set
  // to null.
  SetItemOwner(**hand, "");
  *hand = nullptr;
  linking.linkCnt = 0;
  SetState(0);
}

void Actor::ResetForNewLevel() {
  // The queue is stopped first, so that commands from the old level do not go on in the new one.
  StopQueue();
  if (player.state == kAnimationIdle) {
    // The running sequence is not saved: without it the flags would keep idles away (and a
    // repeat count would replay whatever plays next), so they end as at the animation's end.
    anim.walkAnim = anim.asyncAnim = anim.constPhaseAnim = 0;
    anim.animRepCount = 0;
  }
  PlayIdle();
  // Set after PlayIdle, so that this value stands whatever blend position PlayIdle leaves.
  player.blendPosition = 1.0f;
}

// Takes any game object and ignores those that are not actors; the type test is what makes the
// downcast valid.
void ResetActorForNewLevel(GameObject& object) {
  if (object.IsActor() != 0) static_cast<Actor&>(object).ResetForNewLevel();
}

GameObject* CreateActor(Scripter* script) { return new Actor(script); }

// Null means either that no object has the name or that the one found is not an actor.
Actor* FindActor(const char* name) {
  GameObject* object = FindObjectByName(name);
  return object != nullptr && object->IsActor() != 0 ? static_cast<Actor*>(object) : nullptr;
}

void ActorsEndFrame() {}
