#include "main/weapons/textured_square.h"

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/resource_path.h"

namespace {

constexpr int32_t kModelKind = 4;
constexpr char kSquareModel[] = "kwadrat";

struct SquareModel {
  ModelTemplate* model = nullptr;
  uint8_t looked = 0;
};
SquareModel Square;

// The model goes back to the model list before that list is emptied.
const StateReset squareReset(ResetLayer::kGame, [] {
  if (Square.model != nullptr) ModelManager().Release(Square.model);
  Square = SquareModel();
});

// A missing or damaged model leaves the squares undrawn.
void LookUpModel() {
  Square.looked = 1;
  try {
    Square.model = ModelManager().Acquire(ResourcePath(kModelKind, kSquareModel));
  } catch (const Exception&) {
    Square.model = nullptr;
  }
}

}  // namespace

void DrawTexturedSquare(const Vec3& position, const Vec3& angles, float size, int32_t texture,
                        int32_t) {
  if (Square.looked == 0) LookUpModel();
  ModelTemplate* model = Square.model;
  if (model == nullptr) return;
  PlaceModelEuler(position, angles, size * ActorScale);
  // The texture replaces each sub-mesh's own while that sub-mesh draws.
  for (int32_t i = 0; i < model->subMeshCount; ++i) {
    int32_t& slot = model->subMeshes[i].textureSlot;
    const int32_t own = slot;
    slot = texture;
    model->Render(nullptr, -1, 1, i, i);
    slot = own;
  }
}
