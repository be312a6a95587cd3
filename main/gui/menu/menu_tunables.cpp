// The menu's 28 tunables, registered in one fixed order when the program starts.
#include <memory>

#include "main/gui/menu/menu_state.h"
#include "main/utility/adjust/adjustable.h"

// constinit makes the compiler insist that these zeros are in place before any start-up code runs,
// so no later initialiser can overwrite a value set during registration.
constinit int32_t quarnel = 0, MENU_H_SPACE = 0, MENU_START_Y = 0, menu_shadow_max_disp = 0;
constinit int32_t menu_nimbrel_color = 0, menu_flare_width = 0, menu_flare_height = 0;
constinit int32_t menu_flare_intensity = 0, menu_fade_intensity = 0, menu_fade_size = 0;
constinit int32_t menu_lens_size = 0, menu_lens_intensity = 0;
constinit float menu_lens_dist = 0.0f;
constinit int32_t menu_lens2_size = 0, menu_lens2_intensity = 0;
constinit float menu_lens2_dist = 0.0f;
constinit int32_t menu_nimbrel_light_intensity = 0, menu_nimbrel_light_ls = 0;
constinit int32_t menu_nimbrel_light_rs = 0, menu_nimbrel_light_ts = 0;
constinit int32_t menu_nimbrel_light_bs = 0;
constinit uint8_t menu_light_color[3] = {};
constinit int32_t menu_selected_intensity = 0, menu_unselected_intensity = 0;
constinit int32_t menu_shadow_dist = 0;
constinit float menu_brightness = 0.0f;
constinit int32_t menu_hide_monster = 0;
constinit float menu_glow_scale = 0.0f;

namespace {

// Selects both the adjustable class and the type the variable's pointer is cast back to.
enum class Kind { kInt, kFloat, kColour };
struct Registration {
  Kind kind;
  const char* name;
  // The pointer has lost its type, so kind must match the variable: a kFloat row naming an int32_t
  // would compile and treat its bits as a float. For kColour it points at the first of three
  // bytes.
  void* variable;
};

// A row's position is its index in Tunables and for MenuTunableName, so moving a row changes the
// registration order too. A new tunable also needs its extern, its definition and a larger
// kMenuTunableCount. Too many rows do not compile, but too few do, leaving kInt rows with a null
// name and variable.
const Registration kRegistrations[kMenuTunableCount] = {
    {Kind::kInt, "quarnel", &quarnel},
    {Kind::kInt, "MENU_H_SPACE", &MENU_H_SPACE},
    {Kind::kInt, "MENU_START_Y", &MENU_START_Y},
    {Kind::kInt, "menu_shadow_max_disp", &menu_shadow_max_disp},
    {Kind::kInt, "menu_nimbrel_color", &menu_nimbrel_color},
    {Kind::kInt, "menu_flare_width", &menu_flare_width},
    {Kind::kInt, "menu_flare_height", &menu_flare_height},
    {Kind::kInt, "menu_flare_intensity", &menu_flare_intensity},
    {Kind::kInt, "menu_fade_intensity", &menu_fade_intensity},
    {Kind::kInt, "menu_fade_size", &menu_fade_size},
    {Kind::kInt, "menu_lens_size", &menu_lens_size},
    {Kind::kInt, "menu_lens_intensity", &menu_lens_intensity},
    {Kind::kFloat, "menu_lens_dist", &menu_lens_dist},
    {Kind::kInt, "menu_lens2_size", &menu_lens2_size},
    {Kind::kInt, "menu_lens2_intensity", &menu_lens2_intensity},
    {Kind::kFloat, "menu_lens2_dist", &menu_lens2_dist},
    {Kind::kInt, "menu_nimbrel_light_intensity", &menu_nimbrel_light_intensity},
    {Kind::kInt, "menu_nimbrel_light_ls", &menu_nimbrel_light_ls},
    {Kind::kInt, "menu_nimbrel_light_rs", &menu_nimbrel_light_rs},
    {Kind::kInt, "menu_nimbrel_light_ts", &menu_nimbrel_light_ts},
    {Kind::kInt, "menu_nimbrel_light_bs", &menu_nimbrel_light_bs},
    {Kind::kColour, "menu_light_color", menu_light_color},
    {Kind::kInt, "menu_selected_intensity", &menu_selected_intensity},
    {Kind::kInt, "menu_unselected_intensity", &menu_unselected_intensity},
    {Kind::kInt, "menu_shadow_dist", &menu_shadow_dist},
    {Kind::kFloat, "menu_brightness", &menu_brightness},
    {Kind::kInt, "menu_hide_monster", &menu_hide_monster},
    {Kind::kFloat, "menu_glow_scale", &menu_glow_scale},
};

// Constant-initialised (empty until the registration), destroyed at exit.
std::unique_ptr<Adjustable> Tunables[kMenuTunableCount];

// Slot i owns the adjustable built from row i. The switch has no default, so a new Kind without a
// case would leave its slot empty.
void RegisterMenuTunables() {
  for (int32_t i = 0; i < kMenuTunableCount; ++i) {
    const Registration& r = kRegistrations[i];
    switch (r.kind) {
      case Kind::kInt:
        Tunables[i] = std::make_unique<IntAdjustable>(r.name, static_cast<int32_t*>(r.variable));
        break;
      case Kind::kFloat:
        Tunables[i] = std::make_unique<FloatAdjustable>(r.name, static_cast<float*>(r.variable));
        break;
      case Kind::kColour:
        Tunables[i] = std::make_unique<RGBAdjustable>(r.name, static_cast<uint8_t*>(r.variable));
        break;
    }
  }
}

// The bool exists for its initialiser, which calls the function as the program starts; the comma
// then yields true.
const bool menuTunablesRegistered = (RegisterMenuTunables(), true);

}  // namespace

const char* MenuTunableName(int32_t index) {
  // Index 27 is the last one accepted; 28 or a negative one gives null, as does an empty slot.
  if (index < 0 || index >= kMenuTunableCount || !Tunables[index]) return nullptr;
  return Tunables[index]->name;
}
