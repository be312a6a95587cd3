// The shadow of an actor: what a location snapshot and a save game keep of a party actor's
// place (its position, heading and walk map), under its script name.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/location_snapshots.h"

class ActorShadow : public ObjectShadow {
 public:
  int32_t GetTypeCode() override { return 1; }
  // The name line, then "x=%f\ny=%f\nz=%f\nangle=%f\nmap=%d\n".
  void Write(DStream& out) override;
  // "name" first, then the floats x, y, z and angle and the int map.
  int32_t ParseKey(const char* key, const char* value) override;

  float x = 0.0f, y = 0.0f, z = 0.0f;
  float angle = 0.0f;
  int32_t map = 0;
};
