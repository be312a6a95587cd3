// What the model and animation code reads of higher libraries (the main loop, the sound
// subsystem), installed by the game before main. Null members give the defaults: an
// interpolation fraction of 0 and no sound.
#pragma once

#include "core/mat3.h"

struct ModelServices {
  const float* interpolationFraction = nullptr;  // the main loop's, 0..1 within a tick
  // Starts a positional sound: the channel, or -1 when none is free.
  int (*startSound)(const char* name, const Vec3& position, float volumeFactor) = nullptr;
};
// Replaces every member; the services stay as installed across state resets.
void SetModelServices(const ModelServices& services);
const ModelServices& GetModelServices();
