// What the model and animation code (a lower library) reads of the main loop and the sound
// subsystem, installed before main.
#include "main/bitmapengine/model_services.h"

#include "main/main_loop.h"
#include "main/sound/objects/sound.h"

namespace {

int StartModelSound(const char* name, const Vec3& position, float volume) {
  return Sound().StartSound(name, position, volume);
}

struct InstallModelServices {
  InstallModelServices() {
    ModelServices services;
    services.interpolationFraction = &InterpolationFraction;
    services.startSound = &StartModelSound;
    SetModelServices(services);
  }
};
const InstallModelServices installModelServices;

}  // namespace
