// The model change: a dissolve object shows the old model going while the actor dims, then the
// actor takes the model, animations and idles of another object script.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/morf.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"

namespace {

// What a failed change puts back: the tables and the state the script's "init" replaced.
struct StateTablesBackup {
  StateAnimationTable tables[kActorStateCount];
  int32_t state;
};

// The base name of an object file, for the temporary script's instance name.
std::string TemporaryScriptName(const char* file) {
  std::string name = file;
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  name.erase(std::min(name.find('.'), name.size()));
  return name + "_morf";
}

}  // namespace

void Actor::StartMorf(const char* newObjectFile, const char* dissolveModel, const char* idleName) {
  CopyBoundedName(morph.nowyModel, newObjectFile);
  CopyBoundedName(morph.nazwaAnimIdl, idleName);
  morph.i_zmiana = morf_life2;
  morph.zmiana = 0;
  Vec3 at = {*x + display.xAdd, *y + display.yAdd, *z + display.zAdd};
  auto* morf = new Morf(at, *angle + display.angleAdd, dissolveModel, morf_delay, idleName);
  morf->sint = morf_sint;
  morf->Update();
  AddObject(morf);
}

void Actor::StepModelChange() {
  if (morph.i_zmiana > 0) {
    display.intensity = std::max(0, int32_t(float(display.intensity) - morf_add));
    if (--morph.i_zmiana > 0) return;
    morph.zmiana = 1;
    display.intensity = 255;
  }
  if (morph.nowyModel[0] != '\0' && morph.savedModel == nullptr) MakeModelChange();
}

void Actor::MakeModelChange() {
  morph.savedModel = model;
  model = nullptr;
  Scripter* temporary = nullptr;
  {
    CurrentScripterGuard keepScripter;
    temporary = LoadObjectScript(TemporaryScriptName(morph.nowyModel).c_str(), morph.nowyModel);
  }
  if (temporary == nullptr || temporary->fileName[0] == '\0') {
    if (temporary != nullptr) DeleteScripterInstance(temporary);
    UndoModelChange();
    return;
  }
  auto backup = std::make_unique<StateTablesBackup>();
  std::copy(std::begin(anim.stateAnimations), std::end(anim.stateAnimations), backup->tables);
  backup->state = anim.state;
  player.SetTemplate(nullptr);
  for (StateAnimationTable& table : anim.stateAnimations) table = StateAnimationTable{};
  anim.state = 0;
  CallScriptFunctionFor(*this, temporary, "init");
  std::string meshFile = ScriptStringVariable(temporary, "meshFile");
  // Only this instance goes: the actor's own script and its bound variables stay.
  DeleteScripterInstance(temporary);
  if (meshFile.empty()) {
    std::copy(std::begin(backup->tables), std::end(backup->tables), anim.stateAnimations);
    anim.state = backup->state;
    UndoModelChange();
    return;
  }
  BindModel(meshFile.c_str());
  PlayIdle();
  char idle[kStateNameSize];
  CopyBoundedName(idle, morph.nazwaAnimIdl);
  PlayAnimation(idle, 0, 1, 0);
}

void Actor::UndoModelChange() {
  morph.zmiana = 0;
  morph.nowyModel[0] = '\0';
  ReleaseModel(model);
  model = morph.savedModel;
  morph.savedModel = nullptr;
  player.SetTemplate(model != nullptr ? model->animation : nullptr);
}
