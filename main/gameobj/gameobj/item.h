// Items: what the party finds, picks up, carries, equips and uses (keys, medicine, armour,
// boxes, and through Weapon every weapon). A lying item (place 0) is a 3D model on the floor
// that glints when a hero comes near; a carried one is an icon in the inventory and may sit in
// an actor's hand, on its head or on its torso. Most of its values are its script's variables,
// bound by name at construction; made from ".itm" object files.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/animation_player.h"
#include "main/gameobj/gameobj/game_object.h"

class ModelTemplate;
class Sprite;

constexpr int32_t kItemTextSize = 64;  // owner and animation names: 63 characters and the end

// The values of the script variable "place" with a fixed meaning; other positive values are
// the inventory screens' own.
enum ItemPlace : int32_t {
  kItemPlaceNew = -1,  // set by Init before the script's "init"
  kItemPlaceFloor = 0,
  kItemPlaceLeftHand = 10,
  kItemPlaceRightHand = 11,
  kItemPlaceHead = 12,
  kItemPlaceTorso = 13,
  kItemPlaceParty = 200,  // kept with the party without a hero owner
};

class Item : public GameObject {
 public:
  // Binds the script's 27 variables (a missing one is fatal: "Variable %s not found").
  explicit Item(Scripter* script);
  // Gives back the icon and the model.
  ~Item() override;

  const char* GetClassName() override { return "Item"; }
  void WriteAttributes(DStream& text, DStream& blob) override;
  VariableManager* GetVariableManager() override;
  void Init() override;
  void Update() override;
  int32_t GetTypeCode() override { return kTypeItem; }
  void PostInit() override;
  void Draw3D() override;
  void ResetScreenRect() override;
  int32_t IsItem() override { return 1; }
  // With a positive place and a hero owner, or at place 200.
  int32_t IsPersistent() override;
  void NotifyEditMode(int32_t) override {}
  // The screen position again, and the walk target 15 right and up of it when none is set.
  void Restore() override;
  // The default, then the owner and a box's pose.
  void ReadExtraData(DStream& text, DStream& blob) override;

  // "Owner" and "useAnim" again; a hero owner makes the item the party's for good.
  void ReadOwner();
  // The script's "SetOwner" with the name, then ReadOwner.
  void SetOwner(const char* owner);
  // Placing on the floor (0) takes the item from its owner's hand, head or torso first.
  void SetPlace(int32_t newPlace);
  // On point `pointIndex` of the area (-1: its control point, heading kept), at `height` above
  // the floor there; an unknown area or an index outside -1 .. count - 1 changes nothing.
  void SetPos(const char* areaName, int32_t pointIndex, float height);
  // Marks (or clears) the walk map's cells within "radius" of the item; nothing for a radius of
  // 1 or less.
  void EnableWalkCircle(int32_t walkMap);
  void DisableWalkCircle(int32_t walkMap);

  Vec3 Position() const { return {*x, *y, *z}; }

  // Attributes, in the order of the class's list.
  uint8_t ownedByHero = 0;
  float size = 0.0f;
  int32_t blink = 0;
  int32_t blink_check_freq = 10;
  int32_t p[2] = {0, 0};           // screen position
  int32_t pw[2] = {0, 0};          // walk target
  ModelTemplate* model = nullptr;  // counted use of the model list's entry

  AnimationPlayer animation;
  int32_t updateFunction = -1;
  // Bound script variables.
  float* x = nullptr;
  float* y = nullptr;
  float* z = nullptr;
  int32_t* funcID = nullptr;
  float* scale = nullptr;
  float* angle = nullptr;
  int32_t* place = nullptr;
  int32_t* radius = nullptr;
  int32_t* two_handed = nullptr;
  int32_t* type = nullptr;
  int32_t* counter = nullptr;
  int32_t* hp = nullptr;
  int32_t* armor = nullptr;
  // Protection kinds 1 to 8.
  int32_t* prFire = nullptr;
  int32_t* prElect = nullptr;
  int32_t* prDist = nullptr;
  int32_t* prEnergy = nullptr;
  int32_t* prFreeze = nullptr;
  int32_t* prTranq = nullptr;
  int32_t* prGas = nullptr;
  int32_t* prFlam = nullptr;
  int32_t* visible = nullptr;
  int32_t* walk_x = nullptr;
  int32_t* walk_y = nullptr;
  float* walk_angle = nullptr;
  int32_t* effect_time = nullptr;
  int32_t* effect_power = nullptr;
  char ownerName[kItemTextSize] = "n/a";
  char useAnim[kItemTextSize] = "n/a";
  Sprite* icon = nullptr;  // counted use of the sprite list's entry

 private:
  void PlaceForDrawing();
  void MarkWalkCircle(int32_t walkMap, int32_t walkable);
  void PoseBox();
};

// The class's attribute list, chained to GameObject's.
VariableManager& ItemVariables();
// The ".itm" entry of the object-file creator table.
GameObject* CreateItem(Scripter* script);
// A carried item that its actor lets go gets the empty owner name (Item::SetOwner); any other
// object is left as it is.
void SetItemOwner(GameObject& item, const char* owner);

// The world position that an actor's script holds (its x, y and z); false without them.
bool ScriptWorldPosition(GameObject& object, Vec3* position);
// The glint's model brightness at time t seconds: |sin(t x flash_speed)| x (1 - flash_min) +
// flash_min.
float ItemGlintBrightness(double t);
