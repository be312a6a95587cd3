#include "main/weapons/textured_square.h"

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_canvas.h"
#include "main/weapons/effect_resources.h"

namespace {

struct SquareModel {
  ModelTemplate* model = nullptr;
  bool looked = false;
};
constinit SquareModel Square;

// The model goes back to the model list before that list is emptied.
const StateReset squareReset(ResetLayer::kGame, [] {
  if (Square.model != nullptr && ModelManager().NodeOf(Square.model) != nullptr)
    ModelManager().Release(Square.model);
  Square = SquareModel();
});

// A missing or damaged model leaves the squares undrawn.
ModelTemplate* SquareModelOnce() {
  // The list may have been emptied under the pointer (the exit routine).
  if (Square.model != nullptr && ModelManager().NodeOf(Square.model) == nullptr)
    Square.model = nullptr;
  if (!Square.looked) {
    Square.looked = true;
    Square.model = AcquireEffectModel("kwadrat");
  }
  return Square.model;
}

}  // namespace

void DrawTintedSquare(const Vec3& position, const Vec3& angles, float size, int32_t texture,
                      const float tint[4]) {
  ModelTemplate* square = SquareModelOnce();
  if (square == nullptr) return;
  EffectCanvas& canvas = Canvas();
  canvas.PlaceEuler(position, angles, size * ActorScale);
  canvas.RenderModelTextured(*square, texture, tint);
}

void DrawTexturedSquare(const Vec3& position, const Vec3& angles, float size, int32_t texture,
                        int32_t) {
  const float tint[4] = {ModelFlatColor[0], ModelFlatColor[1], ModelFlatColor[2],
                         ModelFlatColor[3]};
  DrawTintedSquare(position, angles, size, texture, tint);
}
