/*
 * Poses the level's actors for a given frame from per-actor chains of animations, and reads and
 * writes those chains as text. A frame goes from the timeline to each device, which adds up the
 * movement of the finished events from its own start position, places its actor and lets the
 * current event set the pose; any frame can therefore be set without playing the ones before it.
 * The timeline owns its devices, a device its events, and an event one use of its model. Editing
 * events or devices leaves the timeline's length alone, so ComputeLength has to follow such
 * changes.
 */
#include "main/script/cutscene/cutscene_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/animation_template.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/script/cutscene/cutscene.h"
#include "renderapi/face_list_mesh.h"

constinit CutsceneTimeline TheCutsceneTimeline;

namespace {

// Copies at most size - 1 characters and always terminates; size must be at least 1. A null source
// counts as empty, and the length test keeps it away from memcpy.
void CopyBounded(char* to, const char* from, size_t size) {
  size_t length = strnlen(from != nullptr ? from : "", size - 1);
  if (length > 0) memcpy(to, from, length);
  to[length] = '\0';
}

// Clear has to come first: Reset overwrites the device pointers without deleting what they point
// to.
void ClearTimeline() {
  TheCutsceneTimeline.Clear();
  TheCutsceneTimeline.Reset();
}
StateReset cutsceneReset(ResetLayer::kGame, ClearTimeline);

}  // namespace

void ShutdownCutsceneTimeline() { ClearTimeline(); }

// The level render's per-frame call.
void AdvanceCutsceneDevices() { TheCutsceneTimeline.UpdateDevices(); }

// --- Events ---

CutsceneEventAnimation::CutsceneEventAnimation(const char* modelNameText, const char* sequenceText,
                                               bool blendIn)
    : blend(blendIn ? 1 : 0) {
  CopyBounded(modelName, modelNameText, sizeof modelName);
  CopyBounded(sequenceName, sequenceText, sizeof sequenceName);
  // The lookup uses the bounded copy, so the name searched for is the one GetParamText later
  // saves. If the model or sequence is not found, the event stays in the chain with the default
  // length and no movement, and its names survive a save.
  model = AcquireModel(modelName);
  if (model != nullptr && model->animation != nullptr)
    sequence = model->animation->FindSequence(sequenceName);
}

CutsceneEventAnimation::~CutsceneEventAnimation() { ReleaseModel(model); }

int32_t CutsceneEventAnimation::GetLength() {
  if (sequence == nullptr) return kCutsceneDefaultEventLength;
  // Both end frames count: a sequence from 5 to 14 lasts 10 frames.
  return sequence->lastFrame - sequence->firstFrame + 1;
}

const char* CutsceneEventAnimation::GetName() {
  return sequence != nullptr ? sequence->name : sequenceName;
}

std::string CutsceneEventAnimation::GetParamText() {
  return std::string(modelName) + "," + sequenceName + "," + std::to_string(int32_t(blend));
}

// m counts from the end of the event's delay and includes the blend. With a blend of 10 frames, m
// from 0 to 10 holds the sequence at frame 0, and m = 13 seeks to frame 3.
void CutsceneEventAnimation::ApplyAtFrame(Actor& actor, int32_t m) {
  if (sequence == nullptr) return;
  actor.player.Play(sequence->name, 0, 1, 0, kAnimationBlendTicks, 0);
  actor.player.Seek(std::max(m - GetBlendLength(), 0));
}

Vec3 CutsceneEventAnimation::GetMovement() {
  if (sequence == nullptr) return ZeroVec3;
  return {sequence->dx, sequence->dy, sequence->dz};
}

float CutsceneEventAnimation::GetTurn() { return sequence != nullptr ? sequence->turn : 0.0f; }

// --- Devices ---

CutsceneDevice::~CutsceneDevice() {
  // The head moves on before the delete, because the link is stored in the event being freed.
  while (CutsceneEvent* event = events) {
    events = event->next;
    delete event;
  }
}

int32_t CutsceneDevice::GetLength() {
  // Summed in 64 bits, since delays read from a file can be as large as 32 bits allow. The cap at
  // half the range leaves ComputeLength room to add its 10.
  int64_t sum = 0;
  for (CutsceneEvent* e = events; e != nullptr; e = e->next)
    sum += int64_t(e->delay) + e->GetBlendLength() + e->GetLength();
  return int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX / 2));
}

// Takes ownership and keeps the delay the event came with, so the new event starts that many
// frames after the present last one ends.
void CutsceneDevice::AppendEvent(CutsceneEvent* event) {
  if (event == nullptr) return;
  event->next = nullptr;
  if (events == nullptr) {
    event->prev = nullptr;
    events = event;
    return;
  }
  CutsceneEvent* last = events;
  while (last->next != nullptr) last = last->next;
  last->next = event;
  event->prev = last;
}

// Walks the events with their start (end of the one before plus the delay) and end frames.
void CutsceneDevice::InsertEvent(CutsceneEvent* event, int32_t frame) {
  // Example: A runs from 0 to 20 and B, with delay 30, starts at 50. A 10-frame event inserted at
  // 25 gets delay 5, and B's delay drops to 25; B now starts at 35 + 25 = 60, later by exactly the
  // new event's span.
  if (event == nullptr) return;
  if (events == nullptr) {
    event->delay = frame;
    AppendEvent(event);
    return;
  }
  int32_t end = 0;
  for (CutsceneEvent* e = events; e != nullptr; e = e->next) {
    int32_t start = end + e->delay;
    // A frame equal to an event's start goes after that event, not before it. A frame inside an
    // event gives a negative gap, which the max turns into 0, so the new event starts where that
    // one ends.
    if (frame < start) {
      event->delay = std::max(frame - end, 0);
      event->prev = e->prev;
      event->next = e;
      if (e->prev != nullptr)
        e->prev->next = event;
      else
        events = event;
      e->prev = event;
      e->delay -= event->delay;
      return;
    }
    end = start + e->GetBlendLength() + e->GetLength();
  }
  event->delay = std::max(frame - end, 0);
  AppendEvent(event);
}

void CutsceneDevice::RemoveEvent(CutsceneEvent* event) {
  if (event == nullptr) return;
  if (event->next != nullptr) {
    // The gap before the removed event is kept, but its blend and length vanish, so the later
    // events move earlier by that span.
    event->next->delay += event->delay;
    event->next->prev = event->prev;
  }
  if (event->prev != nullptr)
    event->prev->next = event->next;
  else if (events == event)
    events = event->next;
  delete event;
}

CutsceneDeviceActor::CutsceneDeviceActor(const char* text) {
  const char* p = text != nullptr ? text : "";
  const char* comma = strchr(p, ',');
  size_t nameLength = comma != nullptr ? size_t(comma - p) : strlen(p);
  // A longer name is cut to 63 characters, and FindActor is later given the cut name.
  nameLength = std::min(nameLength, sizeof name - 1);
  memcpy(name, p, nameLength);
  name[nameLength] = '\0';
  float* values[4] = {&x, &y, &z, &angle};
  // Stops at the first missing comma. An empty or unreadable number becomes 0 without shifting the
  // others: "Bob,10,,5" gives x 10, y 0, z 5 and angle 0.
  for (float* value : values) {
    if (comma == nullptr) break;
    p = comma + 1;
    float read = strtof(p, nullptr);
    *value = std::isfinite(read) ? read : 0.0f;
    comma = strchr(p, ',');
  }
  float sx = 0.0f, sy = 0.0f;
  ProjectToScreen({x, y, z}, &sx, &sy);
  screenX = SaturateToInt(sx);
  screenY = SaturateToInt(sy);
}

std::string CutsceneDeviceActor::GetText() {
  // The buffer holds even the longest text: 63 name characters, four commas and four floats of up
  // to 47 characters make 255, plus the terminator.
  char text[kCutsceneLineSize];
  snprintf(text, sizeof text, "%s,%f,%f,%f,%f", name, double(x), double(y), double(z),
           double(angle));
  return text;
}

void CutsceneDeviceActor::ApplyAtFrame(int32_t frame) {
  Actor* actor = FindActor(name);
  if (actor == nullptr) return;
  float px = x, py = y, heading = angle;
  // Root motion is scaled by the model's own scale and ActorScale together.
  float scale = (actor->model != nullptr ? actor->model->scale : 1.0f) * ActorScale;
  // e is the end frame of the last completed event, so the current event's delay counts from it.
  int64_t e = 0;
  CutsceneEvent* current = events;
  // An event is complete once the frame lies past its end and past the delay of the next one.
  while (current != nullptr && current->next != nullptr) {
    int64_t end = e + current->delay + current->GetBlendLength() + current->GetLength();
    // In the gap before the next event, the earlier one stays current and holds its end pose. If A
    // has delay 5 and span 20 and B has delay 10, frame 30 still gives A with m = 20; at frame 35
    // A's movement is added and B starts with m = 0. The last event never counts as complete.
    if (frame < end + current->next->delay) break;
    Vec3 move = current->GetMovement();
    // The movement is turned by the heading the event began with; its own turn is added afterwards
    // and affects only later events. Height is not accumulated: the actor stays at the device's z.
    Mat3 turn = MakeModelRotation(heading, scale);
    px += turn[0] * move.x + turn[1] * move.y + turn[2] * move.z;
    py += turn[3] * move.x + turn[4] * move.y + turn[5] * move.z;
    heading += current->GetTurn();
    e = end;
    current = current->next;
  }
  actor->SetPosition(px, py, z, heading, actor->walk.actMap);
  if (current == nullptr) return;
  int64_t span = int64_t(current->GetBlendLength()) + current->GetLength();
  int64_t m = std::min<int64_t>(int64_t(frame) - e - current->delay, span);
  // Reached while the first event's delay is still running: the actor then shows that event's last
  // frame but one step, so delay 5 and span 20 at frame 2 give m = 19 instead of -3.
  if (m < 0) m = span - 1;
  current->ApplyAtFrame(*actor, int32_t(m));
}

void CutsceneDeviceActor::Draw() {
  constexpr float kArm = 50.0f;
  BeginDebugLines();
  PlaceModelScaled({x, y, z}, 0.0f, ActorScale);
  SetDebugLineColor(1.0f, 1.0f, 1.0f);
  DrawDebugLine(-kArm, -kArm, 0.0f, kArm, kArm, 0.0f);
  DrawDebugLine(-kArm, kArm, 0.0f, kArm, -kArm, 0.0f);
  // The line is drawn under a placement scaled by ActorScale, so the distance to the floor is
  // divided by it first; a scale of 0 would divide by zero and gives a line of no length.
  float down = ActorScale != 0.0f ? (FloorHeight - z) / ActorScale : 0.0f;
  DrawDebugLine(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, down);
  EndDebugLines();
  BeginDebugLines();
  PlaceModelScaled({x, y, FloorHeight}, 0.0f, ActorScale);
  SetDebugLineColor(0.5f, 0.5f, 0.5f);
  DrawDebugLine(-kArm, -kArm, 0.0f, kArm, kArm, 0.0f);
  DrawDebugLine(-kArm, kArm, 0.0f, kArm, -kArm, 0.0f);
  EndDebugLines();
}

void CutsceneDeviceActor::PlaceAtViewCentre() {
  int32_t cx = 320, cy = 240;
  // Converted in place: the level position is stored as the screen position and then serves as
  // input for finding the floor point.
  ScreenToLevel(&cx, &cy);
  screenX = cx;
  screenY = cy;
  float fx = float(cx), fy = float(cy), fz = 0.0f;
  ScreenToFloor(&fx, &fy, &fz, FloorHeight);
  x = fx;
  y = fy;
  z = fz;
  angle = 0.0f;
}

// --- The timeline ---

void CutsceneTimeline::Reset() { *this = CutsceneTimeline(); }

void CutsceneTimeline::Clear() {
  // Covers the whole array, not just deviceCount; unused slots are null, and deleting null does
  // nothing.
  for (CutsceneDevice*& device : devices) {
    delete device;
    device = nullptr;
  }
  applied = 0;
  deviceCount = 0;
}

void CutsceneTimeline::ComputeLength() {
  int32_t longest = 0;
  for (int32_t i = 0; i < deviceCount; ++i) longest = std::max(longest, devices[i]->GetLength());
  // An empty timeline gets length 10, and one whose longest device takes 68 frames gets 78.
  length = 10 + longest;
}

// On success the timeline owns the device; on false it stays with the caller. Slots 0 to
// deviceCount - 1 are never null, which the loops over devices rely on without testing.
bool CutsceneTimeline::InsertDevice(CutsceneDevice* device, int32_t index) {
  if (device == nullptr || deviceCount >= kCutsceneDeviceCapacity) return false;
  if (index < 0 || index > deviceCount) index = deviceCount;
  for (int32_t i = deviceCount; i > index; --i) devices[i] = devices[i - 1];
  devices[index] = device;
  ++deviceCount;
  return true;
}

void CutsceneTimeline::RemoveDevice(int32_t index) {
  if (index < 0 || index >= deviceCount) return;
  delete devices[index];
  for (int32_t i = index; i + 1 < deviceCount; ++i) devices[i] = devices[i + 1];
  // The last slot still holds a copy of the pointer moved down; clearing it keeps Clear from
  // deleting that device twice.
  devices[--deviceCount] = nullptr;
}

// The frame is not held to the length, and neither playing nor applied changes.
void CutsceneTimeline::SetFrame(int32_t frame) {
  currentFrame = frame;
  for (int32_t i = 0; i < deviceCount; ++i) devices[i]->ApplyAtFrame(frame);
}

void CutsceneTimeline::ApplyOnce() {
  // Clear and Reset rearm this; loading sets the flag, so a freshly loaded timeline is not applied
  // from here.
  if (applied != 0) return;
  for (int32_t i = 0; i < deviceCount; ++i) devices[i]->ApplyAtFrame(currentFrame);
  applied = 1;
}

void CutsceneTimeline::Step() {
  if (playing == 0) return;
  ++currentFrame;
  if (currentFrame < length) {
    for (int32_t i = 0; i < deviceCount; ++i) devices[i]->ApplyAtFrame(currentFrame);
    return;
  }
  // With length 78, frame 77 is the last one applied. The next step reaches 78, goes back to 77
  // and stops without applying anything again.
  currentFrame = length - 1;
  playing = 0;
}

void CutsceneTimeline::UpdateDevices() {
  // Devices start inactive, loaded ones too, so nothing is drawn until SetActive turns one on. The
  // current frame does not move here.
  for (int32_t i = 0; i < deviceCount; ++i)
    if (devices[i]->active != 0) devices[i]->Draw();
}

// --- The file ---

namespace {

bool ReadTextLine(DStream& stream, char (&line)[kCutsceneLineSize]) {
  // The stream's state is tested first, so a file that did not open fails at its first line and
  // ends in the loader's header error.
  if (stream.kodw != kStreamOk || stream.ReadLine(line, kCutsceneLineSize) == nullptr) return false;
  size_t length = strlen(line);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
    line[--length] = '\0';
  return true;
}

// "<prefix><integer>": the integer held to the 32-bit range (sscanf's %d overflow is undefined).
bool IntField(const char* text, const char* prefix, int32_t* out) {
  size_t length = strlen(prefix);
  if (strncmp(text, prefix, length) != 0) return false;
  char* end = nullptr;
  long long value = strtoll(text + length, &end, 10);
  // No digits means no match. Text after the digits is ignored, so "obj:3x" reads as 3, while
  // "delay:99999999999" is held at 2147483647.
  if (end == text + length) return false;
  *out = int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
  return true;
}

struct EventLine {
  int32_t device = -1;
  char action[kCutsceneLineSize] = {};
  int32_t delay = 0;
  char param[kCutsceneLineSize] = {};
};

// Splits at blanks; exactly the four fields, each once, make an event line.
bool ParseEventLine(char* line, EventLine& out) {
  // Fields may come in any order and unknown ones are skipped, but a repeated or missing one fails
  // the final test. strtok cuts the line up in place, and a blank inside a model or sequence name
  // would end the param field.
  int32_t seen[4] = {};
  int32_t recognised = 0;
  for (char* field = strtok(line, " \t\n"); field != nullptr; field = strtok(nullptr, " \t\n")) {
    if (IntField(field, "obj:", &out.device)) {
      ++seen[0];
    } else if (strncmp(field, "action:", 7) == 0) {
      CopyBounded(out.action, field + 7, sizeof out.action);
      ++seen[1];
    } else if (IntField(field, "delay:", &out.delay)) {
      ++seen[2];
    } else if (strncmp(field, "param:", 6) == 0) {
      CopyBounded(out.param, field + 6, sizeof out.param);
      ++seen[3];
    } else {
      continue;
    }
    ++recognised;
  }
  return recognised == 4 && seen[0] == 1 && seen[1] == 1 && seen[2] == 1 && seen[3] == 1;
}

void AddEvent(CutsceneTimeline& timeline, EventLine& line) {
  // The index refers to devices already inserted, so the actor lines must be read before the event
  // lines. An event for an unknown device or with another action is dropped without a message.
  if (line.device < 0 || line.device >= timeline.deviceCount || strcmp(line.action, "anim") != 0)
    return;
  char* modelName = line.param;
  char* comma = strchr(modelName, ',');
  if (comma == nullptr) return;
  *comma = '\0';
  char* sequenceName = comma + 1;
  int32_t blend = 0;
  // The third part is optional: "hero,walk" means no blend, and "hero,walk,1" sets it.
  if (char* second = strchr(sequenceName, ',')) {
    *second = '\0';
    blend = strtol(second + 1, nullptr, 10) != 0 ? 1 : 0;
  }
  if (modelName[0] == '\0' || sequenceName[0] == '\0') return;
  auto* event = new CutsceneEventAnimation(modelName, sequenceName, blend != 0);
  event->delay = line.delay;
  timeline.devices[line.device]->AppendEvent(event);
}

void LoadFromStream(DStream& stream) {
  CutsceneTimeline& timeline = TheCutsceneTimeline;
  // The old devices go before the header is checked, so a load that fails does not bring them
  // back.
  timeline.Clear();
  char line[kCutsceneLineSize];
  int32_t length = 0, count = 0;
  if (!ReadTextLine(stream, line) || !IntField(line, "len=", &length))
    RaiseError("Unable to load cutscene file");
  if (!ReadTextLine(stream, line) || !IntField(line, "objectNo=", &count))
    RaiseError("Unable to load cutscene file");
  timeline.length = length;
  ReadTextLine(stream, line);  // "{"
  count = std::clamp(count, 0, kCutsceneDeviceCapacity);
  while (timeline.deviceCount < count && ReadTextLine(stream, line)) {
    if (strncmp(line, "actor:", 6) != 0) {
      // A line of another kind uses up one of the announced lines without making a device:
      // objectNo=3 with one such line reads three lines and gives two devices.
      --count;
      continue;
    }
    // Cannot be refused, since count was held to the capacity, so the new device always finds its
    // owner.
    timeline.InsertDevice(new CutsceneDeviceActor(line + 6), -1);
  }
  ReadTextLine(stream, line);  // "}"
  while (ReadTextLine(stream, line)) {
    if (line[0] == '\0') break;
    // Made anew for each line, so no field carries over from the line before.
    EventLine event;
    if (!ParseEventLine(line, event)) {
      GameLogPrintf("Cutscene file format error\n");
      continue;
    }
    AddEvent(timeline, event);
  }
  timeline.applied = 1;
}

}  // namespace

void LoadCutsceneFile(const char* name) {
  DStream stream;
  stream.Open(name, 'r', 1);
  LoadFromStream(stream);
}

void LoadCutsceneText(const char* text, int32_t size) {
  DStream stream;
  stream.OpenMemory(text, size, 0);
  LoadFromStream(stream);
}

void SaveCutsceneFile(const char* name) {
  DStream stream;
  stream.Open(name, 'c', 0);
  if (stream.kodw != kStreamOk) {
    ReportMessage("Unable to save %s file", name);
    return;
  }
  const CutsceneTimeline& timeline = TheCutsceneTimeline;
  // The stored length is written as it is and taken over unchanged on loading, so it must be up to
  // date before saving.
  std::string text = "len=" + std::to_string(timeline.length) +
                     "\nobjectNo=" + std::to_string(timeline.deviceCount) + "\n{\n";
  for (int32_t i = 0; i < timeline.deviceCount; ++i)
    text += "actor:" + timeline.devices[i]->GetText() + "\n";
  text += "}\n";
  // Events are written in chain order under their device's index, because the loader appends them
  // in the order it reads them.
  for (int32_t i = 0; i < timeline.deviceCount; ++i)
    for (CutsceneEvent* e = timeline.devices[i]->events; e != nullptr; e = e->next)
      text += "obj:" + std::to_string(i) + " action:" + e->GetAction() +
              " delay:" + std::to_string(e->delay) + " param:" + e->GetParamText() + "\n";
  stream.WriteText(text.c_str());
  stream.Close();
}

int32_t CutsceneEditorDrag(Vec3* devicePosition, const int32_t* mouse, int32_t event) {
  if (event != 2 || devicePosition == nullptr || mouse == nullptr) return 1;
  float fx = float(mouse[0]), fy = float(mouse[1]), fz = 0.0f;
  // The device's own height picks the plane the mouse is projected on; only x and y are taken
  // back, so a drag never changes z.
  ScreenToFloor(&fx, &fy, &fz, devicePosition->z);
  devicePosition->x = fx;
  devicePosition->y = fy;
  // The height drag of the original is gated by a platform query that always answers 0.
  return 1;
}
