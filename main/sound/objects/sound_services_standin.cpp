// Stand-in for the movie player: plays nothing. Deleted by the real code.
#include "main/sound/objects/game_sound.h"

int GameSound::PlayMovie(const char*, int32_t, int32_t, int32_t) { return 0; }
