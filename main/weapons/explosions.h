// Explosions: the fire ball that impacts, time bombs and barrels start at a point, the
// fireball's own impact, the expanding shock wave and the falling fragment that draws a trail,
// with the tunables of the family (those no effect reads stay registered for the file).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class Trail;
class VariableManager;

class WaveEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(WaveEffect)
 public:
  explicit WaveEffect(Scripter* script) : GameObject(script) {}
  // The model and the texture "wave"; either missing marks it.
  explicit WaveEffect(const Vec3& position);
  ~WaveEffect() override;

  int32_t GetTypeCode() override { return kTypeWaveEffect; }
  void Init() override {}
  // Ends when time reaches wave_timeout (at once for a timeout of 0 or less).
  void Update() override;
  void DrawAfter3D() override;
  // Share of the growth at the current time, 0..1 (1 for a timeout of 0 or less).
  float Growth() const;

  Vec3 pos = {};
  int32_t time = 0;
  float intensity = 0.0f;
  ModelTemplate* mod = nullptr;    // counted use
  AnimatedTexture* txt = nullptr;  // counted use
};
QUARNEL_DECLARE_CLASS_LIST(WaveEffect)

class Shrapnel : public GameObject {
  QUARNEL_REGISTERED_CLASS(Shrapnel)
 public:
  explicit Shrapnel(Scripter* script) : GameObject(script) {}
  // A fragment flying at `velocity` x SpeedScale with its trail, which is added to the world.
  Shrapnel(const Vec3& position, const Vec3& velocity);
  ~Shrapnel() override;

  int32_t GetTypeCode() override { return kTypeShrapnel; }
  void Init() override {}
  void Update() override;
  void ForgetKilledObjects() override;
  void Draw3D() override;

  ModelTemplate* mod = nullptr;  // counted use
  Vec3 pos = {};
  Vec3 velocity = {};
  GameObject* trail = nullptr;
};
QUARNEL_DECLARE_CLASS_LIST(Shrapnel)

// The "explosion1" sprite at the point, through a Delayer so it shows from the next tick: in a
// combat level raised by 700 x ActorScale at 1.0 x explosion_scale, elsewhere at the point at
// 1.5 x explosion_scale.
void SpawnExplosion(const Vec3& position);
// The "KulaExpl" sprite at the point, added at once.
void SpawnKulaExplosion(const Vec3& position);

extern float explosion_scale;
extern float explosion_speed;
extern int32_t wave_timeout;
extern float wave_min_scale;
extern float wave_max_scale;
extern float shrapnel_gravity;
extern int32_t shrapnel_trail_len;
extern float shrapnel_trail_size;
extern float shrapnel_trail_size_fade;
extern float shrapnel_trail_fade_factor;
extern float shrapnel_trail_disp_factor;
extern float shrapnel_trail_color_fade;
extern int32_t shrapnel_trail_update_every;
extern uint8_t shrapnel_trail_color[3];
