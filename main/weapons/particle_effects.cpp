/*
 * Moves, draws, saves and spawns bursts of textured particles. A constructor fills the particle
 * array, each Update passes the living ones through StepParticle, and the drawing reads the same
 * array without changing it. The rest, fade and sizeFade counters are all measured against
 * particle_rest_time, and whichever ends first marks the particle dead. Dead particles keep their
 * slot, and the effect asks for its own removal after a pass that finds none alive. Saving splits
 * the state: plain attributes go through the registered list, the array through a text line that
 * points at binary records.
 */
#include "main/weapons/particle_effects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/random_source.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/sound/objects/sound.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/bitmap_effect.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"
#include "main/weapons/game_weapons.h"

constinit int32_t particle_rest_time = 0;
constinit int32_t particle_blend_start = 0;
constinit float particle_min_level = 0.0f;

namespace {

IntAdjustable restTunable("particle_rest_time", &particle_rest_time);
IntAdjustable blendTunable("particle_blend_start", &particle_blend_start);
FloatAdjustable minLevelTunable("particle_min_level", &particle_min_level);

constexpr Vec3 kGravity = {0.0f, 0.0f, -0.8f};
// Applied to the size on each flying tick, not to the velocity; after 35 ticks a particle has
// about half its size.
constexpr float kAirShrink = 0.98f;
constexpr float kHitDrawScale = 5.847953216374268f;  // 1 / 0.171
constexpr const char* kBloodSounds[] = {"blood1", "blood2", "blood3"};

// One record as saved: the fields in order, little-endian, the dead byte and three zero bytes.
void EncodeParticle(const Particle& p, uint8_t* out) {
  // The order of these words is the save format: DecodeParticle picks them by index, so both must
  // change together.
  const uint32_t words[10] = {std::bit_cast<uint32_t>(p.position.x),
                              std::bit_cast<uint32_t>(p.position.y),
                              std::bit_cast<uint32_t>(p.position.z),
                              std::bit_cast<uint32_t>(p.size),
                              std::bit_cast<uint32_t>(p.velocity.x),
                              std::bit_cast<uint32_t>(p.velocity.y),
                              std::bit_cast<uint32_t>(p.velocity.z),
                              uint32_t(p.rest),
                              uint32_t(p.fade),
                              uint32_t(p.sizeFade)};
  // Shifting writes the low byte first whatever the machine's byte order: a size of 1.0f,
  // 0x3F800000, becomes 00 00 80 3F.
  for (int32_t w = 0; w < 10; ++w)
    for (int32_t i = 0; i < 4; ++i) out[w * 4 + i] = uint8_t(words[w] >> (8 * i));
  out[40] = p.dead;
  // The caller's buffer is uninitialised, so the padding is cleared to keep stray bytes out of the
  // save. 40 + 1 + 3 makes the 44 of kParticleRecordBytes.
  out[41] = out[42] = out[43] = 0;
}

Particle DecodeParticle(const uint8_t* in) {
  uint32_t words[10];
  for (int32_t w = 0; w < 10; ++w) {
    words[w] = 0;
    for (int32_t i = 0; i < 4; ++i) words[w] |= uint32_t(in[w * 4 + i]) << (8 * i);
  }
  auto f = [&words](int32_t w) { return std::bit_cast<float>(words[w]); };
  return {{f(0), f(1), f(2)},          f(3),
          {f(4), f(5), f(6)},          int32_t(words[7]),
          int32_t(words[8]),           int32_t(words[9]),
          uint8_t(in[40] != 0 ? 1 : 0)};
}

// Adds `step` to a running counter without passing the int range.
int32_t Counted(int32_t counter, int32_t step) {
  // The sum is made in 64 bits, so INT32_MAX plus 1 is clamped back to INT32_MAX instead of
  // overflowing.
  return int32_t(std::clamp(int64_t(counter) + step, int64_t(INT32_MIN), int64_t(INT32_MAX)));
}

// One particle's tick; the answer is whether it counted as alive.
void StepParticle(Particle& p, int32_t fadeSpeed, int32_t sizeFadeSpeed) {
  // A counter at 0 has not started and stays there; one given a non-zero start also runs while the
  // particle is in the air.
  if (p.fade != 0) {
    p.fade = Counted(p.fade, fadeSpeed);
    if (p.fade >= particle_rest_time) p.dead = 1;
  }
  if (p.sizeFade != 0) {
    p.sizeFade = Counted(p.sizeFade, sizeFadeSpeed);
    if (p.sizeFade >= particle_rest_time) p.dead = 1;
  }
  // With a rest time of 5, rest goes from 1 to 5 in four ticks and the fifth kills. A fade at
  // speed 1 reaches 5 on the fourth, so it ends the particle one tick sooner.
  if (p.rest != 0) {
    if (p.rest < particle_rest_time)
      ++p.rest;
    else
      p.dead = 1;
    return;
  }
  // Uses the velocity from before this tick plus half the gravity, so it must precede the velocity
  // update. From z 0 with vz 2, z becomes 1.6 and vz 1.2, then z 2.4 and vz 0.4.
  p.position = {p.position.x + p.velocity.x + kGravity.x * 0.5f,
                p.position.y + p.velocity.y + kGravity.y * 0.5f,
                p.position.z + p.velocity.z + kGravity.z * 0.5f};
  p.velocity = {p.velocity.x + kGravity.x, p.velocity.y + kGravity.y, p.velocity.z + kGravity.z};
  p.size *= kAirShrink;
  // Zero is the hit's own height for ParticleHit, whose positions are relative, and the world's
  // zero for ParticleExplosion. Setting rest stops movement and air shrinking from the next tick,
  // and fade restarts at 1 whatever it had counted.
  if (p.position.z <= 0.0f) {
    p.position.z = 0.0f;
    p.rest = 1;
    p.fade = 1;
  }
}

// A landed splat's alpha: 1 until the fade passes the blend start, then down to 0 at the rest
// time; 1 throughout when the two are equal or the rest time is 0 or less.
float SplatAlpha(int32_t fade) {
  if (particle_rest_time <= 0 || particle_rest_time <= particle_blend_start) return 1.0f;
  if (fade <= particle_blend_start) return 1.0f;
  // With a rest time of 100 and a blend start of 60, a fade of 80 gives 20 / 40 = 0.5.
  return float(particle_rest_time - fade) / float(particle_rest_time - particle_blend_start);
}

float ShrinkFactor(int32_t sizeFade) {
  if (particle_rest_time <= 0) return 1.0f;
  // A sizeFade of 25 with a rest time of 100 leaves 0.75 of the size; a sizeFade of 0 leaves it
  // whole.
  return 1.0f - float(sizeFade) / float(particle_rest_time);
}

}  // namespace

// The particle array is not in this list; it travels through WriteExtraData and ParseExtraKey.
QUARNEL_CLASS_ATTRIBUTES(ParticleEffect, GameObject, [](AttributeList& list) {
  list.Int<&ParticleEffect::particleNo>("particleNo");
  list.Int<&ParticleEffect::fadeSpeed>("fadeSpeed");
  list.Int<&ParticleEffect::sizeFadeSpeed>("sizeFadeSpeed");
  list.Dict<&ParticleEffect::txt>("txt", &AnimatedTextureList());
})

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(ParticleExplosion, ParticleEffect)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(ParticleHit, ParticleEffect)

ParticleEffect::ParticleEffect(int32_t count, const char* name)
    : GameObject(nullptr),
      particleNo(std::max(count, 1)),
      fadeSpeed(1),
      sizeFadeSpeed(1),
      txt(AcquireEffectTexture(name)),
      particles(size_t(std::max(count, 1)), Particle{}) {}

ParticleEffect::~ParticleEffect() { AnimatedTextureList().Release(txt); }

int32_t ParticleEffect::ActiveCount() const {
  // particleNo and the array are loaded separately and may disagree, so the count is held to what
  // the array really has.
  return std::clamp(particleNo, 0, int32_t(particles.size()));
}

void ParticleEffect::Update() {
  if (particleNo <= 0) {
    to_kill = 1;
    return;
  }
  bool alive = false;
  for (int32_t i = 0; i < ActiveCount(); ++i) {
    Particle& p = particles[size_t(i)];
    if (p.dead != 0) continue;
    StepParticle(p, fadeSpeed, sizeFadeSpeed);
    // Set even when this step has just killed the particle, so the effect is marked for removal
    // one update after its last particle dies.
    alive = true;
  }
  if (!alive) to_kill = 1;
}

void ParticleEffect::DrawAfter3D() {
  if (txt == nullptr) return;
  for (int32_t i = 0; i < ActiveCount(); ++i) {
    const Particle& p = particles[size_t(i)];
    if (p.dead != 0) continue;
    Canvas().DrawFrame(*txt, {p.position, 0, p.size});
  }
}

void ParticleEffect::WriteExtraData(DStream& text, DStream& blob) {
  const int32_t count = int32_t(particles.size());
  char line[64];
  // The offset has to be taken before the records are written, as it names where the first one
  // starts. The count is the whole array, dead particles included, not ActiveCount.
  snprintf(line, sizeof line, "particles=%d,%d\n", count, blob.Tell());
  text.WriteText(line);
  uint8_t record[kParticleRecordBytes];
  for (const Particle& p : particles) {
    EncodeParticle(p, record);
    blob.Write(record, kParticleRecordBytes);
  }
}

int32_t ParticleEffect::ParseExtraKey(const char* key, const char* value, DStream& blob) {
  if (strcmp(key, "particles") != 0) return GameObject::ParseExtraKey(key, value, blob);
  int32_t count = 0, offset = 0;
  char end = 0;
  // The trailing %c catches leftovers: "12,340" fills two fields and passes, "12,340x" fills three
  // and is refused.
  if (sscanf(value, "%d,%d%c", &count, &offset, &end) != 2) {
    KernelWarning("Particles \"%s\": not a count and an offset", value);
    return 1;
  }
  // Computed in 64 bits, because a damaged count such as 100000000 times 44 would not fit in 32.
  // The checks come before the allocation.
  const int64_t bytes = int64_t(count) * kParticleRecordBytes;
  if (count < 0 || count > kMaxSavedParticles || offset < 0 ||
      int64_t(offset) + bytes > int64_t(blob.Size())) {
    KernelWarning("Particles \"%s\": outside the saved data", value);
    return 1;
  }
  // Read into a separate array, so a refused line leaves the particles as they were. The return of
  // 1 on refusal keeps the key from reaching the base class.
  std::vector<Particle> loaded(size_t(count), Particle{});
  blob.Seek(offset);
  uint8_t record[kParticleRecordBytes];
  for (Particle& p : loaded) {
    blob.Read(record, kParticleRecordBytes);
    p = DecodeParticle(record);
  }
  particles = std::move(loaded);
  return 1;
}

ParticleExplosion::ParticleExplosion(const Vec3& position, int32_t count, const char* name,
                                     float size)
    : ParticleEffect(count, name) {
  for (Particle& p : particles) {
    // For non-negative random values each component is a whole number from -10 to 9. All three can
    // be 0, and the direction is then straight up instead of a division by zero.
    Vec3 d = {float(GameRandom() % 20 - 10), float(GameRandom() % 20 - 10),
              float(GameRandom() % 20 - 10)};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    d = length > 0.0f ? Vec3{d.x / length, d.y / length, d.z / length} : Vec3{0.0f, 0.0f, 1.0f};
    const float speed = float(GameRandom() % 70 + 30) * 0.01f;
    p.position = position;
    p.size = size;
    // Speed lies between 0.30 and 0.99, so the added 2 keeps vz above 1 and every particle rises
    // at first.
    p.velocity = {d.x * speed, d.y * speed, d.z * speed + 2.0f};
  }
}

ParticleHit::ParticleHit(const Vec3& hit, const Vec3& source, int32_t count, const char* name,
                         int32_t fadeStart, int32_t sizeFadeStart, float size, float spread,
                         float vzBase, float vzRange, float speedBase, float speedRange)
    : ParticleEffect(count, name), origin(hit) {
  const float heading0 = std::atan2(source.y - hit.y, source.x - hit.x);
  for (Particle& p : particles) {
    p.position = {0.0f, 0.0f, blood_start_level};
    p.size = size;
    // A non-zero start would make DrawAfter3D treat the particle as landed while it still flies;
    // SpawnParticleHit passes 0.
    p.fade = fadeStart;
    p.sizeFade = sizeFadeStart;
    // Steps through the fan in hundredths, centred on the source: a spread of 1 radian gives
    // offsets from -0.5 to 0.49.
    const float heading = heading0 - spread / 2.0f + float(GameRandom() % 100) * spread / 100.0f;
    const float speed = float(GameRandom() % 100) * speedRange / 100.0f + speedBase;
    const float vz = float(GameRandom() % 100) * vzRange / 100.0f + vzBase;
    // vz is multiplied by the speed as well, so it acts as a slope: faster particles keep the same
    // angle of climb.
    p.velocity = {std::cos(heading) * speed, std::sin(heading) * speed, vz * speed};
  }
  Sound().StartSound(kBloodSounds[GameRandom() % 3], origin, 1.0f);
}

void ParticleHit::DrawAfter3D() {
  if (txt == nullptr) return;
  // Scales only the offsets from the origin, not the particle size. An ActorScale of 0.171 makes
  // the factor 1.
  const float spread = ActorScale * kHitDrawScale;
  for (int32_t i = 0; i < ActiveCount(); ++i) {
    const Particle& p = particles[size_t(i)];
    if (p.dead != 0) continue;
    const bool flying = p.fade == 0;
    // Flying particles alternate between frames 1 and 2 by index, so each keeps its frame in the
    // air; landed ones use frame 3.
    const int32_t frame = flying ? 1 + i % 2 : 3;
    const float size = p.size * (flying ? 0.7f : 1.0f) * ShrinkFactor(p.sizeFade);
    const float alpha = flying ? 1.0f : SplatAlpha(p.fade);
    const Vec3 at = {origin.x + p.position.x * spread, origin.y + p.position.y * spread,
                     origin.z + p.position.z * spread};
    Canvas().DrawFrame(*txt, {at, frame, size, alpha});
  }
}

ParticleHit* SpawnParticleHit(const ParticleBurst& b) {
  auto* hit = new ParticleHit(b.at, b.source, b.count, b.texture, 0, b.sizeFadeStart, b.size,
                              b.spread, b.vspeed, b.vspeedDelta, b.speed, b.speedDelta);
  // A fadeSpeed of 0 in the burst keeps the constructor's 1, so it cannot be used to switch the
  // fade off.
  if (b.fadeSpeed != 0) hit->fadeSpeed = b.fadeSpeed;
  return static_cast<ParticleHit*>(AddEffect(hit));
}

ParticleExplosion* SpawnParticleExplosion(const Vec3& position, int32_t count, const char* name,
                                          float size) {
  return static_cast<ParticleExplosion*>(
      AddEffect(new ParticleExplosion(position, count, name, size)));
}

void GameWeapons::SpawnParticleBurst(const ParticleBurst& burst) { SpawnParticleHit(burst); }
