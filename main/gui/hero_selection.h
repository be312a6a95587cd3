// The player's choice of hero: the adventure screen's click, the examine and adventure actions.
// Beside the party's own SelectHero (gui_utils/hero_list.h), which only sets the selection, it
// refuses the heroes the player may not take and sounds the choice.
#pragma once

#include <cstdint>

class Fighter;

// Refused (false, nothing changes) for a hero excluded from the enumeration and, with walkMode
// 1, for any hero but nameID 20. Otherwise the hero becomes the selected one and
// "selecthero" sounds.
bool SelectHero(Fighter& hero);
