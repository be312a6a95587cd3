// The attribute list of the combat level manager.
#include "main/gameobj/actor/combat_level_class.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"

QUARNEL_CLASS_ATTRIBUTES(CombatLevel, Level, [](AttributeList& list) {
  list.Bytes<&CombatLevel::p1, 8>("p1");
  list.Bytes<&CombatLevel::pc, 8>("pc");
  list.Bytes<&CombatLevel::oldP1, 8>("oldP1");
  list.Bytes<&CombatLevel::oldPc, 8>("oldPc");
})
