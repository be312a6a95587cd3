// The monsters' turn (and the staging of scripted entrances before a battle), the wait for the
// heroes' last actions before it, the counter-attack handed to a defending hero and the camera
// steps that follow the acting monster.
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class Fighter;
class GameObject;

constexpr int32_t kMonstersTurn = 0, kStaging = 1;

class GUI_MonstersTask : public GUI_Proc, public StackedScreen {
 public:
  int32_t Update() override;
  void DrawScene() override;
  void FollowCamera() override;
  // Music slot 0, the caption removed, the walk range recomputed, the previous screen back.
  void Close();

  uint8_t mode = kMonstersTurn;
  int32_t captionId = -1;
};

class GUI_CmbWaitForEnd : public GUI_Proc {
 public:
  void Open() override;
  // Waits while a hero acts; then every hero finishes and the monsters' turn opens.
  int32_t Update() override;
  void FollowCamera() override;
};

// GUI_CmbWaitForEnd current, without a previous screen.
void OpenCmbWaitForEnd();
// The monsters' task over the current screen: music slot 1, in mode 0 the caption, and the
// enemy turn started.
void OpenMonstersTask(int32_t mode);
// A defending hero answers an attack: selected, text 516, out of the stance and the attack
// screen with its weapon (or the fist). Nothing without a hero or a weapon.
void StartHeroCounterAttack(Fighter* hero);

// One easing step of the view towards a cell, or the middle of a fighter and a cell.
void FollowCellCamera(int32_t col, int32_t row);
void FollowFighterAndCellCamera(GameObject* fighter, int32_t col, int32_t row);
// The camera step of the monsters' turn: which follow runs for the enemy turn's records (tests).
enum class MonstersCamera { kEventCell, kTargetView, kActingFighter };
MonstersCamera ChooseMonstersCamera();
