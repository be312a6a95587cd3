// The attribute lists of the beams, flames and ground effects: none of their own.
#include "main/weapons/effect_classes.h"

#include "main/gameobj/gameobj/attributes.h"

// Each line names a class and its base and passes no list-filling lambda, so fields such as the
// timer and particles of Flame go unlisted here. WaveEffect and Shrapnel show the other form,
// QUARNEL_CLASS_ATTRIBUTES with a lambda.
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Blaster, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(EBeam, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Fala, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Flame, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FlamePG, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Gaz, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Ion, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Kaluza, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(LStrike, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Laser, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Luk, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Napalm, GameObject)
