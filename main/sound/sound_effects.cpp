/*
 * Holds the effects volume and switch and lets the console change them through "svol".
 * SoundClip::Play and SoundChannel::Update multiply by SfxVolume, so a change reaches playing
 * channels at their next update.
 */
#include "main/sound/sound_effects.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/startup_globals.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/sound_reset.h"
#include "main/utility/console/console.h"

constinit double SfxVolume = 1.0;
constinit uint8_t SoundEffectsEnabled = 1;

namespace {
constexpr int kDefaultPercent = 100;
ConsoleCommand svolCommand("svol", SvolCommand);
}  // namespace

void SetSoundEnabled(int on) { SoundEffectsEnabled = on != 0 && SoundAvailable ? 1 : 0; }

void SetSfxVolume(double volume) {
  // clamp would return a NaN unchanged, hence the separate test.
  SfxVolume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

double GetSfxVolume() { return SfxVolume; }

int SoundExists(const char* name) { return SoundDataFile.Contains(name); }

void SvolCommand(const char* text) {
  if (text == nullptr) text = "";
  if (strcasecmp(text, "on") == 0) {
    SoundEffectsEnabled = SoundAvailable ? 1 : 0;
    return;
  }
  if (strcasecmp(text, "off") == 0) {
    SoundEffectsEnabled = 0;
    return;
  }
  int percent = kDefaultPercent;
  // A leading number is enough: "50%" gives 0.5, "250" gives 2.5, which SetSfxVolume holds to 1.0,
  // and an empty text gives 100 percent.
  if (sscanf(text, "%d", &percent) != 1) percent = kDefaultPercent;
  SetSfxVolume(percent * 0.01);
}

void ResetSoundEffects() {
  SfxVolume = 1.0;
  SoundEffectsEnabled = 1;
}
