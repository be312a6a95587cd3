/*
 * Ties a clickable region of the background to its script and draws a pulsing arrow over the
 * region's centre while a hero is near. Init finds the polygon by the script's area name, Update
 * runs the script's own update and then decides the hint, and DrawAfter3D paints from that
 * decision. The arrow's texture slot and pulse are one state shared by all areas.
 */
#include "main/gameobj/gameobj/active_area.h"

#include <cmath>
#include <string>

#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "renderapi/render_state.h"
#include "renderapi/screen_rects.h"
#include "renderapi/texture_slots.h"
#include "renderapi/vertex_colour.h"

namespace {

struct HintArrowState {
  int32_t texture = -1;
  float pulse = 0.0f;
};
constinit HintArrowState Arrow;

const StateReset hintArrowReset(ResetLayer::kGame, [] { Arrow = HintArrowState(); });

int32_t* BindAreaVariable(Scripter* script, const char* name) {
  int32_t id = FindNameId(name);
  int32_t* value = script != nullptr && id >= 0 ? script->FindIntVariable(id) : nullptr;
  if (value == nullptr) RaiseError("Variable %s not found", name);
  return value;
}

// Measures on the projected screen position, not in the world. The limit itself is outside: a hero
// 150 across and 200 down is exactly 250 away and does not count.
bool HeroNear(int32_t x, int32_t y) {
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    Vec3 position;
    if (!ActiveHeroPosition(i, &position)) continue;
    float sx = 0.0f, sy = 0.0f;
    ProjectToScreen(position, &sx, &sy);
    double dx = double(sx) - x, dy = double(sy) - y;
    if (std::sqrt(dx * dx + dy * dy) < kHintDistance) return true;
  }
  return false;
}

}  // namespace

GameObject* CreateActiveArea(Scripter* script) { return new ActiveArea(script); }

int32_t HintArrowTexture() { return Arrow.texture; }
float HintPulse() { return Arrow.pulse; }

// Swings between 0.5 and 1.0 about every 1.57 seconds; at t = 0 it gives 0.75.
float HintPulseAt(double t) { return float(((std::sin(4.0 * t) + 1.0) * 0.5 + 1.0) * 0.5); }

ActiveArea::ActiveArea(Scripter* script) : GameObject(script) {
  funcID = BindAreaVariable(script, "funcID");
  isLevelSwitch = BindAreaVariable(script, "isLevelSwitch");
  noHint = BindAreaVariable(script, "noHint");
  noExamine = BindAreaVariable(script, "noExamine");
}

void ActiveArea::Init() {
  hintCountdown = kHintCheckTicks;
  hintActive = 0;
  GameObject::Init();
  CallDeclaredFunction(*this, "init");
  // Read after the script's init, which may set the name, and before FindPolygon, which looks the
  // polygon up by it.
  ReadAreaName();
  int32_t update = FindNameId("update");
  updateFunction =
      scripter != nullptr && update >= 0 && scripter->FindFunction(update) != nullptr ? update : -1;
  FindPolygon();
  // Every area raises the arrow's use, so the texture stays while any location uses it.
  std::string arrow = ResourcePath(5, "strzalki.3df");
  Arrow.texture = TxtMan::AddTexture(arrow.c_str());
}

void ActiveArea::FindPolygon() {
  polygon = FindAreaPolygon(areaName.c_str());
  if (polygon != nullptr) polygon->GetCentre(&hintX, &hintY);
}

void ActiveArea::PostInit() { CallDeclaredFunction(*this, "post_init"); }

void ActiveArea::Update() {
  if (updateFunction != -1 && scripter != nullptr) {
    if (DFunction* update = scripter->FindFunction(updateFunction)) {
      // Must stay a named local declared before Invoke, so that it lives through the whole script
      // call.
      DeferDestruction keepObjects;
      scripter->Invoke(update, nullptr);
    }
  }
  if (--hintCountdown < 0) {
    // An area without a polygon has no place to point at.
    hintActive = polygon != nullptr && HeroNear(hintX, hintY) ? 1 : 0;
    hintCountdown = kHintCheckTicks;
  }
  // Tested every tick, after the proximity test, so it overrides a hint already showing. Once
  // cleared, the hint returns only at a later proximity test.
  if (*noHint == 1) hintActive = 0;
  if (Gui().IsCutsceneActive() != 0) hintActive = 0;
}

void ActiveArea::DrawAfter3D() {
  // Set before the early return, so HintPulse keeps moving even when this area shows no arrow.
  Arrow.pulse = HintPulseAt(GetTimeSeconds());
  if (hintActive == 0) return;
  PushBlendMode();
  PushDepthWrite();
  PushDepthTest();
  SetBlendMode(kBlendAdditive);
  SetDepthWrite(0);
  SetDepthTest(0);
  BindTexture(Arrow.texture);
  // Pulse 0.5 gives 17 pixels with a half of 8, pulse 1.0 gives 35 with a half of 17.
  const int32_t arrowSize = int32_t(Arrow.pulse * float(kHintArrowSize));
  const int32_t half = arrowSize / 2;
  // Through the zoom as well as the scroll, so the arrow stays on the zoomed background.
  int32_t cx = hintX, cy = hintY;
  LevelToScreen(&cx, &cy);
  // The arrow dims as it grows: 204 at pulse 0.5, 76 at pulse 1.0, so the value always fits a
  // byte.
  const auto grey = uint8_t(int32_t((1.3 - double(Arrow.pulse)) * 255.0));
  DrawTexturedRect(cx - half, cy - half, arrowSize, arrowSize,
                   PackVertexColour(grey, grey, grey, 255), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
  PopDepthTest();
  PopDepthWrite();
  PopBlendMode();
}

void ActiveArea::Restore() { FindPolygon(); }

// Only the name is refreshed here; the polygon follows at the next Restore or Init.
void ActiveArea::ReadExtraData(DStream& text, DStream& blob) {
  GameObject::ReadExtraData(text, blob);
  ReadAreaName();
}

void ActiveArea::ReadAreaName() {
  int32_t id = FindNameId("areaName");
  ScriptValue value =
      scripter != nullptr && id >= 0 ? scripter->GetVariable(id) : ScriptValue::None();
  areaName = value.type == SV_STRING && value.s != nullptr ? value.s : "N/A";
}
