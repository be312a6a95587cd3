// What the scriptlet commands call of subsystems not built yet: the dialog lines and two
// screens of the interface, the music player's active slot, and the attack effects of the
// weapons. scriptlet_services_standin.cpp backs them (each call noted through
// NoteStandInCall, nothing shown) until their subsystems replace it.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/weapons/weapon_spawns.h"

class Actor;
class GameObject;

// Dialogs (the interface): line n of the open dialog becomes current; AdvanceDialog answers
// non-zero when the line's time is over, NextDialogLine when it moved on to the next line.
void ShowDialogLine(int32_t line);
int32_t AdvanceDialog();
int32_t NextDialogLine();
void SetDialogSpeakerMarker(int32_t on);
// GUI_Credits::Open and the end-of-demo screen.
void OpenCredits();
void OpenDemoEnd();
// Non-zero lets a skip stop the current voice line (a tunable of the interface).
extern int32_t dialog_sound_control;

// The music player's active slot.
int32_t ActiveMusicSlot();

// The attack effects: an attack shot of the kind from the actor; the electric arc and the
// rocket are the weapons' spawns (main/weapons/weapon_spawns.h).
void CreateStrzalFromScript(int32_t kind, Actor* actor);
// The rocket launcher's tunables (the attack animations').
extern float attack_rocketl_x_disp;
extern float attack_rocketl_y_disp;
extern float attack_rocketl_start_level;
extern float attack_rocketl_scale;

// What tests set of the stand-in: the answers of the two dialog steps.
void SetStandInDialogAnswers(int32_t advance, int32_t next);
