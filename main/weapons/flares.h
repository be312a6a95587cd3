// Small flares drawn additively at a point for a few ticks: cSix, the walk marker on the floor
// where the player clicked (green when the hero can go there, red when not), cStar, which plays
// the six flare textures in turn, and cRing, a ring model flying outward from a point, growing.
// The squares are the model "kwadrat" with the texture of the caller's choosing
// (DrawTexturedSquare, which screens of the interface use too).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/textured_square.h"

class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

constexpr int32_t kStarFrames = 6;

class cStar : public GameObject {
  QUARNEL_REGISTERED_CLASS(cStar)
 public:
  // The class registry's takes the six flare textures (a save does not name them).
  explicit cStar(Scripter* script);
  cStar(const Vec3& position, float size, int32_t tint);
  ~cStar() override;

  int32_t GetTypeCode() override { return kTypeStar; }
  void Update() override;
  void Draw3D() override;

  Vec3 pos = {};
  Vec3 ang = {};  // saved, never used: zero
  float scale = 0.0f;
  float id = 0.0f;   // frame clock, half a frame a tick
  int32_t type = 0;  // 0 green, else red
  int32_t textures[kStarFrames] = {-1, -1, -1, -1, -1, -1};

 private:
  void TakeTextures();
};
QUARNEL_DECLARE_CLASS_LIST(cStar)

class cSix : public GameObject {
  QUARNEL_REGISTERED_CLASS(cSix)
 public:
  // The class registry's takes "disturb.3df" too.
  explicit cSix(Scripter* script);
  cSix(const Vec3& position, float size, int32_t colourKind);
  ~cSix() override;

  int32_t GetTypeCode() override { return kTypeSix; }
  // Grows by step past 150, then shrinks until it would be negative.
  void Update() override;
  void Draw3D() override;

  Vec3 pos = {};
  Vec3 ang = {};
  float scale = 0.0f;
  float step = 0.0f;
  int32_t type = 0;  // 1 red, 0 and 2 green, any other keeps the model colour
  int32_t texture = -1;
};
QUARNEL_DECLARE_CLASS_LIST(cSix)

class cRing : public GameObject {
  QUARNEL_REGISTERED_CLASS(cRing)
 public:
  explicit cRing(Scripter* script) : GameObject(script) {}
  // The model "ring" flying from the position along the angle; without it the ring is marked.
  cRing(const Vec3& position, float angle);
  ~cRing() override;

  int32_t GetTypeCode() override { return kTypeRing; }
  // It moves per drawn frame, not per tick.
  void Draw3D() override;

  Vec3 spos = {};
  Vec3 pos = {};
  Vec3 add = {};
  float ang = 0.0f;
  float scale = 0.0f;
  float speed = 0.0f;
  ModelTemplate* model = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(cRing)

// Made and not added to the world: the caller adds them. CreateRing answers null when the ring
// has no model (the ring is then already deleted).
cStar* CreateStar(const Vec3& position, float size, int32_t tint);
cSix* CreateSix(const Vec3& position, float size, int32_t colourKind);
cRing* CreateRing(const Vec3& position, float angle);
