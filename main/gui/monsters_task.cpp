// The monsters' turn, the wait before it, the counter-attack and the monsters' camera.
#include "main/gui/monsters_task.h"

#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/enemy_turn.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon.h"

namespace {

constexpr int32_t kMusicFade = 30;
constexpr int32_t kMonsterTurnText = 518, kCounterText = 516;
constexpr int32_t kHalfWidth = 320, kHalfHeight = 240;
constexpr float kEase = 6.0f;
constexpr float kPointRise = 160.0f;
constexpr int32_t kEventCellFollowed = 2;

GUI_MonstersTask& Task() { return Screens().monstersTask; }

// The cell's point is lifted by kPointRise, scaled by ActorScale, before it is projected, so the
// camera aims above the cell's ground point and not at it.
void CellPointOnScreen(int32_t col, int32_t row, float* x, float* y) {
  Vec3 point;
  CellToWorld(float(col), float(row), &point);
  point.z += kPointRise * ActorScale;
  ProjectToScreen(point, x, y);
}

// Each call moves the view a sixth of the way that is left: with scrollX 0 and x 380 the centre
// goes from 320 to 330, so scrollX becomes 10. The conversion to int drops the fraction, so from
// positive scroll values a move to the right or down stops once fewer than 6 pixels remain.
void EaseCentreTowards(float x, float y) {
  const float sx = float(TheBitmapEngine.scrollX), sy = float(TheBitmapEngine.scrollY);
  const float cx = sx + kHalfWidth + (x - (sx + kHalfWidth)) / kEase;
  const float cy = sy + kHalfHeight + (y - (sy + kHalfHeight)) / kEase;
  TheBitmapEngine.SetScroll(int32_t(cx - kHalfWidth), int32_t(cy - kHalfHeight));
}

}  // namespace

void OpenCmbWaitForEnd() { Screens().cmbWaitForEnd.Open(); }

void GUI_CmbWaitForEnd::Open() { CurrentGuiProc = this; }

int32_t GUI_CmbWaitForEnd::Update() {
  if (AnyHeroDelaying()) return 0;
  // The heroes' actions are finished before the monsters' task opens, because opening it starts
  // the enemy turn at once.
  for (int32_t i = 0; i < ActiveHeroCount; ++i) ActiveHeroList[i]->FinishAction();
  OpenMonstersTask(kMonstersTurn);
  return 1;
}

void GUI_CmbWaitForEnd::FollowCamera() { CombatFollowCamera(); }

void OpenMonstersTask(int32_t mode) {
  GUI_MonstersTask& task = Task();
  // When OpenOver refuses, nothing below may run: the music, the caption and the enemy turn belong
  // to an opened task.
  if (!OpenOver(task, task)) return;
  task.mode = uint8_t(mode == kStaging ? kStaging : kMonstersTurn);
  Sound().SelectSlot(TheMusicPlayer, 1, kMusicFade);
  // Staging shows no caption and keeps -1, which Close takes as nothing to remove.
  task.captionId = -1;
  if (task.mode == kMonstersTurn)
    task.captionId = ShowScreenCaption(kMonsterTurnText, cfcMonsterTurn);
  StartEnemyTurn(task.mode);
}

void GUI_MonstersTask::Close() {
  Sound().SelectSlot(TheMusicPlayer, 0, kMusicFade);
  // The caption is held by id and looked up here, so one that has already left the world is simply
  // not found.
  if (GameObject* caption = captionId >= 0 ? FindObjectById(captionId) : nullptr)
    caption->to_kill = 1;
  captionId = -1;
  Screens().combat.RefreshWalkRange();
  ReturnToPrevious(*this);
}

int32_t GUI_MonstersTask::Update() {
  CombatGuiStep();
  // UpdateEnemyTurn stands first in the condition so that it runs in both modes; its result closes
  // the task only in staging.
  if (UpdateEnemyTurn() != 0 && mode == kStaging) Close();
  return 1;
}

void GUI_MonstersTask::DrawScene() { DrawAiOverlay(TileFlashValue()); }

// The order is a priority: a followed event cell wins over the target view, and the acting fighter
// is the fallback when neither applies.
MonstersCamera ChooseMonstersCamera() {
  if (TheEnemyTurn.turnObjectsPending == kEventCellFollowed) return MonstersCamera::kEventCell;
  if (TheAiOverlay.overlayTimer > 0) return MonstersCamera::kTargetView;
  return MonstersCamera::kActingFighter;
}

void GUI_MonstersTask::FollowCamera() {
  const EnemyTurnState& turn = TheEnemyTurn;
  switch (ChooseMonstersCamera()) {
    case MonstersCamera::kEventCell:
      FollowCellCamera(turn.eventCol, turn.eventRow);
      break;
    case MonstersCamera::kTargetView:
      FollowFighterAndCellCamera(turn.currentFighter, TheAiOverlay.targetCol,
                                 TheAiOverlay.targetRow);
      break;
    case MonstersCamera::kActingFighter:
      FollowObjectCamera(turn.currentFighter);
      break;
  }
}

void FollowCellCamera(int32_t col, int32_t row) {
  float x = 0.0f, y = 0.0f;
  CellPointOnScreen(col, row, &x, &y);
  EaseCentreTowards(x, y);
}

void FollowFighterAndCellCamera(GameObject* fighter, int32_t col, int32_t row) {
  // Without a fighter the view stays where it is for this tick.
  if (fighter == nullptr) return;
  float fx = 0.0f, fy = 0.0f, cx = 0.0f, cy = 0.0f;
  CameraPointOf(*fighter, &fx, &fy);
  CellPointOnScreen(col, row, &cx, &cy);
  // The aim is the midpoint of the two screen points: a fighter at x 100 and a cell at x 500 give
  // 300.
  EaseCentreTowards((fx + cx) / 2.0f, (fy + cy) / 2.0f);
}

void StartHeroCounterAttack(Fighter* hero) {
  if (hero == nullptr) return;
  // An empty hand or an item that is no weapon falls back to the fist. IsWeapon is asked before
  // the cast, and a failed cast leaves null, which ends the counter below.
  GameObject* item = hero->carried.RHandItem;
  Weapon* weapon =
      item != nullptr && item->IsWeapon() != 0 ? dynamic_cast<Weapon*>(item) : FistWeapon();
  // Without a weapon there is nothing to answer with: the stance stays as it is.
  if (weapon == nullptr) return;
  SelectHero(hero);
  // The hero's angle is stored before the animation is queued and the attack screen opens, and the
  // flag marks it as set.
  CounterTurnBackAngle.set = true;
  CounterTurnBackAngle.angle = *hero->angle;
  SpawnCaptionOver(*hero, kCounterText, cfcCounter);
  hero->QueueAnimationByKind("defend_end", 0, 1, 0);
  hero->QueueState(TwoHandedInHand(*hero) ? 1 : 0);
  hero->UpdateCarriedWeapon();
  Screens().cmbAttack.OpenWithWeapon(weapon);
}
