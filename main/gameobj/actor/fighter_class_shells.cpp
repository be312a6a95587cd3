// The attribute lists of the fighter family's registered classes.
#include "main/gameobj/actor/fighter_class_shells.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace fighter_shells {

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Shogoth, Fighter)

}  // namespace fighter_shells
