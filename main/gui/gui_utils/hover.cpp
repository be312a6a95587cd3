/*
 * Builds the tooltip in one shared buffer that each accepted call overwrites whole; a call refused
 * at the top leaves the earlier text standing.
 */
#include "main/gui/gui_utils/hover.h"

#include <cstdio>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gui/strarray/str_array.h"

constinit char HoverName[kHoverNameSize] = {};

namespace {

constexpr int32_t kHealingType = 20;
constexpr int32_t kHealingText = 576, kSkillText = 577;

const StateReset hoverReset(ResetLayer::kGame, [] { HoverName[0] = '\0'; });

}  // namespace

void SetItemTooltip(GameObject* object, Fighter* fighter) {
  if (object == nullptr || fighter == nullptr || object->IsItem() == 0) return;
  auto& item = static_cast<Item&>(*object);
  const char* name = GetText(item.nameID);
  if (*item.type == kHealingType) {
    snprintf(HoverName, sizeof HoverName, "%s<cyan> +%d%s", name, int(*item.hp),
             GetText(kHealingText));
    return;
  }
  const int32_t level = fighter->GetWeaponSkillLevel(item.nameID);
  // An item that is no weapon gets the plain name even when the skill lookup, which is made before
  // this test, answers 1 or more.
  if (item.IsWeapon() != 0 && level >= 1)
    snprintf(HoverName, sizeof HoverName, "%s<yellow> %s%d", name, GetText(kSkillText), int(level));
  else
    snprintf(HoverName, sizeof HoverName, "%s", name);
}
