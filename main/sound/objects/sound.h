// The sound in use, what the game calls through the interface of sound_services.h: the one
// installed, else the game's own (GameSound, game_sound.h).
#pragma once

#include "main/sound/sound_services.h"

SoundServices& Sound();
// Installs another sound (a test's double); null, and the state reset, put the game's own back.
void SetSoundServices(SoundServices* services);
