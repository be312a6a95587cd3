/*
 * Sets up and tears down a dissolve effect and leaves its behaviour to the weapons service. The
 * constructor takes the model and seeds the particles, Update and DrawAfter3D pass the object on,
 * and the destructor releases the glow, halo and model.
 */
#include "main/gameobj/actor/morf.h"

#include "core/angles.h"
#include "core/random_source.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/weapon_services.h"

Morf::Morf(const Vec3& at, float turn, const char* dissolveModel, int32_t ticks,
           const char* animation)
    : GameObject(nullptr),
      position(at),
      heading(turn),
      gr(morf_gr),
      dr(morf_dr),
      life(morf_life),
      sint(morf_sint),
      delay(ticks) {
  // Without a model name, model stays null and the player gets no template.
  if (dissolveModel != nullptr && dissolveModel[0] != '\0') {
    model = AcquireModel(dissolveModel);
    model->ClearVertexLight();
    player.SetTemplate(model->animation);
    player.Play(animation, 1, 1, 0, 0, 1);
  }
  for (MorfParticle& particle : particles) {
    // 32 steps of pi / 16 cover the full circle: a draw of 8 gives pi / 2.
    particle.angle = float(GameRandom() % 32) * kPiF / 16.0f;
    particle.speed = float(GameRandom() % 32) / 290.0f + 0.2f;
    particle.rise = 4.0f * ActorScale;
    particle.height = 200.0f * ActorScale;
    particle.active = 0;
    particle.climb = 0.0f;
  }
}

Morf::~Morf() {
  ReleaseAnimatedTexture(glow);
  ReleaseModel(halo);
  ReleaseModel(model);
}

void Morf::Update() { Weapons().Update(*this); }

void Morf::DrawAfter3D() { Weapons().Draw3D(*this); }
