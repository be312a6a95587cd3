// The sound subsystem's state back to program start, in the one order that frees every clip
// before the task that owns their buffers ends.
#include "main/sound/sound_reset.h"

#include "core/rdzen/state_reset.h"

namespace {

void ResetSound() {
  ResetMusicPlayer();
  ResetSoundChannels();
  ResetSoundTask();
  ResetSoundEffects();
}

const StateReset soundReset(ResetLayer::kSound, ResetSound);

}  // namespace
