// The square model "kwadrat" drawn with any texture: the flares, the walk marker, the dialog's
// speaker marker and the selection marker of the combat grid.
#pragma once

#include <cstdint>

#include "core/mat3.h"

// Places the square at the position with the three angles and size x ActorScale and draws it
// flat in the model colour as it stands (ModelFlatColor) with the texture slot instead of its
// own. The model is looked up on the first call of the run; without it nothing is drawn. The
// last argument is not used.
void DrawTexturedSquare(const Vec3& position, const Vec3& angles, float size, int32_t texture,
                        int32_t unused = 0);
// The same in the tint (red, green, blue, alpha).
void DrawTintedSquare(const Vec3& position, const Vec3& angles, float size, int32_t texture,
                      const float tint[4]);
