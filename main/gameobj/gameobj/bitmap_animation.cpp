/*
 * Drives a looping background sprite whose position, frame and speed are the script's own
 * variables, reached through pointers bound in the constructor. Init creates the sprites empty,
 * and ReloadGraphics attaches the location's data to them. Each Update turns speed into whole
 * frames, wraps the frame, then lets the script change the result and decide whether it shows.
 * Drawing reads the script's variables again, so a change made by the script needs no copying
 * back.
 */
#include "main/gameobj/gameobj/bitmap_animation.h"

#include <cstdio>

#include "core/rdzen/log.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

// Half of kAnimationFrameUnit: one new frame every second Update.
constexpr int32_t kDefaultSpeed = 15;
constexpr size_t kSpriteEntryName = 128;

int32_t* BindAnimationVariable(Scripter* script, const char* name) {
  int32_t* value = script != nullptr ? script->FindIntVariable(InternName(name)) : nullptr;
  if (value == nullptr) RaiseError("Variable %s not found", name);
  return value;
}

int32_t DeclaredFunctionId(Scripter* script, const char* name) {
  if (script == nullptr) return -1;
  int32_t id = InternName(name);
  return script->FindFunction(id) != nullptr ? id : -1;
}

// The script's text variable, or "" when it is absent or not a text.
const char* TextVariable(Scripter* script, const char* name) {
  if (script == nullptr) return "";
  int32_t id = FindNameId(name);
  if (id < 0) return "";
  ScriptValue value = script->GetVariable(id);
  return value.type == SV_STRING && value.s != nullptr ? value.s : "";
}

// Attaches the named entry of the location's sprite data; a name it lacks leaves the sprite
// empty (never pointing into data that a level change closed).
void AttachLocationSprite(Sprite& sprite, const char* base, const char* extension) {
  sprite.Free();
  if (base[0] == '\0') return;
  char entry[kSpriteEntryName];
  // snprintf returns the length it wanted, so a cut name is refused, not looked up: with a
  // four-character extension, 123 characters of base fit and 124 do not.
  if (snprintf(entry, sizeof entry, "%s%s", base, extension) >= int(sizeof entry)) return;
  uint8_t* data = nullptr;
  int32_t size = 0;
  if (!LocationSpriteDataFile.Find(entry, &data, &size, 1) || data == nullptr || size <= 0) return;
  sprite.Attach(data, size_t(size), entry);
}

// A frame index inside 0 .. count - 1 for any index, negative ones included.
int32_t WrapFrame(int64_t frame, int32_t count) {
  // The remainder takes the sign of frame: of 8 frames, -1 gives -1 and becomes 7, while 9 gives
  // 1. count must be above 0.
  int64_t wrapped = frame % count;
  return int32_t(wrapped < 0 ? wrapped + count : wrapped);
}

}  // namespace

VariableManager& BitmapAnimationVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
    list.Bytes<&BitmapAnimation::p, 8>("p");
    list.Int<&BitmapAnimation::cnt>("cnt");
    list.Char<&BitmapAnimation::disableRendering>("disableRendering");
  });
}

BitmapAnimation::BitmapAnimation(Scripter* script) : GameObject(script) {
  pos_x = BindAnimationVariable(script, "pos_x");
  pos_y = BindAnimationVariable(script, "pos_y");
  cur_frame = BindAnimationVariable(script, "cur_frame");
  speed = BindAnimationVariable(script, "speed");
  updateFunction = DeclaredFunctionId(script, "update");
  allowRenderFunction = DeclaredFunctionId(script, "allowRender");
}

BitmapAnimation::~BitmapAnimation() {
  delete frames;
  delete depthFrames;
}

void BitmapAnimation::WriteAttributes(DStream& text, DStream& blob) {
  WriteAttributeList(BitmapAnimationVariables(), text, blob, *this);
  GameObject::WriteAttributes(text, blob);
}

VariableManager* BitmapAnimation::GetVariableManager() { return &BitmapAnimationVariables(); }

void BitmapAnimation::Init() {
  GameObject::Init();
  *cur_frame = 0;
  // Called after cur_frame is zeroed and before speed and position are read, so the script's init
  // can choose all of them.
  CallDeclaredFunction(*this, "init");
  if (*speed == 0) *speed = kDefaultSpeed;
  p[0] = *pos_x;
  p[1] = *pos_y;
  cnt = 0;
  if (frames == nullptr) frames = new Sprite;
  if (depthFrames == nullptr) depthFrames = new Sprite;
}

// Whole frames by division, so any speed costs the same; a negative speed takes none.
int32_t BitmapAnimation::TakeFrames() {
  // cnt carries the remainder between ticks: from 0, speed 45 takes 1 frame and leaves 15, then
  // reaches 60, takes 2 and leaves 0. A negative speed builds up a debt that a later positive
  // speed must first pay off.
  int64_t total = int64_t(cnt) + *speed;
  int64_t taken = total >= kAnimationFrameUnit ? total / kAnimationFrameUnit : 0;
  total -= taken * kAnimationFrameUnit;
  cnt = total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : int32_t(total);
  return taken > INT32_MAX ? INT32_MAX : int32_t(taken);
}

void BitmapAnimation::RunUpdateScripts() {
  if (updateFunction != -1 && scripter != nullptr) {
    if (DFunction* update = scripter->FindFunction(updateFunction)) {
      DeferDestruction keepObjects;
      scripter->Invoke(update, nullptr);
    }
  }
  // Cleared on every tick before the script is asked: only an integer 0 from allowRender hides the
  // animation, and a missing function or another kind of value shows it.
  disableRendering = 0;
  if (allowRenderFunction == -1) return;
  ScriptValue allowed = CallDeclaredFunction(*this, allowRenderFunction);
  if (allowed.type == SV_INT && allowed.i == 0) disableRendering = 1;
}

void BitmapAnimation::Update() {
  int64_t frame = int64_t(*cur_frame) + TakeFrames();
  // Wrapped before the scripts run, so update sees the new frame and may replace it. Without
  // loaded frames the number is not wrapped, only held at INT32_MAX.
  if (frames != nullptr && frames->frameCount > 0) frame = WrapFrame(frame, frames->frameCount);
  *cur_frame = frame > INT32_MAX ? INT32_MAX : int32_t(frame);
  RunUpdateScripts();
}

void BitmapAnimation::Draw2DPartial() {
  if (disableRendering != 0 || depthFrames == nullptr || depthFrames->frameCount <= 0) return;
  // Wrapped again, as the script may have set cur_frame since, and the depth sprite has its own
  // frame count.
  depthFrames->DrawIntoBackground(*pos_x, *pos_y, WrapFrame(*cur_frame, depthFrames->frameCount));
}

void BitmapAnimation::Draw2D() {
  if (disableRendering != 0 || frames == nullptr || frames->frameCount <= 0) return;
  frames->DrawScrolled(*pos_x, *pos_y, *cur_frame);
}

void BitmapAnimation::Restore() {
  ReloadGraphics();
  CallDeclaredFunction(*this, "restore");
}

void BitmapAnimation::ReloadGraphics() {
  // Until Init has made the sprites there is nothing to attach the data to.
  if (frames == nullptr) return;
  const char* colour = TextVariable(scripter, "spriteFile");
  const char* depth = TextVariable(scripter, "zbufFile");
  AttachLocationSprite(*frames, colour, ".spr");
  if (depthFrames != nullptr) AttachLocationSprite(*depthFrames, depth, ".spz");
}
