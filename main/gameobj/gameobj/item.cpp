/*
 * Implements objects that lie on the floor or are carried by an actor. Much of an item's state
 * lives in its script instance: the constructor binds pointer fields straight to the script's
 * variables, so code and script read and write the same storage. Init runs the script and then
 * loads the icon and model it names, PostInit puts the item in its owner's slot, and after a load
 * ReadExtraData brings owner, animation and box pose back in step. Drawing, screen rectangle and
 * walk circle are all worked out from the bound position.
 */
#include "main/gameobj/gameobj/item.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/rdzen/clock.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/model_brightness.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/carried_items.h"
#include "main/gameobj/actor/level_walk_maps.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "renderapi/render_state.h"

namespace {

constexpr int32_t kGlintCheckTicks = 10;
constexpr int32_t kWalkTargetRight = 15;  // Restore's default walk target, from the position
constexpr int32_t kWalkTargetUp = 15;
constexpr int32_t kPlacedWalkTargetDown = 20;  // SetPos's, below the point
constexpr int32_t kDrawAllSubMeshes = 100000;
constexpr int32_t kBoxBlendTicks = 8;

// The 27 variables in their binding order: the first missing one is the one reported.
struct BoundVariable {
  const char* name;
  // Exactly one of the two is set in each entry; it picks both the type looked up in the script
  // and the field that takes the address.
  float* Item::*floatField;
  int32_t* Item::*intField;
};
constexpr BoundVariable kBoundVariables[] = {
    {"x", &Item::x, nullptr},
    {"y", &Item::y, nullptr},
    {"z", &Item::z, nullptr},
    {"funcID", nullptr, &Item::funcID},
    {"scale", &Item::scale, nullptr},
    {"angle", &Item::angle, nullptr},
    {"place", nullptr, &Item::place},
    {"radius", nullptr, &Item::radius},
    {"two_handed", nullptr, &Item::two_handed},
    {"type", nullptr, &Item::type},
    {"counter", nullptr, &Item::counter},
    {"hp", nullptr, &Item::hp},
    {"armor", nullptr, &Item::armor},
    {"prFire", nullptr, &Item::prFire},
    {"prElect", nullptr, &Item::prElect},
    {"prDist", nullptr, &Item::prDist},
    {"prEnergy", nullptr, &Item::prEnergy},
    {"prFreeze", nullptr, &Item::prFreeze},
    {"prTranq", nullptr, &Item::prTranq},
    {"prGas", nullptr, &Item::prGas},
    {"prFlam", nullptr, &Item::prFlam},
    {"visible", nullptr, &Item::visible},
    {"walk_x", nullptr, &Item::walk_x},
    {"walk_y", nullptr, &Item::walk_y},
    {"walk_angle", &Item::walk_angle, nullptr},
    {"effect_time", nullptr, &Item::effect_time},
    {"effect_power", nullptr, &Item::effect_power},
};

// The script's text variable when it is a text, else null.
const char* ScriptText(Scripter* script, const char* name) {
  int32_t id = FindNameId(name);
  if (script == nullptr || id < 0) return nullptr;
  ScriptValue value = script->GetVariable(id);
  return value.type == SV_STRING ? value.s : nullptr;
}

void CopyText(char (&destination)[kItemTextSize], const char* text) {
  snprintf(destination, sizeof destination, "%s", text);
}

// The statistics count every optional call, made or not (CallDeclaredFunction counts those it
// makes).
void CountedCall(GameObject& object, const char* function, const ScriptValue* args = nullptr) {
  if (DeclaresScriptFunction(object, function) == 0) {
    ++GameClock.ScriptCallsThisTick;
    return;
  }
  CallDeclaredFunction(object, function, args);
}

}  // namespace

VariableManager& ItemVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
    list.Char<&Item::ownedByHero>("ownedByHero");
    list.Float<&Item::size>("size");
    list.Int<&Item::blink>("blink");
    list.Int<&Item::blink_check_freq>("blink_check_freq");
    // Each is a pair of 32-bit screen coordinates. Values such as place and hp are absent here
    // because they are script variables, which SaveBody writes in a section of their own.
    list.Bytes<&Item::p, 8>("p");
    list.Bytes<&Item::pw, 8>("pw");
    list.Dict<&Item::model>("model", &ModelManager());
  });
}

GameObject* CreateItem(Scripter* script) { return new Item(script); }

bool ScriptWorldPosition(GameObject& object, Vec3* position) {
  if (object.scripter == nullptr) return false;
  float* coordinates[3] = {};
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    int32_t id = FindNameId(names[i]);
    coordinates[i] = id >= 0 ? object.scripter->FindFloatVariable(id) : nullptr;
    // The output is written only once all three are found, so a false answer leaves it as it was.
    if (coordinates[i] == nullptr) return false;
  }
  *position = {*coordinates[0], *coordinates[1], *coordinates[2]};
  return true;
}

// The sine's sign is dropped and the rest scaled into the range from flash_min to 1: with
// flash_min 0.4 a sine of -0.5 gives 0.5 * 0.6 + 0.4 = 0.7.
float ItemGlintBrightness(double t) {
  return float(std::fabs(std::sin(t * double(flash_speed))) * (1.0 - double(flash_min)) +
               double(flash_min));
}

void SetItemOwner(GameObject& item, const char* owner) {
  if (auto* carried = dynamic_cast<Item*>(&item)) carried->SetOwner(owner);
}

Item::Item(Scripter* script) : GameObject(script) {
  int32_t update = FindNameId("update");
  updateFunction =
      script != nullptr && update >= 0 && script->FindFunction(update) != nullptr ? update : -1;
  for (const BoundVariable& bound : kBoundVariables) {
    int32_t id = FindNameId(bound.name);
    if (bound.floatField != nullptr) {
      // A null script and an unknown name end in the same error; with a null script it names x,
      // the first entry.
      float* value = script != nullptr && id >= 0 ? script->FindFloatVariable(id) : nullptr;
      if (value == nullptr) RaiseError("Variable %s not found", bound.name);
      this->*bound.floatField = value;
    } else {
      int32_t* value = script != nullptr && id >= 0 ? script->FindIntVariable(id) : nullptr;
      if (value == nullptr) RaiseError("Variable %s not found", bound.name);
      this->*bound.intField = value;
    }
  }
}

Item::~Item() {
  // Both came from shared lists through Acquire, so they are given back and not deleted; the
  // script instance goes later, in the base destructor.
  SpriteList().Release(icon);
  ModelManager().Release(model);
}

void Item::WriteAttributes(DStream& text, DStream& blob) {
  WriteAttributeList(ItemVariables(), text, blob, *this);
  GameObject::WriteAttributes(text, blob);
}

VariableManager* Item::GetVariableManager() { return &ItemVariables(); }

void Item::Init() {
  GameObject::Init();
  *place = kItemPlaceNew;
  *scale = 1.0f;
  *visible = 0;
  // The script runs after the defaults for place, scale and visible are set, so it can replace
  // them, and before Owner, spriteFile and meshFile are read, so it can choose them.
  CountedCall(*this, "class_init");
  CountedCall(*this, "init");
  ReadOwner();
  SpriteList().Release(icon);
  icon = nullptr;
  const char* sprite = ScriptText(scripter, "spriteFile");
  if (sprite != nullptr && sprite[0] != '\0') {
    std::string path = ResourcePath(0, sprite);
    icon = SpriteList().Acquire(path.c_str());
  }
  ModelManager().Release(model);
  model = nullptr;
  const char* mesh = ScriptText(scripter, "meshFile");
  if (mesh != nullptr && mesh[0] != '\0') {
    std::string path = ResourcePath(4, mesh);
    model = ModelManager().Acquire(path.c_str());
  }
  if (model != nullptr) animation.SetTemplate(model->animation);
}

void Item::PostInit() {
  CountedCall(*this, "post_init");
  CountedCall(*this, "post_init_box");
  GameObject* owner = FindObjectByName(ownerName);
  if (owner == nullptr || owner->IsActor() == 0) return;
  // The slot is the item's own place number; SetPlace empties the slot by that same number.
  PutInCarriedSlot(*owner, this, *place);
  if (owner->IsHero() == 0 && model != nullptr) UpdateCarriedWeapon(*owner);
}

void Item::ReadOwner() {
  const char* owner = ScriptText(scripter, "Owner");
  CopyText(ownerName, owner != nullptr ? owner : "n/a");
  // Never cleared: an item once a hero's stays the party's.
  if (owner != nullptr) {
    GameObject* actor = FindObjectByName(owner);
    if (actor != nullptr && actor->IsActor() != 0 && actor->IsHero() != 0) ownedByHero = 1;
  }
  const char* animationName = ScriptText(scripter, "useAnim");
  CopyText(useAnim, animationName != nullptr ? animationName : "n/a");
}

void Item::SetOwner(const char* owner) {
  ScriptValue argument = ScriptValue::String(owner != nullptr ? owner : "");
  CallDeclaredFunction(*this, "SetOwner", &argument);
  // ownerName is not taken from the argument but read back from the script's Owner, so it follows
  // what the script made of the call.
  ReadOwner();
}

void Item::Update() {
  if (updateFunction != -1 && scripter != nullptr) {
    if (DFunction* update = scripter->FindFunction(updateFunction)) {
      DeferDestruction keepObjects;
      scripter->Invoke(update, nullptr);
    }
  }
  // Keeps counting down while the item is invisible, hence the stop at the lowest int. Reset to
  // 10, it goes below zero on the 11th update, which is when the heroes are measured again.
  if (blink_check_freq > std::numeric_limits<int32_t>::min()) --blink_check_freq;
  if (*visible != 0 && blink_check_freq < 0) {
    blink = 0;
    const Vec3 here = Position();
    // A flash_range of 100 at an ActorScale of 0.5 lights the item for a hero closer than 50;
    // exactly 50 does not.
    const double range = double(flash_range) * double(ActorScale);
    for (int32_t i = 0; i < ActiveHeroCount; ++i) {
      Vec3 hero;
      if (!ActiveHeroPosition(i, &hero)) continue;
      double dx = double(hero.x) - here.x, dy = double(hero.y) - here.y;
      double dz = double(hero.z) - here.z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) < range) {
        blink = 1;
        break;
      }
    }
    blink_check_freq = kGlintCheckTicks;
  }
  // After a cutscene the glint stays off until the next distance check.
  if (Gui().IsCutsceneActive() != 0) blink = 0;
  animation.Update(Position());
}

// Shared by Draw3D and ResetScreenRect, so the rectangle is measured where the model is drawn.
void Item::PlaceForDrawing() { PlaceModel(Position(), *angle, *scale * ActorScale); }

void Item::Draw3D() {
  if (model == nullptr || *place != kItemPlaceFloor) return;
  PlaceForDrawing();
  if (*visible == 0 || blink == 0) {
    model->Render(&animation, 0, 0, 0, kDrawAllSubMeshes);
    return;
  }
  PushBlendMode();
  SetBlendMode(kBlendAlpha);
  ModelBrightnessFactor = ItemGlintBrightness(GetTimeSeconds());
  model->Render(&animation, 0, 0, 0, kDrawAllSubMeshes);
  // Later models draw at full brightness.
  ModelBrightnessFactor = 1.0f;
  PopBlendMode();
}

void Item::ResetScreenRect() {
  // Without a drawn model the rectangle is the empty one, which adds no dirty rows.
  if (model == nullptr || *place != kItemPlaceFloor) return GameObject::ResetScreenRect();
  PlaceForDrawing();
  int32_t rect[4] = {-1, -1, -1, -1};
  model->GetScreenBounds(rect, animation.frame);
  boundingRect = {rect[0], rect[1], rect[2], rect[3]};
}

int32_t Item::IsPersistent() {
  return *place > 0 && (ownedByHero != 0 || *place == kItemPlaceParty) ? 1 : 0;
}

void Item::Restore() {
  float sx = 0.0f, sy = 0.0f;
  ProjectToScreen(Position(), &sx, &sy);
  p[0] = SaturateToInt(sx);
  p[1] = SaturateToInt(sy);
  pw[0] = *walk_x;
  pw[1] = *walk_y;
  // Both at 0 means no target was set. An item projected to (200, 150) then gets (215, 135),
  // written to the script's variables as well, so the next Restore finds it set.
  if (*walk_x == 0 && *walk_y == 0) {
    pw[0] = SaturateToInt(double(p[0]) + kWalkTargetRight);
    pw[1] = SaturateToInt(double(p[1]) - kWalkTargetUp);
    *walk_x = pw[0];
    *walk_y = pw[1];
  }
}

void Item::ReadExtraData(DStream& text, DStream& blob) {
  // LoadBody comes here last, so the script variables are already loaded when ReadOwner and
  // PoseBox use them.
  GameObject::ReadExtraData(text, blob);
  ReadOwner();
  // A model read from a save has no player binding yet; the model Init bound may be gone.
  AnimationTemplate* bound = model != nullptr ? model->animation : nullptr;
  if (animation.animation != bound) animation.SetTemplate(bound);
  PoseBox();
}

void Item::PoseBox() {
  const AnimationSequence* box = animation.FindSequence("box");
  if (box == nullptr) return;
  // With funcID 1 the box is posed at offset 0, otherwise at the end of its sequence: frames 10 to
  // 25 give offset 15.
  const int32_t first = *funcID == 1 ? 1 : 0;
  animation.Play("box", 0, 1, first, kBoxBlendTicks, 0);
  animation.Seek(first != 0 ? 0 : box->lastFrame - box->firstFrame);
}

void Item::SetPlace(int32_t newPlace) {
  if (newPlace == kItemPlaceFloor) {
    // The owner's script call may destroy objects: they stay valid memory until it is over.
    DeferDestruction keepObjects;
    // Found before SetOwner, which replaces ownerName. The slot is emptied by the old place
    // number, so the new one is stored last.
    GameObject* owner = FindObjectByName(ownerName);
    SetOwner("");
    if (owner != nullptr && owner->IsActor() != 0) EmptyCarriedSlot(*owner, *place);
  }
  *place = newPlace;
}

void Item::SetPos(const char* areaName, int32_t pointIndex, float height) {
  const AreaPolygon* polygon = FindAreaPolygon(areaName);
  // An index of -1 stands for the control point and 0 to count - 1 for the polygon's points; the
  // control point leaves angle as it was.
  if (polygon == nullptr || pointIndex < -1 || pointIndex >= polygon->count) return;
  if (pointIndex == -1) {
    *x = float(polygon->controlPoint.x);
    *y = float(polygon->controlPoint.y);
  } else {
    *x = float(polygon->points[pointIndex].x);
    *y = float(polygon->points[pointIndex].y);
    *angle = polygon->angles[pointIndex];
  }
  // x and y hold screen coordinates from here until ScreenToFloor turns them into world ones, so
  // everything that needs the screen point comes before that call.
  const int32_t sx = SaturateToInt(*x), sy = SaturateToInt(*y);
  // The cell under the point, read only inside the map: outside it the floor is at 0.
  int32_t cellHeight = 0;
  WalkMapView map = GetWalkMapView(0);
  // Negative points are refused before dividing, since -5 / 20 is 0 and would pass as the first
  // column.
  if (map.cells != nullptr && map.cellSize > 0 && sx >= 0 && sy >= 0) {
    // With cells of 20, the point (100, 50) is column 5, row 2, and is read at row 3, column 6:
    // the stored indices are shifted by one in each direction.
    int32_t column = sx / map.cellSize, row = sy / map.cellSize;
    if (column < map.width && row < map.height)
      cellHeight = map.cells[int64_t(row + 1) * map.stride + column + 1].Height();
  }
  p[0] = sx;
  p[1] = sy;
  *walk_x = sx;
  *walk_y = SaturateToInt(double(sy) + kPlacedWalkTargetDown);
  pw[0] = *walk_x;
  pw[1] = *walk_y;
  ScreenToFloor(x, y, z, height + FloorHeight + float(cellHeight));
}

void Item::MarkWalkCircle(int32_t walkMap, int32_t walkable) {
  // A radius of 1 or less marks nothing. The circle is worked out afresh from position, projection
  // and radius, so a later call meets the same cells only while these are unchanged.
  if (*radius <= 1) return;
  float sx = 0.0f, sy = 0.0f;
  ProjectToScreen(Position(), &sx, &sy);
  if (walkable != 0)
    ::EnableWalkCircle(walkMap, SaturateToInt(sx), SaturateToInt(sy), *radius);
  else
    ::DisableWalkCircle(walkMap, SaturateToInt(sx), SaturateToInt(sy), *radius);
}

void Item::EnableWalkCircle(int32_t walkMap) { MarkWalkCircle(walkMap, 1); }
void Item::DisableWalkCircle(int32_t walkMap) { MarkWalkCircle(walkMap, 0); }
