/*
 * Gives an object its identity, its attached sounds and lights, and its saved form. Construction
 * takes an id and enters the address in the live set that IsLiveObject asks; destruction takes it
 * out and gives back the script instance, lights and sounds. Saving writes attributes, script
 * variables and extra data in that order, and LoadBody reads them back in the same order. Used
 * sound and light records stay packed at the front of their arrays, with soundCount and lightCount
 * as the next free index.
 */
#include "main/gameobj/gameobj/game_object.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "core/ut/save_record.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/dynamic_lights.h"
#include "main/gameobj/gameobj/object_save.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/open_script.h"
#include "main/script/name_table.h"
#include "main/script/scripter_registry.h"
#include "main/sound/objects/sound.h"
#include "renderapi/scene_lights.h"

constinit int32_t NextObjectId = 0;

namespace {

// Lines of the extra-data block keep at most 255 characters.
constexpr int32_t kExtraLineBuffer = 256;
// Lines of a ".var" file keep at most 127 characters.
constexpr int32_t kVariableLineBuffer = 128;

// Every constructed object until its destruction, so that a link to a destroyed object is
// told from a live one. Never freed: objects may outlive any exit order.
std::unordered_set<const GameObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<const GameObject*>;
  return *live;
}

void StripLineFeed(char* line) {
  size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
}

}  // namespace

// Only the address is looked up and the pointer is never followed, so a link to a destroyed object
// may be asked about.
bool IsLiveObject(const GameObject* object) {
  return object != nullptr && LiveObjects().count(object) != 0;
}

GameObject::GameObject(Scripter* script) : id(NextObjectId), scripter(script) {
  // The sum is made unsigned because a signed overflow is undefined: after 2147483647 the next id
  // is -2147483648.
  NextObjectId = int32_t(uint32_t(NextObjectId) + 1u);
  for (SoundChannel& sound : sounds) sound.Reset();
  LiveObjects().insert(this);
}

// The object's own instance goes, not the first one registered under its name: two objects
// may share a name (lamp.a.itm and lamp.b.itm), and a call still running on it keeps it until
// the call ends.
GameObject::~GameObject() {
  ForgetDestroyedObject(this);
  LiveObjects().erase(this);
  DropFromHeroList(this);
  if (scripter != nullptr) {
    DeleteScripterInstance(scripter);
    scripter = nullptr;
  }
  for (int32_t i = 0; i < lightCount; ++i) DynamicLightPool::Release(lights[i]);
  lightCount = 0;
  // All sixteen records are released, not just the first soundCount, so UpdateSounds must not
  // leave a copy of a moved record behind.
  for (int32_t i = kObjectSounds - 1; i >= 0; --i) Sound().Release(sounds[i]);
}

const char* GameObject::GetClassName() { return "GameObject"; }

void GameObject::WriteAttributes(DStream& text, DStream& blob) {
  WriteGameObjectAttributes(text, blob, *this);
}

VariableManager* GameObject::GetVariableManager() { return &GameObjectVariables(); }

void GameObject::GetPosition(Vec3& out) { out = ZeroVec3; }

const char* GameObject::GetName() {
  return scripter != nullptr ? NameText(scripter->nameId) : "unnamed";
}

void GameObject::Init() { initialised = 1; }

void GameObject::ResetScreenRect() { boundingRect = {-1, -1, -1, -1}; }

void GameObject::SaveScriptVariables() {
  if (trybBD != 1) RaiseAssert("trybBD == 1", "main/gameobj/gameobj", 486);
  WriteScriptVariableFile(*this);
}

void GameObject::LoadScriptVariables() {
  if (scripter == nullptr) return;
  char entry[kVariableLineBuffer + 32];
  snprintf(entry, sizeof entry, "variables\\%s.var", NameText(scripter->nameId));
  DStream stream;
  OpenDataStream(stream, entry);
  if (stream.kodw != kStreamOk) return;
  char line[kVariableLineBuffer];
  while (stream.ReadLine(line, kVariableLineBuffer) != nullptr) {
    char* equals = strchr(line, '=');
    if (equals == nullptr) continue;
    *equals = '\0';
    const char* value = equals + 1;
    StripLineFeed(equals + 1);
    // A line "hp=25" is now cut into "hp" and "25". A name that the name table or the script does
    // not know is skipped, and an int variable is tried before a float.
    int32_t nameId = FindNameId(line);
    if (nameId < 0) continue;
    if (int32_t* integer = scripter->FindIntVariable(nameId))
      *integer = int32_t(uint32_t(save_record::ParseSigned(value)));
    else if (float* real = scripter->FindFloatVariable(nameId))
      *real = save_record::NarrowToFloat(save_record::ParseDecimal(value));
  }
}

void GameObject::SaveHeader(DStream& text, DStream& blob) {
  kClassLine.Write(text, GetClassName());
  if (scripter != nullptr && scripter->fileName[0] != '\0') {
    kScriptLine.Write(text, scripter->fileName);
    kScriptNameLine.Write(text, NameText(scripter->nameId));
  }
  kIdLine.Write(text, id);
}

void GameObject::SaveBody(DStream& text, DStream& blob) {
  kIdLine.Write(text, id);
  GameLogPrintf("Variables");
  WriteAttributes(text, blob);
  text.WriteText("\n");
  GameLogPrintf("Variables ok");
  GameLogPrintf("Script variables");
  WriteScriptVariables(*this, text);
  GameLogPrintf("Script variables ok");
  GameLogPrintf("Extra data");
  WriteExtraData(text, blob);
  // This empty line ends the extra data for ReadExtraData; without it the lines that follow in the
  // stream would go to ParseExtraKey as well.
  text.WriteText("\n");
  GameLogPrintf("Extra data ok");
}

bool GameObject::Load(DStream& text, DStream& blob) { return LoadBody(text, blob); }

bool GameObject::LoadBody(DStream& text, DStream& blob) {
  // A false answer is only passed on: the two later sections are read all the same, because they
  // follow in the text and the stream has to move past them.
  bool blocksTaken = GetVariableManager()->Load(text, blob, *this);
  ReadScriptVariables(*this, text);
  ReadExtraData(text, blob);
  return blocksTaken;
}

void GameObject::ReadExtraData(DStream& text, DStream& blob) {
  char line[kExtraLineBuffer];
  while (text.ReadLine(line, kExtraLineBuffer) != nullptr) {
    StripLineFeed(line);
    if (line[0] == '\0') return;
    // The first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c"; a line
    // without one is skipped.
    char* equals = strchr(line, '=');
    if (equals == nullptr) continue;
    *equals = '\0';
    ParseExtraKey(line, equals + 1, blob);
  }
}

void GameObject::ReadNameID() {
  if (scripter == nullptr) return;
  int32_t nameId = FindNameId("nameID");
  if (nameId < 0) return;
  if (const int32_t* value = scripter->FindIntVariable(nameId)) nameID = *value;
}

void GameObject::PlaySound(const char* name, int32_t loop) {
  if (soundCount > kObjectSounds - 1) return;
  Vec3 position;
  GetPosition(position);
  SoundChannel& sound = sounds[soundCount];
  Sound().Start(sound, name, position, 1.0f, loop);
  // Too quiet to start: the record stays free.
  if (sound.clip != nullptr) ++soundCount;
}

void GameObject::UpdateSounds() {
  int32_t i = 0;
  while (i < soundCount) {
    Sound().Update(sounds[i]);
    if (sounds[i].finished == 0) {
      ++i;
      continue;
    }
    // The last used record moves into the gap and is advanced in this same call.
    int32_t last = soundCount - 1;
    // With three used records and record 0 finished, record 2 is copied to 0, slot 2 is cleared
    // and the count falls to 2, while i stays 0.
    if (i != last) sounds[i] = sounds[last];
    sounds[last] = SoundChannel();
    --soundCount;
  }
}

OmniLight* GameObject::AddDynamicLight() {
  // Tested before the pool is asked, so a full object never takes a light it has no slot to keep.
  if (lightCount > kObjectLights - 1) return nullptr;
  OmniLight* light = DynamicLightPool::Alloc();
  if (light == nullptr) return nullptr;
  lights[lightCount++] = light;
  light->specular = 1.0f;
  return light;
}

void GameObject::RemoveDynamicLight(OmniLight* light) {
  for (int32_t i = 0; i < lightCount; ++i) {
    if (lights[i] != light) continue;
    DynamicLightPool::Release(light);
    // The last light fills the gap, so the order is not kept: removing the first of three leaves
    // the old third in slot 0 and null in slot 2.
    lights[i] = lights[lightCount - 1];
    lights[--lightCount] = nullptr;
    return;
  }
}
