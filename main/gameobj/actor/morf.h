// The dissolving copy of a model that an actor's model change shows (type code 0): the dissolve
// model playing the actor's idle, its glow and ten glow particles that start one by one. Its
// per-tick step and its drawing (after the 3D pass) belong to the effects (main/weapons).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/animation_player.h"
#include "main/gameobj/gameobj/game_object.h"

class AnimatedTexture;
class ModelTemplate;

constexpr int32_t kMorfParticles = 10;

struct MorfParticle {
  float angle;   // (0..31) x pi/16
  float speed;   // (0..31) / 290 + 0.2
  float rise;    // 4 x ActorScale, growing by ActorScale a tick once active
  float height;  // 200 x ActorScale: the circle's radius
  int32_t active;
  float climb;  // height reached over the effect's point
};

class Morf : public GameObject {
 public:
  // The dissolve model (counted use, its vertex lighting cleared) plays `animation`; an empty
  // model name shows none.
  Morf(const Vec3& position, float heading, const char* dissolveModel, int32_t delay,
       const char* animation);
  ~Morf() override;

  void Update() override;
  void DrawAfter3D() override;

  Vec3 position;
  float heading;
  ModelTemplate* model = nullptr;
  AnimationPlayer player;
  AnimatedTexture* glow = nullptr;  // "poswiata", taken by the first update (counted use)
  ModelTemplate* halo = nullptr;    // "nowy", taken by the first update (counted use)
  int32_t taken = 0;                // 1 once the first update took glow and halo
  float gr, dr;                     // the halo's pulse and its step a tick
  int32_t life, sint, delay;
  int32_t ticks = 0;  // updates so far
  MorfParticle particles[kMorfParticles];
};
