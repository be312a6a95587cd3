/*
 * Moves the player's choices between the configuration store and the live gamma, shadow, sound,
 * music and renderer state; gamma is only read here and the renderer choice only written.
 */
#include "main/user_settings.h"

#include <cstdio>

#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "main/config_reader.h"
#include "main/sound/objects/sound.h"
#include "renderapi/render_system.h"

constinit uint8_t MusicOffAtStart = 0;
constinit int32_t ShadowOption = 1;
namespace {
const StateReset musicOffReset(ResetLayer::kProgram, [] {
  MusicOffAtStart = 0;
  ShadowOption = 1;
});
}  // namespace
// The extern declaration in the header gives this constant external linkage; without it the name
// would be private to this unit.
constexpr char kConfigKeyPath[] = "Software\\Quarnel\\Config";

namespace {

constexpr uint32_t kGammaTextSize = 200;

float ReadGamma(ConfigReader& config) {
  char text[kGammaTextSize] = "";
  config.GetString("gamma", text, kGammaTextSize);
  // Stays 1.0 when the text is empty or does not begin with a number, because sscanf then stores
  // nothing.
  float gamma = 1.0f;
  sscanf(text, "%f", &gamma);
  return gamma;
}

}  // namespace

void loadSettings() {
  ConfigReader config(kConfigKeyPath);
  SetGamma(ReadGamma(config));
  ShadowOption = int32_t(config.GetUInt("noshadow", 1));
  int32_t sfx = int32_t(config.GetUInt("sfx_volume", 100));
  Sound().SetSoundEnabled(sfx != 0 ? 1 : 0);
  Sound().SetSfxVolume(sfx * 0.01);
  TheMusicPlayer.musicVolume = int32_t(config.GetUInt("music_volume", 100));
  MusicOffAtStart = TheMusicPlayer.musicVolume == 0 ? 1 : 0;
  TheMusicPlayer.voiceVolume = int32_t(config.GetUInt("voice_volume", 85));
}

void saveSettings() {
  ConfigReader config(kConfigKeyPath);
  config.PutUInt("noshadow", uint32_t(ShadowOption));
  if (SoundAvailable) {
    char sfx[32];
    // Undoes the 0.01 scaling of loadSettings; %0.f rounds to a whole number, so 0.85 becomes
    // "85".
    snprintf(sfx, sizeof sfx, "%0.f", Sound().GetSfxVolume() * 100.0);
    config.PutString("sfx_volume", sfx);
    config.PutUInt("music_volume", uint32_t(TheMusicPlayer.musicVolume));
    config.PutUInt("voice_volume", uint32_t(TheMusicPlayer.voiceVolume));
  }
  config.PutUInt("renderer", uint32_t(RendererChoice));
}
