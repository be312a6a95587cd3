// Particle effects: an owned array of small textured particles that fly under gravity, land on
// the floor, rest and fade. ParticleHit is the spray of blood or flares at a hit, flying towards
// the attacker's side; ParticleExplosion a burst in all directions. The array is saved in the
// save game's binary companion, field by field.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class Scripter;
class VariableManager;
struct ParticleBurst;

constexpr int32_t kParticleRecordBytes = 44;
constexpr int32_t kMaxSavedParticles = 4096;

struct Particle {
  Vec3 position;  // relative to the origin for ParticleHit
  float size;
  Vec3 velocity;
  int32_t rest;      // 0 flying, else ticks on the floor from 1
  int32_t fade;      // 0 not fading, else counts up by fadeSpeed
  int32_t sizeFade;  // 0 not shrinking, else counts up by sizeFadeSpeed
  uint8_t dead;
};

class ParticleEffect : public GameObject {
  QUARNEL_REGISTERED_CLASS(ParticleEffect)
 public:
  // The class registry's: no particles, no texture until the save gives them.
  explicit ParticleEffect(Scripter* script) : GameObject(script) {}
  // `count` zeroed particles (at least 1) of the effect texture.
  ParticleEffect(int32_t count, const char* name);
  ~ParticleEffect() override;

  int32_t GetTypeCode() override { return kTypeParticleEffect; }
  void Update() override;
  void DrawAfter3D() override;
  // "particles=<count>,<offset>" and the records at that offset of the blob.
  void WriteExtraData(DStream& text, DStream& blob) override;
  // Takes a "particles" line only with a count of 0..4096 whose records lie inside the blob;
  // any other is logged and left.
  int32_t ParseExtraKey(const char* key, const char* value, DStream& blob) override;

  // Particles the update and the drawing walk: particleNo, never past the array.
  int32_t ActiveCount() const;

  int32_t particleNo = 0;
  int32_t fadeSpeed = 0;
  int32_t sizeFadeSpeed = 0;
  AnimatedTexture* txt = nullptr;  // counted use
  std::vector<Particle> particles;
};
QUARNEL_DECLARE_CLASS_LIST(ParticleEffect)

class ParticleExplosion : public ParticleEffect {
  QUARNEL_REGISTERED_CLASS(ParticleExplosion)
 public:
  explicit ParticleExplosion(Scripter* script) : ParticleEffect(script) {}
  // A burst from the position, every particle of the size.
  ParticleExplosion(const Vec3& position, int32_t count, const char* name, float size);
};
QUARNEL_DECLARE_CLASS_LIST(ParticleExplosion)

class ParticleHit : public ParticleEffect {
  QUARNEL_REGISTERED_CLASS(ParticleHit)
 public:
  explicit ParticleHit(Scripter* script) : ParticleEffect(script) {}
  // The spray at `hit` towards `source` over `spread` radians; plays a blood sound.
  ParticleHit(const Vec3& hit, const Vec3& source, int32_t count, const char* name,
              int32_t fadeStart, int32_t sizeFadeStart, float size, float spread, float vzBase,
              float vzRange, float speedBase, float speedRange);
  void DrawAfter3D() override;

  Vec3 origin = {};  // not saved: a loaded hit draws round the world origin
};
QUARNEL_DECLARE_CLASS_LIST(ParticleHit)

// The hit rules' spray, added to the world.
ParticleHit* SpawnParticleHit(const ParticleBurst& burst);
// A burst at the position, added to the world.
ParticleExplosion* SpawnParticleExplosion(const Vec3& position, int32_t count, const char* name,
                                          float size);

extern int32_t particle_rest_time;
extern int32_t particle_blend_start;
extern float particle_min_level;  // registered; nothing reads it
