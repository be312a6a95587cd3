/*
 * Switches the interface off and on again and opens screens on top of the current one. Switching
 * off notes the selected hero and leaves no screen current; switching on rebuilds the party, aims
 * the camera at the selected hero and lets CombatLevelFlag choose between the combat and the
 * adventure screen. The give and use openers hand over the item by id, and only after OpenOver has
 * accepted the screen.
 */
#include "main/gui/gui_switch.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_classes.h"

namespace {

constexpr int32_t kKeptState = 2;  // a hero in this state keeps it when the adventure resumes

int32_t IdOf(const GameObject* object) { return object != nullptr ? object->id : -1; }

void ResetRecharges() {
  ForEachWorldObject([](GameObject& object) {
    if (object.IsWeapon() == 0) return;
    // The cast is checked as well as IsWeapon, so Weapon's methods are reached only through an
    // object that really is of that class.
    auto* weapon = dynamic_cast<Weapon*>(&object);
    if (weapon != nullptr && weapon->IsRechargeable() != 0) weapon->ResetRecharge();
  });
}

void RestoreCombatScreen() {
  TheEnemyTurn.active = 0;
  ResetRecharges();
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    Fighter& hero = *ActiveHeroList[i];
    hero.EndDefend();
    hero.ClearCombatStats();
    hero.UpdateCarriedWeapon();
  }
  Screens().combat.Open();
}

void RestoreAdventureScreen() {
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    Fighter& hero = *ActiveHeroList[i];
    hero.linking.linkCnt = 0;
    if (hero.anim.state != kKeptState) hero.SetState(0);
  }
  Screens().adventure.Open();
}

}  // namespace

void DisableGui() {
  KeepSelectedHero();
  gui_panorama = 0;
  ResetGameBoxPanels();
  CurrentGuiProc = nullptr;
}

void EnableGui() {
  // The rebuild has to come first: both restore paths dereference the entries of ActiveHeroList
  // without a null check, and the camera follows a selection that the rebuild may change.
  RefreshHeroList();
  RestoreMainGui();
}

void RestoreMainGui() {
  FocusCameraOn(SelectedHero());
  if (CombatLevelFlag != 0)
    RestoreCombatScreen();
  else
    RestoreAdventureScreen();
}

void ResetGuiState() {
  gui_panorama = 0;
  ResetGameBoxPanels();
}

void OpenAdvGive(GameObject* item) {
  GUI_AdvGive& screen = Screens().advGive;
  // A refused opening leaves the itemId of the screen that is already open untouched; a null item
  // is stored as -1.
  if (OpenOver(screen, screen)) screen.itemId = IdOf(item);
}

void OpenAdvUse(GameObject* item) {
  GUI_AdvUse& screen = Screens().advUse;
  if (OpenOver(screen, screen)) screen.itemId = IdOf(item);
}

void OpenCmbGive(GameObject* item) {
  GUI_CmbGive& screen = Screens().cmbGive;
  if (OpenOver(screen, screen)) screen.itemId = IdOf(item);
}

void OpenCmbUse(GameObject* item) {
  GUI_CmbUse& screen = Screens().cmbUse;
  if (OpenOver(screen, screen)) screen.itemId = IdOf(item);
}

void OpenCmbAttackWith(GameObject* weapon) { Screens().cmbAttack.OpenWithWeapon(weapon); }

void OpenCmbPush() {
  // OpenOver stores whatever screen is current at that moment as the one to return to, so the item
  // list is closed before it.
  Screens().itemList.Close();
  GUI_CmbPush& screen = Screens().cmbPush;
  OpenOver(screen, screen);
}

void OpenDemoEnd() { Screens().demoEnd.Open(0); }

void OpenSafeGui() { Screens().safe.Open(); }
