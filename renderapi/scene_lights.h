// Scene lights: the location's point lights read from its ".lts" file, the ambient and
// directional colours and the shadow light, and the point-light record that the location's
// lights and the game objects' dynamic lights share, so the model lighting treats both alike.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class DStream;

struct OmniLight {
  Vec3 localPosition;  // in the space of the model being lit, written by the model lighting
  float colour[3];     // red, green, blue, normally 0 to 1
  float falloff;       // 1 / (radius x model scale)^2, written with localPosition
  float specular;      // weight in the specular colours: 1.0 for attached dynamic lights
  Vec3 worldPosition;
  float radius;  // the light's reach in world units
};
static_assert(sizeof(OmniLight) == 48, "twelve floats");

constexpr int32_t kSceneLightCapacity = 1024;

// The location's lights; records 0 to count - 1 are in force. Records are reused from
// location to location, so a light line that reads only in part keeps the rest of the
// record's previous occupant.
struct SceneLightState {
  OmniLight lights[kSceneLightCapacity];
  int32_t count;             // SceneLightCount, 0..1024
  Vec3 shadowLightPosition;  // ShadowLightPosition: world position of the shadow light
};
extern SceneLightState SceneLights;

// The model lighting's record. It lives here because the lights file and the console set its
// colours; the model lighting (main/bitmapengine) fills the rest for each model it lights.
struct ModelLightingState {
  float ambient[3];            // base colour of every lit vertex
  Vec3 lightDirection;         // the directional light in the lit model's space, unit length
  float directionalColour[3];  // colour of the directional light
  Vec3 sphereCentre;           // world-space bounding sphere of the lit model
  float sphereRadius;
  Mat3 worldToModel;
  Vec3 worldToModelTranslation;
  Vec3 worldLightDirection;  // (1.0, 0.3, 0.7), not normalised
};
extern ModelLightingState ModelLighting;

// The game objects' dynamic lights in use, in the order of their pool's used list. The pool
// lives in the game library above the renderer, so it installs itself here; without it there
// are no dynamic lights.
struct DynamicLightSource {
  int32_t (*count)();
  OmniLight* (*light)(int32_t index);
};
void SetDynamicLightSource(const DynamicLightSource& source);
int32_t DynamicLightCount();
// Light i of the lights in use, 0 <= i < DynamicLightCount(); null otherwise.
OmniLight* DynamicLight(int32_t index);

// Reads the location's lights file: the loose "dat\NAME\other\NAME.lts" in development mode,
// else the entry "NAME.lts" of the level's data file. Without a file the location has no
// lights and every other value stays.
void LoadLights(const char* levelName);
// The lines of a lights file, in their fixed order. A count beyond the table is held to it;
// a line that does not read as its place expects changes nothing.
void ReadSceneLights(DStream& stream);
