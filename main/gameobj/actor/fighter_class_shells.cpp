// The attribute lists of the fighter family's registered classes.
#include "main/gameobj/actor/fighter_class_shells.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

namespace fighter_shells {

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterCripple, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterFatman, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGarcia, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGrandma, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGrandmaChild, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterGuard, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterIncubus, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterJudge, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterJudgeChild, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterMessiah, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterPuppet, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterSchizo, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterSmokeRider, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterStinger, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Shogoth, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Obstacle, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(ObstacleItem, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(TimeBomb, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(TimeBombLarge, TimeBomb)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Distractor, Fighter)

}  // namespace fighter_shells
