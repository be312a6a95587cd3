#include "main/bitmapengine/animation_template.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/model_reading.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

// The smallest sequence record (an empty name, four numbers) and event (empty sound, frame,
// flag): counts read from the file are checked against what is left with these.
constexpr uint64_t kMinSequenceBytes = 20;
constexpr uint64_t kMinEventBytes = 9;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Letter case aside, and only as far as a name field keeps a name (a longer wanted name still
// finds the sequence stored from it).
bool SequenceNameMatches(const char* stored, const char* wanted) {
  return strncasecmp(stored, wanted, kSequenceNameSize - 1) == 0;
}

// Events of one sequence in the order the list keeps them: by frame, and among events of one
// frame the one read last first (each new event goes before the first stored one whose frame
// is equal or greater). The first of each run of one frame counts the further ones.
void OrderEvents(AnimationEvent* events, int32_t count) {
  std::reverse(events, events + count);
  std::stable_sort(events, events + count, [](const AnimationEvent& a, const AnimationEvent& b) {
    return a.frame < b.frame;
  });
  for (int32_t i = 0; i < count;) {
    int32_t end = i + 1;
    while (end < count && events[end].frame == events[i].frame) ++end;
    events[i].runCount = end - i - 1;
    i = end;
  }
}

}  // namespace

bool KeyDataName(const char* animationName, char* out, int32_t capacity) {
  size_t length = strlen(animationName);
  size_t stem = length;  // what is kept before "bfr"
  const char* dot = nullptr;
  for (const char* c = animationName + length; c > animationName && !IsSeparator(c[-1]); --c)
    if (c[-1] == '.') {
      dot = c - 1;
      break;
    }
  if (dot != nullptr) stem = size_t(dot - animationName) + 1;
  bool appendDot = dot == nullptr;
  if (stem + (appendDot ? 1 : 0) + 3 + 1 > size_t(capacity)) return false;
  memcpy(out, animationName, stem);
  if (appendDot) out[stem++] = '.';
  memcpy(out + stem, "bfr", 4);
  return true;
}

void LerpFloats(float* out, const float* a, const float* b, int32_t count, float t) {
  float s = 1.0f - t;
  for (int32_t i = 0; i < count; ++i) out[i] = s * a[i] + t * b[i];
}

void AnimationTemplate::Free() {
  Sterta::Free(keyBlock);
  keyBlock = nullptr;
  keyData = nullptr;
  frameCount = 0;
  delete[] sequences;
  sequences = nullptr;
  sequenceCount = 0;
  delete[] events;
  events = nullptr;
  totalEventCount = 0;
}

const float* AnimationTemplate::BoxTable() const {
  if (keyData == nullptr || frameCount == 0) return nullptr;
  return reinterpret_cast<const float*>(keyData + int64_t(frameCount) * boneCount);
}

namespace {

// The key data: a frame count, then exactly that many frames of boneCount poses and as many
// boxes. The block becomes the template's (copied when the data file keeps it cached).
uint8_t* LoadKeyData(const char* name, int32_t boneCount, int32_t* frameCount) {
  char keyName[kResourceNameSize + 4];
  uint8_t* found = nullptr;
  int32_t size = 0;
  if (!KeyDataName(name, keyName, sizeof keyName) ||
      !CommonDataFile.Find(keyName, &found, &size, 0) || found == nullptr)
    RaiseError("Error while loading animation file: %s", name);
  uint8_t* block = found;
  if (BlockIsCached(CommonDataFile, found)) {
    block = static_cast<uint8_t*>(Sterta::Alloc(size_t(size) + 4));
    memcpy(block, found, size_t(size));
  }
  try {
    ByteReader reader(block, size_t(size));
    reader.Named(CommonDataFile.path, keyName);
    int32_t frames = reader.I32LE();
    uint64_t frameBytes = (uint64_t(boneCount) * kBonePoseFloats + kModelBoxFloats) * 4;
    if (boneCount < 0 || frames < 0 || uint64_t(frames) > reader.remaining() / frameBytes ||
        uint64_t(frames) * frameBytes != reader.remaining())
      RaiseError("Animation data %s holds %d bytes: %d frames of %d bones need %llu", keyName, size,
                 frames, boneCount,
                 boneCount < 0 || frames < 0
                     ? 0ull
                     : (unsigned long long)(4 + double(frames) * double(frameBytes)));
    *frameCount = frames;
  } catch (...) {
    Sterta::Free(block);
    throw;
  }
  return block;
}

}  // namespace

void AnimationTemplate::Load(const char* name) {
  Free();
  uint8_t* block = nullptr;
  int32_t size = 0;
  if (!CommonDataFile.Find(name, &block, &size, 1) || block == nullptr)
    RaiseError("Unable to load animation: %s", name);
  try {
    keyBlock = LoadKeyData(name, boneCount, &frameCount);
    keyData = reinterpret_cast<BonePose*>(keyBlock + 4);

    // The file is read as a memory stream: what runs past its end is the stream's error.
    DStream stream;
    stream.OpenMemory(block, size, 1);
    ByteReader reader(block, size_t(size));
    reader.Named(CommonDataFile.path, name).ReadsFor(&stream);
    int32_t count = reader.I32LE();
    if (count < 0) RaiseError("Animation %s: %d sequences", name, count);
    reader.NeedItems(uint64_t(count), kMinSequenceBytes);
    if (count == 0) return;
    sequences = new AnimationSequence[size_t(count)]{};
    sequenceCount = count;

    std::vector<AnimationEvent> read;  // every sequence's events in file order
    for (int32_t s = 0; s < count; ++s) {
      AnimationSequence& sequence = sequences[s];
      CopyBounded(sequence.name, sizeof sequence.name, ReadLengthText(reader));
      sequence.firstFrame = reader.I32LE();
      sequence.lastFrame = reader.I32LE();
      sequence.extra = reader.I32LE();
      int32_t eventCount = reader.I32LE();
      if (sequence.firstFrame < 0 || sequence.firstFrame >= frameCount || sequence.lastFrame < 0 ||
          sequence.lastFrame >= frameCount)
        RaiseError("Animation %s: sequence %s has frames %d..%d of %d", name, sequence.name,
                   sequence.firstFrame, sequence.lastFrame, frameCount);
      if (eventCount < 0)
        RaiseError("Animation %s: sequence %s has %d events", name, sequence.name, eventCount);
      reader.NeedItems(uint64_t(eventCount), kMinEventBytes);
      sequence.eventCount = eventCount;
      for (int32_t e = 0; e < eventCount; ++e) {
        AnimationEvent event{};
        CopyBounded(event.sound, sizeof event.sound, ReadLengthText(reader));
        event.frame = reader.I32LE();
        event.flag = reader.U8();
        read.push_back(event);
      }
    }
    if (read.empty()) return;
    totalEventCount = int32_t(read.size());
    events = new AnimationEvent[read.size()];
    std::copy(read.begin(), read.end(), events);
    AnimationEvent* next = events;
    for (int32_t s = 0; s < count; ++s) {
      sequences[s].eventList = next;
      OrderEvents(next, sequences[s].eventCount);
      next += sequences[s].eventCount;
    }
  } catch (...) {
    Free();
    throw;
  }
}

const AnimationSequence* AnimationTemplate::FindSequence(const char* name) const {
  int32_t index = FindSequenceIndex(name);
  return index < 0 ? nullptr : &sequences[index];
}

int32_t AnimationTemplate::FindSequenceIndex(const char* name) const {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < sequenceCount; ++i)
    if (SequenceNameMatches(sequences[i].name, name)) return i;
  return -1;
}

void AnimationTemplate::ComputeSequenceOffset(const char* nameA, const char* nameB) {
  int32_t a = FindSequenceIndex(nameA);
  int32_t b = FindSequenceIndex(nameB);
  if (a < 0 || b < 0 || boneCount <= 0) return;
  AnimationSequence& sequence = sequences[a];
  const float* p = FramePoses(sequences[b].firstFrame)[0].b;
  const float* q = FramePoses(sequence.lastFrame)[0].b;
  sequence.dx = q[9] - p[9];
  sequence.dy = q[10] - p[10];
  sequence.dz = q[11] - p[11];
  // The heading of bone 0 in the ground plane at both ends; a degenerate axis turns nothing,
  // and rounding never takes the cosine outside arccos's range.
  float uLength = std::hypot(p[0], p[6]);
  float vLength = std::hypot(q[0], q[6]);
  if (!(uLength > 0.0f) || !(vLength > 0.0f)) {
    sequence.turn = 0.0f;
    return;
  }
  float ux = p[0] / uLength, uy = p[6] / uLength;
  float vx = q[0] / vLength, vy = q[6] / vLength;
  float turn = std::acos(std::clamp(ux * vx + uy * vy, -1.0f, 1.0f));
  sequence.turn = vx * uy - vy * ux < 0.0f ? -turn : turn;
}

void AnimManager::Load(AnimationTemplate& animation, const char* name) {
  animation.boneCount = optionWord;
  animation.Load(name);
}
