// A script instance: the compiled script of one object with the current values of its variables.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/block_pool.h"
#include "main/script/script_loader.h"
#include "main/script/syntax_tree.h"

constexpr int32_t kNodeBlockSize = 2800;

class Scripter {
 public:
  // Parses CurrentScriptSource(); a script that fails to parse has no declarations.
  Scripter(int32_t nameId, const char* fileName);
  virtual ~Scripter();
  Scripter(const Scripter&) = delete;
  Scripter& operator=(const Scripter&) = delete;

  // The function's value, or none with "Cannot find function '%s' in '%s'.\n". args may be null:
  // the parameters then keep the values of the previous call. site is the origin of the calling
  // node (0 for the engine), where a call past kMaxScriptCallDepth is reported.
  ScriptValue CallFunction(int32_t functionId, const ScriptValue* args, uint32_t site = 0);
  ScriptValue Invoke(DFunction* function, const ScriptValue* args, uint32_t site = 0);
  // The running function's frame first, then the declarations, then an object of that name.
  ScriptValue GetVariable(int32_t id) const;
  // The same for a name the binder looked up in the running function's frame and the
  // declarations: bound is what it found there, or null.
  ScriptValue GetBoundVariable(const Declaration* bound, int32_t id) const;
  // Converts to the declared type; "Cannot find variable '%s'.\n" when there is none.
  void SetVariable(int32_t id, const ScriptValue& value);
  // Pointers into script-level variables, valid as long as the instance; null when absent.
  int32_t* FindIntVariable(int32_t id);
  float* FindFloatVariable(int32_t id);
  int HasFunction(int32_t id) const { return FindFunction(id) != nullptr ? 1 : 0; }
  DFunction* FindFunction(int32_t id) const;
  // Every declaration in source order, functions included.
  using VariableCallback = void (*)(int32_t declaredType, int32_t nameId, void* user);
  void ForEachVariable(VariableCallback callback, void* user) const;

  // Stores a value into one of this instance's declarations by its declared type.
  void StoreValue(Declaration& target, const ScriptValue& value);
  // Frees the texts that assignments replaced; safe only when no script call is running.
  void FreeRetiredTexts();

  BlockPool nodePool;
  char fileName[kScriptFileNameLength] = {};
  Declaration* declarations = nullptr;
  Declaration* frame = nullptr;
  int32_t nameId;

 private:
  void StoreArgument(Declaration& parameter, const ScriptValue& value);
  void StoreText(Declaration& target, const char* text);
  char* AllocateText(int32_t bytes);
  void ReleaseText(char* text, int32_t capacity);
  void FreeOwnedTexts(Declaration* list);

  std::vector<std::pair<char*, int32_t>> retiredTexts_;
};

// The instance on whose behalf the interpreter evaluates.
extern Scripter* CurrentScripter;
// The pool of the instance being parsed; null outside construction.
extern BlockPool* CurrentNodePool;

// Deletes the instance now, or when the outermost script call ends if one is running: the calls
// and the values they hold (texts of its nodes) may still refer to it.
void DeleteScripterWhenIdle(Scripter* scripter);

// Restores CurrentScripter when a nested call (engine, native, object creation) ends.
class CurrentScripterGuard {
 public:
  CurrentScripterGuard() : saved_(CurrentScripter) {}
  ~CurrentScripterGuard() { CurrentScripter = saved_; }
  CurrentScripterGuard(const CurrentScripterGuard&) = delete;
  CurrentScripterGuard& operator=(const CurrentScripterGuard&) = delete;

 private:
  Scripter* saved_;
};

// The text of a name ID for messages: "" when it has none.
const char* NameText(int32_t id);
