// Active areas: the game object behind a clickable region of a location's background (a door,
// a sign, a passage). Its shape is the area polygon named by its ".are" script; the script's
// variables tell the interface what clicking does. While a hero is near an area that offers a
// hint, a pulsing arrow is drawn over the area's centre.
#pragma once

#include <cstdint>
#include <string>

#include "main/gameobj/gameobj/game_object.h"

class AreaPolygon;

// The proximity test runs every (kHintCheckTicks + 1)th tick.
constexpr int32_t kHintCheckTicks = 10;
// A hero projected nearer than this to the centre (background pixels) shows the hint.
constexpr double kHintDistance = 250.0;
constexpr int32_t kHintArrowSize = 35;  // at the pulse's top, in screen pixels

class ActiveArea : public GameObject {
 public:
  // Binds "funcID", "isLevelSwitch", "noHint" and "noExamine" (each fatal when missing).
  explicit ActiveArea(Scripter* script);

  const char* GetClassName() override { return "ActiveArea"; }
  void Init() override;
  void Update() override;
  int32_t GetTypeCode() override { return kTypeActiveArea; }
  void PostInit() override;
  void DrawAfter3D() override;
  int32_t IsActiveArea() override { return 1; }
  // The polygon again by name: the polygons of a restored or loaded location are new ones.
  void Restore() override;
  void ReadExtraData(DStream& text, DStream& blob) override;

  // "areaName" when it is a text, else "N/A".
  void ReadAreaName();

  std::string areaName = "N/A";
  int32_t* funcID = nullptr;
  int32_t* isLevelSwitch = nullptr;
  int32_t* noHint = nullptr;
  int32_t* noExamine = nullptr;
  // The polygon's centre; 0, 0 and never a hint without a polygon.
  int32_t hintX = 0, hintY = 0;
  uint8_t hintActive = 0;
  int32_t updateFunction = -1;
  AreaPolygon* polygon = nullptr;
  int32_t hintCountdown = kHintCheckTicks;

 private:
  void FindPolygon();
};

// The ".are" entry of the object-file creator table.
GameObject* CreateActiveArea(Scripter* script);

// Shared by every area: the arrow texture's slot (-1 before the first area's Init) and the
// pulse of the last arrow frame (0.5 to 1.0).
int32_t HintArrowTexture();
float HintPulse();
// The pulse at time t seconds: ((sin(4 t) + 1) / 2 + 1) / 2.
float HintPulseAt(double t);
