// What the model and animation code (a lower library) reads of the main loop and the sound
// subsystem, installed before main.
#include "main/bitmapengine/model_services.h"

#include "main/main_loop.h"
#include "main/sound/sound_services.h"

namespace {

struct InstallModelServices {
  InstallModelServices() {
    ModelServices services;
    services.interpolationFraction = &InterpolationFraction;
    services.startSound = &StartSound;
    SetModelServices(services);
  }
};
const InstallModelServices installModelServices;

}  // namespace
