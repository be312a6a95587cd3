// Compiled by the include-root tests against one layer's root: an actor header, which the
// actors' layer sees and the game objects' layer below it does not.
#include "main/gameobj/actor/animation_kinds.h"
