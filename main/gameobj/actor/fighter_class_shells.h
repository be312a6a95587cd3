// The fighter family's registered class that nothing creates (Shogoth), with its base, type code
// and empty attribute list, for the class registry. It lives in its own namespace so a real
// class could land beside it.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

namespace fighter_shells {

class Shogoth : public Fighter {
  QUARNEL_REGISTERED_CLASS(Shogoth)
 public:
  explicit Shogoth(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Shogoth)

}  // namespace fighter_shells
