// The tooltip: the text the screens draw beside the pointer. The screens empty it at the start
// of their update and whatever lies under the pointer writes it.
#pragma once

#include <cstdint>

class Fighter;
class GameObject;

constexpr int32_t kHoverNameSize = 200;
extern char HoverName[kHoverNameSize];

// The item's name for the fighter: a healing item with the hit points it gives (text 576), a
// weapon the fighter has a skill in with its level (text 577), else the plain name. Nothing
// when either is null. Longer texts are cut to the tooltip's size.
void SetItemTooltip(GameObject* item, Fighter* fighter);
