// The model transform and its stack for attached parts. Each entry keeps its inverse, computed
// once per change, so the clip planes and the eye reach model space without per-vertex work.
#include "renderapi/pipeline.h"
#include "renderapi/pipeline_math.h"

namespace {

// The current transform from a matrix and translation, with its inverse; marks the pipeline.
void SetCurrent(const Mat3& matrix, const Vec3& translation) {
  PipelineState& s = Pipeline;
  s.model = matrix;
  s.modelTranslation = translation;
  InvertMat3(s.inverseModelMatrix, matrix);
  s.inverseModelTranslation = -Apply(s.inverseModelMatrix, translation);
  s.dirty = 1;
}

TransformStackEntry CurrentEntry() {
  const PipelineState& s = Pipeline;
  return {s.model, s.modelTranslation, s.inverseModelMatrix, s.inverseModelTranslation,
          s.mirrorCount};
}

void RestoreEntry(const TransformStackEntry& entry) {
  PipelineState& s = Pipeline;
  s.model = entry.matrix;
  s.modelTranslation = entry.translation;
  s.inverseModelMatrix = entry.inverse;
  s.inverseModelTranslation = entry.inverseTranslation;
  s.mirrorCount = entry.mirrorCount;
  s.dirty = 1;
}

}  // namespace

void ResetTransforms() { SetModelTransform(IdentityMat3, ZeroVec3, 0); }

void SetModelTransform(const Mat3& matrix, const Vec3& translation, int32_t mirrorCount) {
  PipelineState& s = Pipeline;
  s.mirrorCount = mirrorCount;
  SetCurrent(matrix, translation);
  s.stack[0] = CurrentEntry();
  s.transformStackDepth = 1;
  s.overflowPushes = 0;
}

void PushTransform(const Mat3& local, const Vec3& localTranslation, int32_t mirrorIncrement) {
  PipelineState& s = Pipeline;
  int32_t depth = s.transformStackDepth;
  // The current transform is the top entry's, or an overflowed push's on a full stack.
  Mat3 matrix = Product(s.model, local);
  Vec3 translation = Apply(s.model, s.modelTranslation, localTranslation);
  bool full = depth == kTransformStackCapacity;
  // The entry below the new top remembers the mirror count to come back to.
  if (!full) s.stack[depth - 1].mirrorCount = s.mirrorCount;
  s.mirrorCount += mirrorIncrement;
  SetCurrent(matrix, translation);
  if (full) {
    ++s.overflowPushes;
    return;
  }
  s.stack[depth] = CurrentEntry();
  s.transformStackDepth = depth + 1;
}

void PopTransform() {
  PipelineState& s = Pipeline;
  if (s.overflowPushes > 0) {
    --s.overflowPushes;
  } else if (s.transformStackDepth > 1) {
    --s.transformStackDepth;
  }
  RestoreEntry(s.stack[s.transformStackDepth - 1]);
}
