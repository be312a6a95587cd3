// The tunables of the fighter source, in their registration order (the console and the tunables
// file list them so).
#include "main/gameobj/actor/combat_tunables.h"

#include "main/gameobj/actor/fighter.h"
#include "main/utility/adjust/adjustable.h"

// constinit gives these variables their zeros before any constructor runs, so the registration
// objects below, and start-up code in other source files, find them already initialised.
constinit uint8_t cfcLevelGain[3] = {};
constinit float shocker_width = 0.0f, shocker_level = 0.0f;
// The type must agree in three places: the extern in the header, the definition here and the kind
// of Adjustable that takes the address below.
constinit int32_t blood_particle_count = 0;
constinit float blood_particle_size = 0.0f, blood_vspeed = 0.0f, blood_vspeed_delta = 0.0f,
                blood_speed = 0.0f, blood_speed_delta = 0.0f;
// The axe and redlight groups have the same shape: timeout and range are whole numbers, level and
// displacement can hold fractions.
constinit int32_t attack_axe_flash_timeout = 0, attack_axe_flash_range = 0;
constinit float attack_axe_flash_level = 0.0f, attack_axe_flash_displacement = 0.0f;
constinit int32_t attack_shocker_shocked_timeout = 0;
constinit int32_t attack_redlight_flash_timeout = 0, attack_redlight_flash_range = 0;
constinit float attack_redlight_flash_level = 0.0f, attack_redlight_flash_displacement = 0.0f;
constinit int32_t cutterpill_fighter_die_delay = 0;
// Stands apart from the other blood values because its registration also comes later, after
// cutterpill_fighter_die_delay.
constinit float blood_start_level = 0.0f;
// The flare values repeat the blood group's count, size and four speeds; the integer fade speed
// after them has no blood counterpart.
constinit int32_t flare_particle_count = 0;
constinit float flare_particle_size = 0.0f, flare_vspeed = 0.0f, flare_vspeed_delta = 0.0f,
                flare_speed = 0.0f, flare_speed_delta = 0.0f;
constinit int32_t flare_particle_fade_speed = 0;
constinit int32_t hpeffect_disp = 0;
// Three bytes per colour, the form RGBAdjustable is given; the array's name already yields the
// pointer, so colours are registered without an ampersand.
constinit uint8_t cfcHpGain[3] = {}, cfcHpLoss[3] = {};
constinit float fighter_fire_scale = 0.0f, fighter_fire_intensity = 0.0f,
                fighter_fire_effect_disp = 0.0f;
constinit uint8_t fighter_stunned_color[3] = {};
constinit int32_t fighter_stunned_level = 0;

namespace {
// Nothing refers to these objects by name; they exist for what their constructors do. Within one
// source file constructors run from top to bottom, so a line's place here is its place in the
// registration order, and moving or inserting a line changes the listing.
RGBAdjustable levelGainTunable("cfcLevelGain", cfcLevelGain);
// The quoted name is the key looked up in the tunables file. Changing it here alone leaves the
// variable at 0, with no compile error to tell of it.
FloatAdjustable shockerWidthTunable("shocker_width", &shocker_width);
FloatAdjustable shockerLevelTunable("shocker_level", &shocker_level);
IntAdjustable bloodCountTunable("blood_particle_count", &blood_particle_count);
FloatAdjustable bloodSizeTunable("blood_particle_size", &blood_particle_size);
FloatAdjustable bloodVspeedTunable("blood_vspeed", &blood_vspeed);
FloatAdjustable bloodVspeedDeltaTunable("blood_vspeed_delta", &blood_vspeed_delta);
FloatAdjustable bloodSpeedTunable("blood_speed", &blood_speed);
FloatAdjustable bloodSpeedDeltaTunable("blood_speed_delta", &blood_speed_delta);
IntAdjustable axeTimeoutTunable("attack_axe_flash_timeout", &attack_axe_flash_timeout);
IntAdjustable axeRangeTunable("attack_axe_flash_range", &attack_axe_flash_range);
FloatAdjustable axeLevelTunable("attack_axe_flash_level", &attack_axe_flash_level);
FloatAdjustable axeDisplacementTunable("attack_axe_flash_displacement",
                                       &attack_axe_flash_displacement);
IntAdjustable shockedTimeoutTunable("attack_shocker_shocked_timeout",
                                    &attack_shocker_shocked_timeout);
IntAdjustable redlightTimeoutTunable("attack_redlight_flash_timeout",
                                     &attack_redlight_flash_timeout);
IntAdjustable redlightRangeTunable("attack_redlight_flash_range", &attack_redlight_flash_range);
FloatAdjustable redlightLevelTunable("attack_redlight_flash_level", &attack_redlight_flash_level);
FloatAdjustable redlightDisplacementTunable("attack_redlight_flash_displacement",
                                            &attack_redlight_flash_displacement);
IntAdjustable cutterpillDelayTunable("cutterpill_fighter_die_delay", &cutterpill_fighter_die_delay);
// Kept at this place, and not beside the blood entries above, to hold the registration order.
FloatAdjustable bloodStartTunable("blood_start_level", &blood_start_level);
IntAdjustable flareCountTunable("flare_particle_count", &flare_particle_count);
FloatAdjustable flareSizeTunable("flare_particle_size", &flare_particle_size);
FloatAdjustable flareVspeedTunable("flare_vspeed", &flare_vspeed);
FloatAdjustable flareVspeedDeltaTunable("flare_vspeed_delta", &flare_vspeed_delta);
FloatAdjustable flareSpeedTunable("flare_speed", &flare_speed);
FloatAdjustable flareSpeedDeltaTunable("flare_speed_delta", &flare_speed_delta);
IntAdjustable flareFadeTunable("flare_particle_fade_speed", &flare_particle_fade_speed);
// hpeffect_disp and the fire scale and displacement further down are read nowhere, as the header
// notes, but removing their entries would still change the listing.
IntAdjustable hpeffectDispTunable("hpeffect_disp", &hpeffect_disp);
RGBAdjustable hpGainTunable("cfcHpGain", cfcHpGain);
RGBAdjustable hpLossTunable("cfcHpLoss", cfcHpLoss);
FloatAdjustable fireScaleTunable("fighter_fire_scale", &fighter_fire_scale);
FloatAdjustable fireIntensityTunable("fighter_fire_intensity", &fighter_fire_intensity);
FloatAdjustable fireEffectDispTunable("fighter_fire_effect_disp", &fighter_fire_effect_disp);
RGBAdjustable stunnedColourTunable("fighter_stunned_color", fighter_stunned_color);
IntAdjustable stunnedLevelTunable("fighter_stunned_level", &fighter_stunned_level);
}  // namespace
