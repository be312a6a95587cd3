// The cutscene timeline: devices, each bound to one actor of the level by name, carrying chains
// of timed events (model animations with delays and optional blending); saved to and loaded
// from a text file, played frame by frame or set to any frame, and dragged in an editor. The
// game keeps one global timeline and only draws it (UpdateDevices, once per frame in the level
// render); nothing in the game loads, plays or edits it, so it stays empty there.
#pragma once

#include <cstdint>
#include <string>

#include "core/mat3.h"

class Actor;
class ModelTemplate;
struct AnimationSequence;

constexpr int32_t kCutsceneDeviceCapacity = 32;
constexpr int32_t kCutsceneDeviceNameSize = 64;  // 63 characters and the end
constexpr int32_t kCutsceneLineSize = 256;
constexpr int32_t kCutsceneBlendFrames = 10;
constexpr int32_t kCutsceneDefaultEventLength = 10;

// One timed step of a device.
class CutsceneEvent {
 public:
  virtual ~CutsceneEvent() = default;
  virtual int32_t GetType() { return 0; }
  virtual int32_t GetLength() = 0;
  virtual int32_t GetBlendLength() { return 0; }
  virtual void SetParam(const char*) {}
  virtual const char* GetName() = 0;
  virtual const char* GetAction() = 0;
  virtual std::string GetParamText() { return ""; }
  virtual void ApplyAtFrame(Actor&, int32_t) {}
  // The root motion the event moves the actor by, and its turn.
  virtual Vec3 GetMovement() { return ZeroVec3; }
  virtual float GetTurn() { return 0.0f; }

  CutsceneEvent* prev = nullptr;
  CutsceneEvent* next = nullptr;
  // Frames between the end of the device's previous event (or the timeline start) and this one.
  int32_t delay = 0;
};

// A model animation: the model is a counted use of the model list.
class CutsceneEventAnimation : public CutsceneEvent {
 public:
  CutsceneEventAnimation(const char* modelName, const char* sequenceName, bool blendIn);
  ~CutsceneEventAnimation() override;
  CutsceneEventAnimation(const CutsceneEventAnimation&) = delete;
  CutsceneEventAnimation& operator=(const CutsceneEventAnimation&) = delete;

  int32_t GetType() override { return 1; }
  // The sequence's frames, or 10 without a sequence.
  int32_t GetLength() override;
  int32_t GetBlendLength() override { return blend != 0 ? kCutsceneBlendFrames : 0; }
  const char* GetName() override;
  const char* GetAction() override { return "anim"; }
  // "model,sequence,blend".
  std::string GetParamText() override;
  // Plays the sequence on the actor's model at frame max(m - blend length, 0).
  void ApplyAtFrame(Actor& actor, int32_t m) override;
  Vec3 GetMovement() override;
  float GetTurn() override;

  ModelTemplate* model = nullptr;
  const AnimationSequence* sequence = nullptr;
  uint8_t blend = 0;
  char modelName[kCutsceneDeviceNameSize] = {};
  char sequenceName[kCutsceneDeviceNameSize] = {};
};

// One timeline track; owns its events.
class CutsceneDevice {
 public:
  CutsceneDevice() = default;
  virtual ~CutsceneDevice();
  CutsceneDevice(const CutsceneDevice&) = delete;
  CutsceneDevice& operator=(const CutsceneDevice&) = delete;

  virtual void SetActive(uint8_t on) { active = on; }
  virtual int32_t GetType() { return 0; }
  // The device line of the file (after "actor:").
  virtual std::string GetText() = 0;
  virtual void ApplyAtFrame(int32_t) {}
  virtual void Draw() {}
  // The sum over the events of delay + blend length + length.
  virtual int32_t GetLength();

  // Links the event at frame f (see the source for the delay arithmetic).
  void InsertEvent(CutsceneEvent* event, int32_t frame);
  // Appends with the event's own delay (the loader).
  void AppendEvent(CutsceneEvent* event);
  // Unlinks and deletes; the following event's delay takes over the removed one's.
  void RemoveEvent(CutsceneEvent* event);

  char name[kCutsceneDeviceNameSize] = {};
  CutsceneEvent* events = nullptr;
  uint8_t active = 0;
};

class CutsceneDeviceActor : public CutsceneDevice {
 public:
  // From "name,x,y,z,angle": missing numbers stay 0; the screen position is x, y, z projected.
  explicit CutsceneDeviceActor(const char* text);

  int32_t GetType() override { return 1; }
  std::string GetText() override;
  // The named actor at the frame: accumulated root motion of the complete events, then the
  // current event's pose. Nothing when the level has no actor of that name.
  void ApplyAtFrame(int32_t frame) override;
  // Debug lines: a white cross at the device position with a line down to the floor, and a
  // grey cross on the floor.
  void Draw() override;
  // The centre of the view, on the floor there, heading 0.
  void PlaceAtViewCentre();

  int32_t screenX = 0, screenY = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float angle = 0.0f;  // radians
};

class CutsceneTimeline {
 public:
  constexpr CutsceneTimeline() = default;

  // Everything to 0 and no devices, without deleting them.
  void Reset();
  // Deletes every device; the length and the current frame stay.
  void Clear();
  // 10 + the longest device.
  void ComputeLength();
  // Index below 0 appends; false (nothing changed) for a null device or a full timeline.
  bool InsertDevice(CutsceneDevice* device, int32_t index);
  void RemoveDevice(int32_t index);
  void SetFrame(int32_t frame);
  void ApplyOnce();
  // One frame while playing; stops on the last frame.
  void Step();
  void Stop() { playing = 0; }
  // Draws the active devices: once per frame, in the level render.
  void UpdateDevices();

  uint8_t applied = 0;
  int32_t length = 0;
  int32_t deviceCount = 0;
  CutsceneDevice* devices[kCutsceneDeviceCapacity] = {};
  uint8_t playing = 0;
  int32_t currentFrame = 0;
};
// The one timeline of the game: empty at start, emptied by ShutdownCutsceneTimeline (never by
// a static destructor).
extern CutsceneTimeline TheCutsceneTimeline;
void ShutdownCutsceneTimeline();

// The text file; the name is used unchanged. A missing "len=" or "objectNo=" header line is
// fatal ("Unable to load cutscene file"); a malformed event line is logged and skipped.
void LoadCutsceneFile(const char* name);
// The same from text already read (tests, fuzzing).
void LoadCutsceneText(const char* text, int32_t size);
// "Unable to save %s file" through ReportMessage when the file cannot be made.
void SaveCutsceneFile(const char* name);

// The editor's drag: for event 2 the device moves to the floor point under the mouse at its
// height. Answers 1.
int32_t CutsceneEditorDrag(Vec3* devicePosition, const int32_t* mouse, int32_t event);
