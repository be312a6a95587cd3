/*
 * Keeps use counts of shared models and animated textures, runs functions of other scripts on
 * behalf of an object, and works out where a model's link point lies in the world. Each acquire or
 * added use is paired with a release that also nulls the caller's pointer, so a second release
 * through the same pointer does nothing. Script lookups go from name to id first and fall back to
 * an empty value when any step finds nothing.
 */
#include "main/gameobj/actor/actor_resources.h"

#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

constexpr int32_t kModelKind = 4;

// An object that the list does not hold gives null and counts nothing, so a caller must keep the
// returned pointer, not the one it passed in.
template <class T, class List>
T* AddUse(List& list, T* object) {
  ResourceNode<T>* node = list.NodeOf(object);
  if (node == nullptr) return nullptr;
  ++node->useCount;
  return object;
}

Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

}  // namespace

std::string ResourcePathCopy(int32_t kind, const char* name) {
  return std::string(ResourcePath(kind, name));
}

ModelTemplate* AcquireModel(const char* name) {
  std::string path = ResourcePathCopy(kModelKind, name);
  return ModelManager().Acquire(path.c_str());
}

ModelTemplate* AddModelUse(ModelTemplate* model) { return AddUse(ModelManager(), model); }

AnimatedTexture* AddAnimatedTextureUse(AnimatedTexture* texture) {
  return AddUse(AnimatedTextureList(), texture);
}

void ReleaseModel(ModelTemplate*& model) {
  if (model != nullptr) ModelManager().Release(model);
  model = nullptr;
}

void ReleaseAnimatedTexture(AnimatedTexture*& texture) {
  if (texture != nullptr) AnimatedTextureList().Release(texture);
  texture = nullptr;
}

std::string ScriptStringVariable(Scripter* script, const char* name) {
  int32_t id = FindNameId(name);
  if (script == nullptr || id < 0) return {};
  ScriptValue value = script->GetVariable(id);
  if (value.type != SV_STRING || value.s == nullptr) return {};
  return value.s;
}

ScriptValue CallScriptFunctionFor(GameObject& object, Scripter* script, const char* function) {
  int32_t id = FindNameId(function);
  DFunction* declared = script != nullptr && id >= 0 ? script->FindFunction(id) : nullptr;
  if (declared == nullptr) return ScriptValue::None();
  DeferDestruction keepObjects;
  CurrentScripterGuard keepScripter;
  // Locals are destroyed in reverse order: the current object is restored first, then the current
  // scripter, and the deferred deletions come last, when no call scope still relies on the
  // objects.
  struct ObjectScope {
    GameObject* saved = CurrentScriptObject;
    ~ObjectScope() { CurrentScriptObject = saved; }
  } keepObject;
  CurrentScriptObject = &object;
  ++GameClock.ScriptCallsThisTick;
  return script->Invoke(declared, nullptr);
}

void LinkPointWorldFrame(Actor& actor, int32_t index, Vec3* position, Vec3* direction) {
  ModelTemplate* model = actor.model;
  const ModelLink* link = model != nullptr ? model->GetLink(index) : nullptr;
  // Both outputs stay untouched here, so callers must preset them.
  if (link == nullptr) return;
  Vec3 rest = link->offset;
  // The link offset is relative to its bone's pivot; a link without a valid bone keeps the bare
  // offset.
  if (model->BoneTable != nullptr && link->bone >= 0 && link->bone < model->boneCount) {
    const Vec3& pivot = model->BoneTable[link->bone];
    rest = {rest.x + pivot.x, rest.y + pivot.y, rest.z + pivot.z};
  }
  Vec3 posed = rest, axis = {1.0f, 0.0f, 0.0f};
  const AnimationPlayer& player = actor.player;
  const BonePose* poses = player.output != nullptr ? player.output : player.to;
  if (poses != nullptr && link->bone >= 0 && link->bone < player.bufferPoses) {
    // b[0..8] holds the images of the x, y and z axes, three floats each, and b[9..11] the
    // translation, so b[0..2] is already the bone's turned x axis.
    const float* b = poses[link->bone].b;
    posed = {b[0] * rest.x + b[3] * rest.y + b[6] * rest.z + b[9],
             b[1] * rest.x + b[4] * rest.y + b[7] * rest.z + b[10],
             b[2] * rest.x + b[5] * rest.y + b[8] * rest.z + b[11]};
    axis = {b[0], b[1], b[2]};
  }
  Mat3 local;
  Vec3 localTranslation;
  model->GetLocalTransform(&local, &localTranslation);
  Vec3 inModel = Apply(local, posed);
  inModel = {inModel.x + localTranslation.x, inModel.y + localTranslation.y,
             inModel.z + localTranslation.z};
  Mat3 turn = MakeModelRotation(*actor.angle + actor.display.angleAdd, ActorScale);
  Vec3 world = Apply(turn, inModel);
  *position = {*actor.x + actor.display.xAdd + world.x, *actor.y + actor.display.yAdd + world.y,
               *actor.z + actor.display.zAdd + world.z};
  // A direction takes the rotations but no translation; dividing by its length removes the scale
  // that the matrices carry.
  Vec3 d = Apply(turn, Apply(local, axis));
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  *direction =
      length > 0.0f ? Vec3{d.x / length, d.y / length, d.z / length} : Vec3{1.0f, 0.0f, 0.0f};
}
