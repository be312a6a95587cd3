// The combat level manager: its bound variables, restore, per-tick update with the grid key and
// the story's countdowns, the grid geometry before each frame, and its attribute list.
#include "main/gameobj/actor/combat_level_class.h"

#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/required_variable.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/sound/objects/sound.h"

// Runs a combat location from tick to tick. Restore loads the combat map and takes the actor and
// speed scales from its cell size; Update then handles the grid key and steps two chained
// countdowns. When the first reaches 0, Transform changes one fighter and arms the second, whose
// own end opens the story dialog. The countdowns are globals that other code arms, so both the
// reset and Restore put them back to idle.
constinit int32_t TransformationCountdown = kCountdownIdle;
constinit int32_t DialogCountdown = kCountdownIdle;

namespace {

const StateReset countdownReset(ResetLayer::kGame, [] {
  TransformationCountdown = kCountdownIdle;
  DialogCountdown = kCountdownIdle;
});

// One 350th of the cell size is the actor scale, a fiftieth the motion speed.
constexpr float kActorScalePerCell = 0.0028571428f;
constexpr float kSpeedScalePerCell = 0.02f;

// The story's sequence, as data: the actor that transforms, what into, and the dialog after.
constexpr char kTransformedActor[] = "03ch_lilith1";
constexpr char kTransformationModel[] = "03ch_lilith_m.mtm";
constexpr char kTransformationDissolve[] = "lilith";
constexpr char kTransformationIdle[] = "dech";
constexpr char kTransformationSound[] = "transformation";
constexpr int32_t kTransformationSoundDelay = 2;
constexpr char kStoryDialog[] = "03__museum_child_2";
constexpr char kStoryDialogFile[] = "03__museum_child2.dlg";
constexpr char kStorySpeaker[] = "Vuzoz";

// Counts a running countdown down; true on the tick it reaches 0.
bool CountDown(int32_t& countdown) { return countdown > 0 && --countdown == 0; }

void Transform() {
  // Armed before the fighter is looked up, so the dialog still follows when that actor is absent
  // or is no fighter.
  DialogCountdown = kDialogDelayTicks;
  Fighter* fighter = AsFighter(FindActor(kTransformedActor));
  if (fighter != nullptr) {
    *fighter->moveLock = 0;
    *fighter->attackLock = 0;
    fighter->StartMorf(kTransformationModel, kTransformationDissolve, kTransformationIdle);
  }
  Sound().PlaySoundDelayed(kTransformationSound, kTransformationSoundDelay, ZeroVec3, 1.0f);
}

}  // namespace

// Each entry spans 8 bytes, the two int32_t of one pair; the size must change with the array.
QUARNEL_CLASS_ATTRIBUTES(CombatLevel, Level, [](AttributeList& list) {
  list.Bytes<&CombatLevel::p1, 8>("p1");
  list.Bytes<&CombatLevel::pc, 8>("pc");
  list.Bytes<&CombatLevel::oldP1, 8>("oldP1");
  list.Bytes<&CombatLevel::oldPc, 8>("oldPc");
})

CombatLevel::CombatLevel(Scripter* script) : Level(script) {
  // The members are pointers to the script's variables, so a write such as the turn number in
  // Restore changes the variable itself.
  centerX = RequireFloatVariable(script, "centerX");
  centerY = RequireFloatVariable(script, "centerY");
  centerZ = RequireFloatVariable(script, "centerZ");
  rotation = RequireFloatVariable(script, "rotation");
  width = RequireFloatVariable(script, "width");
  height = RequireFloatVariable(script, "height");
  xSize = RequireIntVariable(script, "xSize");
  ySize = RequireIntVariable(script, "ySize");
  turnNo = RequireIntVariable(script, "turnNo");
  killedEnemies = RequireIntVariable(script, "killedEnemies");
  levelMode = RequireIntVariable(script, "levelMode");
  bossmonsterLevel = RequireIntVariable(script, "bossmonsterLevel");
}

void CombatLevel::Restore() {
  // Has to come first: the next line uses the current map without a null test, relying on the load
  // to leave one, if only the default grid.
  LoadCombatMap(GetName());
  // Cells 35 wide give an actor scale of 0.1 and a speed scale of 0.7. Only the size along the
  // columns counts.
  const float cellSize = CurrentCombatMap()->xSize;
  *actorScale = cellSize * kActorScalePerCell;
  *speedScale = cellSize * kSpeedScalePerCell;
  *turnNo = 1;
  // Runs after the map, scales and turn number are set, so whatever it restores already finds the
  // new values.
  Level::Restore();
  ForEachWorldObject([](GameObject& object) {
    if (Fighter* fighter = AsFighter(&object)) fighter->FaceNearestFighter(1);
  });
  // The idle value of -10 fails CountDown's test for a positive number, so neither countdown moves
  // until something arms it.
  TransformationCountdown = kCountdownIdle;
  DialogCountdown = kCountdownIdle;
}

void CombatLevel::Update() {
  Level::Update();
  if (CombatMap* map = CurrentCombatMap()) {
    // The toggle takes an animation step itself, so the else keeps the grid to one step a tick.
    if (KeyPressed(kGridToggleKey) != 0)
      ToggleCombatGridDisplay();
    else if (gridDisplayState != 0)
      map->AnimateGrid();
  }
  if (CountDown(TransformationCountdown)) Transform();
  // Tested after the transformation, so on that tick the fresh 80 already drops to 79 and the
  // dialog opens 79 ticks later.
  if (CountDown(DialogCountdown))
    Gui().StartDialog(kStoryDialog, kStoryDialogFile, kStorySpeaker, 0, 0);
}

void CombatLevel::PreRender() {
  Level::PreRender();
  // Comes after the base step, so the map's values replace whatever that step left in the grid
  // globals and the floor height.
  if (const CombatMap* map = CurrentCombatMap()) map->ApplyGeometry();
}

void CombatLevel::ApplyCamera() {
  Level::ApplyCamera();
  if (const CombatMap* map = CurrentCombatMap()) map->ApplyGeometry();
}

GameObject* CreateCombatLevel(Scripter* script) { return new CombatLevel(script); }

CombatLevel* CurrentCombatLevel() {
  if (CurrentLevel == nullptr || CurrentLevel->IsLevel() == 0) return nullptr;
  // A level manager of another class gives null here, so callers must test the result.
  return dynamic_cast<CombatLevel*>(CurrentLevel);
}
