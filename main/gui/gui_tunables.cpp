/*
 * Defines the interface's adjustable variables and ties them to names through one table. During
 * static initialisation a single loop walks the table and makes an adjustable or a console command
 * for each row. The object goes into one of two parallel arrays under the row's index, and the
 * name lookup tries both arrays at that index.
 */
#include "main/gui/gui_tunables.h"

#include <memory>

#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/console/console.h"

// constinit guarantees that these hold their zeros before any dynamic initialisation runs, so no
// later initialiser can overwrite a value that is set through an adjustable.
constinit uint8_t cftEnemyWalkRange[3] = {}, cftPlayerWalkRange[3] = {}, cftFreeTileFrame[3] = {};
constinit uint8_t cftAttackRange[3] = {}, cftEffectRange[3] = {}, cftTileCross[3] = {};
constinit uint8_t cftTilePGCross[3] = {}, cftFighterArea[3] = {};
constinit uint8_t cftGameOver[3] = {}, cftGameOverChoose[3] = {}, cftGameOverSelected[3] = {};
constinit uint8_t cftVictory[3] = {}, cfcMonsterTurn[3] = {}, cfcPlayerTurn[3] = {};
constinit uint8_t cfcCounter[3] = {};
constinit int32_t safe_key_start_x = 0, safe_key_start_y = 0, safe_key_width = 0;
constinit int32_t safe_key_height = 0;
constinit int32_t gui_dialog_y = 0, gui_dialog_width = 0, gui_dialog_height = 0;
constinit int32_t gui_dialog_text_y = 0;
constinit uint8_t dialog_c[3] = {};
constinit int32_t dialog_a = 0;
constinit float tile_flash_min = 0.0f, tile_flash_max = 0.0f, tile_flash_speed = 0.0f;

void DialogSetBlendingCommand(const char*) { Gui().ApplyDialogBlending(); }

namespace {

enum class Kind { kInt, kFloat, kColour, kCommand };
// The variable pointer is untyped and is cast by kind without a check, so the kind must match what
// it points to. Commands leave the variable null and set the handler; the other kinds do the
// reverse.
struct Registration {
  Kind kind;
  const char* name;
  void* variable;
  ConsoleHandler handler;
};

// The registration order is part of the design: the tunables file and the console list follow
// it.
const Registration kRegistrations[kGuiRegistrationCount] = {
    {Kind::kInt, "walkMode", &walkMode, nullptr},
    {Kind::kColour, "cftEnemyWalkRange", cftEnemyWalkRange, nullptr},
    {Kind::kColour, "cftPlayerWalkRange", cftPlayerWalkRange, nullptr},
    {Kind::kColour, "cftFreeTileFrame", cftFreeTileFrame, nullptr},
    {Kind::kColour, "cftAttackRange", cftAttackRange, nullptr},
    {Kind::kColour, "cftEffectRange", cftEffectRange, nullptr},
    {Kind::kColour, "cftTileCross", cftTileCross, nullptr},
    {Kind::kColour, "cftTilePGCross", cftTilePGCross, nullptr},
    {Kind::kColour, "cftFighterArea", cftFighterArea, nullptr},
    {Kind::kColour, "cftGameOver", cftGameOver, nullptr},
    {Kind::kColour, "cftGameOverChoose", cftGameOverChoose, nullptr},
    {Kind::kColour, "cftGameOverSelected", cftGameOverSelected, nullptr},
    {Kind::kColour, "cftVictory", cftVictory, nullptr},
    {Kind::kColour, "cfcMonsterTurn", cfcMonsterTurn, nullptr},
    {Kind::kInt, "safe_key_start_x", &safe_key_start_x, nullptr},
    {Kind::kInt, "safe_key_start_y", &safe_key_start_y, nullptr},
    {Kind::kInt, "safe_key_width", &safe_key_width, nullptr},
    {Kind::kInt, "safe_key_height", &safe_key_height, nullptr},
    {Kind::kInt, "gui_dialog_y", &gui_dialog_y, nullptr},
    {Kind::kInt, "gui_dialog_width", &gui_dialog_width, nullptr},
    {Kind::kInt, "gui_dialog_height", &gui_dialog_height, nullptr},
    {Kind::kInt, "gui_dialog_text_y", &gui_dialog_text_y, nullptr},
    {Kind::kInt, "dialog_sound_control", &dialog_sound_control, nullptr},
    {Kind::kColour, "dialog_c", dialog_c, nullptr},
    {Kind::kInt, "dialog_a", &dialog_a, nullptr},
    {Kind::kInt, "gui_panorama", &gui_panorama, nullptr},
    {Kind::kInt, "gui_panorama_height", &gui_panorama_height, nullptr},
    {Kind::kColour, "cfcPlayerTurn", cfcPlayerTurn, nullptr},
    {Kind::kCommand, "Dialog_SetBlending", nullptr, DialogSetBlendingCommand},
    {Kind::kColour, "cfcCounter", cfcCounter, nullptr},
    {Kind::kFloat, "tile_flash_min", &tile_flash_min, nullptr},
    {Kind::kFloat, "tile_flash_max", &tile_flash_max, nullptr},
    {Kind::kFloat, "tile_flash_speed", &tile_flash_speed, nullptr},
    {Kind::kCommand, "GUI_Lang", nullptr, GuiLangCommand},
};

// Constant-initialised (empty until the registration), destroyed at exit.
std::unique_ptr<Adjustable> Tunables[kGuiRegistrationCount];
// Shares its indices with Tunables: row 28, Dialog_SetBlending, is held here while Tunables[28]
// stays empty.
std::unique_ptr<ConsoleCommand> Commands[kGuiRegistrationCount];

void RegisterGuiTunables() {
  // A new row needs kGuiRegistrationCount raised with it. Too many rows do not compile, but too
  // few leave zeroed rows at the end, which would pass for kInt with a null name and a null
  // variable.
  for (int32_t i = 0; i < kGuiRegistrationCount; ++i) {
    const Registration& r = kRegistrations[i];
    switch (r.kind) {
      case Kind::kInt:
        Tunables[i] = std::make_unique<IntAdjustable>(r.name, static_cast<int32_t*>(r.variable));
        break;
      case Kind::kFloat:
        Tunables[i] = std::make_unique<FloatAdjustable>(r.name, static_cast<float*>(r.variable));
        break;
      case Kind::kColour:
        // A colour row names an array, which decays to a pointer to its first byte. The length is
        // lost here, so the array must have room for all three colour bytes.
        Tunables[i] = std::make_unique<RGBAdjustable>(r.name, static_cast<uint8_t*>(r.variable));
        break;
      case Kind::kCommand:
        Commands[i] = std::make_unique<ConsoleCommand>(r.name, r.handler);
        break;
    }
  }
}

// The comma expression runs the registration for its effect and then yields true. The table holds
// only constants and both arrays are constant-initialised, so all three are ready when this runs.
const bool guiTunablesRegistered = (RegisterGuiTunables(), true);

}  // namespace

// Gives null for an index outside 0 to 33 and for one that neither array has filled. Index 28
// passes the empty Tunables slot and is answered from Commands.
const char* GuiRegistrationName(int32_t index) {
  if (index < 0 || index >= kGuiRegistrationCount) return nullptr;
  if (Tunables[index]) return Tunables[index]->name;
  if (Commands[index]) return Commands[index]->name;
  return nullptr;
}
