/*
 * Manages what a loaded model holds and answers lookups on it: links by name, boxes by frame, and
 * the file's own transform. Animations are shared through AnimationList, so SetAnimation gives
 * back the old use before it takes over the new one. boxTable only points into the bound animation
 * and is set or cleared together with it. Free unbinds the animation that way before it deletes
 * the arrays.
 */
#include "main/bitmapengine/model_template.h"

#include <cmath>
#include <cstring>

#include "core/rdzen/log.h"

void ModelTemplate::FreeSubMeshes() {
  // Last to first, as the array is destroyed.
  for (int32_t i = subMeshCount - 1; i >= 0; --i) subMeshes[i].Destroy();
  delete[] subMeshes;
  subMeshes = nullptr;
  subMeshCount = 0;
}

void ModelTemplate::FreeLinksAndBones() {
  delete[] links;
  links = nullptr;
  linkCount = 0;
  delete[] BoneTable;
  BoneTable = nullptr;
}

void ModelTemplate::Free() {
  SetAnimation(nullptr);
  FreeSubMeshes();
  FreeLinksAndBones();
  boneCount = 0;
  position = angles = {0.0f, 0.0f, 0.0f};
  scale = 1.0f;
  memset(staticBox, 0, sizeof staticBox);
}

void ModelTemplate::SetAnimation(AnimationTemplate* newAnimation) {
  // Rebinding the same animation works because the caller brings a use of its own: two uses drop
  // to one and the object stays.
  if (animation != nullptr) AnimationList().Release(animation);
  animation = nullptr;
  boxTable = nullptr;
  if (newAnimation == nullptr) return;
  if (newAnimation->boneCount != boneCount) {
    // Read before Release, which frees newAnimation if this was its last use.
    int32_t bones = newAnimation->boneCount;
    AnimationList().Release(newAnimation);
    RaiseError("Model %s has %d bones; its animation was loaded for %d", name, boneCount, bones);
  }
  animation = newAnimation;
  UpdateBoxTable();
}

void ModelTemplate::UpdateBoxTable() {
  boxTable = animation != nullptr ? animation->BoxTable() : nullptr;
}

const ModelLink* ModelTemplate::GetLink(int32_t index) const {
  return index >= 0 && index < linkCount ? &links[index] : nullptr;
}

int32_t ModelTemplate::FindLink(const char* linkName) const {
  if (linkName == nullptr) return -1;
  for (int32_t i = 0; i < linkCount; ++i)
    if (strncmp(links[i].name, linkName, kLinkNameSize - 1) == 0) return i;
  return -1;
}

void ModelTemplate::ClearVertexLight() {
  for (int32_t s = 0; s < subMeshCount; ++s) {
    MeshTemplate& mesh = subMeshes[s];
    for (int32_t f = 0; mesh.faces != nullptr && f < mesh.faceCount; ++f)
      mesh.faces[f].a = mesh.faces[f].b = mesh.faces[f].c = mesh.faces[f].d = 0.0f;
  }
}

const float* ModelTemplate::GetBox(int32_t index) const {
  // With no frames, the clamp below would end at index -1. Otherwise index 12 of a 10-frame
  // animation gives frame 9, and -1 gives frame 0.
  if (boxTable == nullptr || animation == nullptr || animation->frameCount <= 0) return staticBox;
  if (index < 0) index = 0;
  if (index >= animation->frameCount) index = animation->frameCount - 1;
  return boxTable + int64_t(index) * kModelBoxFloats;
}

void ModelTemplate::GetLocalTransform(Mat3* matrix, Vec3* translation) const {
  float ca = std::cos(angles.x), sa = std::sin(angles.x);
  float cb = std::cos(angles.y), sb = std::sin(angles.y);
  float cc = std::cos(angles.z), sc = std::sin(angles.z);
  const Mat3 rx = {{1, 0, 0, 0, ca, -sa, 0, sa, ca}};
  const Mat3 ry = {{cb, 0, -sb, 0, 1, 0, sb, 0, cb}};
  const Mat3 rz = {{cc, -sc, 0, sc, cc, 0, 0, 0, 1}};
  Mat3 m;
  Mat3Multiply(m, rx, ry);
  Mat3Multiply(m, m, rz);
  // The rotation does not touch the translation: scale 2 and position (1, 0, 3) give (2, 0, 6).
  Mat3Scale(m, scale);
  *matrix = m;
  *translation = {scale * position.x, scale * position.y, scale * position.z};
}
