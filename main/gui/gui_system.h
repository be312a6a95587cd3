// The interface's screens: one object of each screen class, made together at the game's
// initialisation (MakeGuiSystem) and freed by the shutdown (FreeGuiSystem). Screens() makes them
// when nothing has yet (a test, a tool), so every caller finds them.
#pragma once

#include "main/gui/adventure_screens.h"
#include "main/gui/combat_action_screens.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/cutscene_screen.h"
#include "main/gui/dialog_screen.h"
#include "main/gui/examine_screens.h"
#include "main/gui/monsters_task.h"
#include "main/gui/panel_screens.h"
#include "main/gui/safe_screen.h"

struct GuiScreens {
  GUI_AdventureProc adventure;
  GUI_AdvGive advGive;
  GUI_AdvUse advUse;
  GUI_ExamineProc examine;
  GUI_ExamineBoxProc examineBox;
  GUI_SafeProc safe;
  GUI_Dialogs dialogs;
  GUI_AdvCutscene cutscene;
  GUI_Credits credits;
  GUI_DemoEND demoEnd;
  GUI_CombatProc combat;
  GUI_CmbAttack cmbAttack;
  GUI_CmbPush cmbPush;
  GUI_CmbFacing cmbFacing;
  GUI_CmbGive cmbGive;
  GUI_CmbUse cmbUse;
  GUI_MonstersTask monstersTask;
  GUI_CmbWaitForEnd cmbWaitForEnd;
  GUI_CmbVictory cmbVictory;
  GUI_CmbGameOver cmbGameOver;
  GUI_CombatRaport combatRaport;
  GUI_HeroStats heroStats;
  GUI_WeaponSkill weaponSkill;
  GUI_ItemList itemList;
  GUI_GiveMan giveMan;
};

GuiScreens& Screens();
void MakeGuiSystem();
// No screen is current afterwards.
void FreeGuiSystem();
