// Skeletal animations: a full pose of every bone for every frame, a bounding box per frame, and
// named sequences of frames that may start sounds when playback reaches a frame. Loaded once
// per name into the animation list and shared by the models that name it.
#pragma once

#include <cstdint>

#include "main/bitmapengine/resource_list.h"

// b0..b8 a 3x3 rotation stored by columns, b9..b11 a translation: a point (x, y, z) goes to
// (b0 x + b3 y + b6 z + b9, b1 x + b4 y + b7 z + b10, b2 x + b5 y + b8 z + b11).
constexpr int32_t kBonePoseFloats = 12;
struct BonePose {
  float b[kBonePoseFloats];
};
static_assert(sizeof(BonePose) == 48, "poses are read in place from the key data");

constexpr int32_t kModelBoxFloats = 6;  // min x, y, z, max x, y, z
constexpr int32_t kSequenceNameSize = 32;
constexpr int32_t kEventSoundSize = 64;

struct AnimationEvent {
  char sound[kEventSoundSize];
  int32_t frame;
  int32_t flag;      // read and kept; no effect
  int32_t runCount;  // on the first of a run of events at one frame: the further events of it
};

struct AnimationSequence {
  char name[kSequenceNameSize];  // compared without regard to letter case
  int32_t firstFrame;
  int32_t lastFrame;  // inclusive
  int32_t extra;      // read and kept; no effect
  int32_t eventCount;
  AnimationEvent* eventList;  // into the template's events, sorted by frame
  float dx, dy, dz, turn;     // root motion, from ComputeSequenceOffset
};

// The loaded animation. boneCount comes from the model that loads it and is fixed by the load:
// the key data must hold exactly frameCount frames of boneCount poses and the boxes, and a
// model of another bone count is refused the binding (ModelTemplate::SetAnimation).
class AnimationTemplate {
 public:
  AnimationTemplate() = default;
  ~AnimationTemplate() { Free(); }
  AnimationTemplate(const AnimationTemplate&) = delete;
  AnimationTemplate& operator=(const AnimationTemplate&) = delete;

  // Reads the sequence file `name` and its key data (the name with its extension replaced by
  // "bfr") from the common data file, for boneCount bones. Raises "Unable to load animation:
  // %s" or "Error while loading animation file: %s" when an entry is missing, and a message
  // naming the entry when either is damaged; a failed load leaves the template empty.
  void Load(const char* name);
  // Frees the key data, the sequences and the events; boneCount stays.
  void Free();

  const AnimationSequence* FindSequence(const char* name) const;
  int32_t FindSequenceIndex(const char* name) const;
  // Root motion of sequence A when B follows it: the displacement and turn of bone 0 from B's
  // first frame to A's last. Nothing happens unless both exist and there are bones.
  void ComputeSequenceOffset(const char* nameA, const char* nameB);

  // The poses of a frame (0..frameCount-1), boneCount of them.
  const BonePose* FramePoses(int32_t frame) const { return keyData + int64_t(frame) * boneCount; }
  // The per-frame boxes, frameCount of them, just after the last frame's poses; null when
  // there are no frames.
  const float* BoxTable() const;

  BonePose* keyData = nullptr;  // inside keyBlock, just after its frame count
  AnimationSequence* sequences = nullptr;
  int32_t boneCount = 0;
  int32_t frameCount = 0;
  int32_t sequenceCount = 0;
  AnimationEvent* events = nullptr;
  int32_t totalEventCount = 0;
  uint8_t* keyBlock = nullptr;  // the ".bfr" block, owned (a Sterta block)
};

inline void FreeResourceContents(AnimationTemplate& animation) { animation.Free(); }

// out = (1 - t) a + t b, element by element; out may be a or b.
void LerpFloats(float* out, const float* a, const float* b, int32_t count, float t);

// The key-data name of an animation: everything after the last "." of its file name replaced
// by "bfr" (a name without an extension gets ".bfr" appended). False when it does not fit.
bool KeyDataName(const char* animationName, char* out, int32_t capacity);

// The animation list. optionWord is the bone count the next loaded animation gets: the model
// loader sets it just before it acquires its animation (AcquireForBones does both).
class AnimManager : public ObjectManager<AnimationTemplate> {
 public:
  constexpr AnimManager() = default;
  void Load(AnimationTemplate& animation, const char* name) override;
  AnimationTemplate* AcquireForBones(const char* name, int32_t boneCount) {
    optionWord = boneCount;
    return Acquire(name);
  }

  int32_t optionWord = 0;
};
AnimManager& AnimationList();
