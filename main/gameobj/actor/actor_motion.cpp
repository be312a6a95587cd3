// The straight step of command 17 and the turn step of commands 0, 17 and 18.
#include <cmath>

#include "core/angles.h"
#include "core/ut/game_log.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/level_view.h"

namespace {

// Multiplies the squared step, so the arrival radius is about 1.22 steps: with a step of 2 the
// limit is 6, a distance of about 2.45.
constexpr float kArrivalFactor = 1.5f;
// A move that cannot advance (a step of 0 or less) gives up as a blocked walk does.
constexpr int32_t kStuckMoveTicks = 40;

}  // namespace

// Sets the sign of the turn step for the shorter way round; the sign stored in rotSpeed is
// ignored. TurnStep depends on it, so destAngle has to be set first.
void Actor::AimTurn() {
  float turn = ShortestTurn(*angle, walk.destAngle);
  walk.angleStep = turn >= 0.0f ? std::fabs(*rotSpeed) : -std::fabs(*rotSpeed);
}

bool Actor::TurnStep() {
  float d = ShortestTurn(*angle, walk.destAngle);
  if (std::fabs(d) < std::fabs(walk.angleStep)) {
    *angle = walk.destAngle;
    return true;
  }
  *angle = std::fmod(*angle + walk.angleStep, 2.0f * kPiF);
  return false;
}

bool Actor::StraightStep(ActorCommand& command) {
  const Vec3& point = command.values.point;
  Vec3 toPoint = {point.x - *x, point.y - *y, point.z - *z};
  walk.destAngle = std::atan2(toPoint.y, toPoint.x);
  float step = SpeedScale * walk.speed;
  float distance2 = toPoint.x * toPoint.x + toPoint.y * toPoint.y + toPoint.z * toPoint.z;
  if (distance2 <= kArrivalFactor * step * step) {
    *x = point.x;
    *y = point.y;
    *z = point.z;
    return true;
  }
  // Written as a negation so that a NaN step also lands here and not in the move below.
  if (!(step > 0.0f)) {
    if (++command.values.countdown <= kStuckMoveTicks) return false;
    GameLogPrintf("Actor %s: straight move with step %f abandoned", GetName(), double(step));
    return true;
  }
  float length = std::sqrt(distance2);
  walk.dir = {toPoint.x / length * step, toPoint.y / length * step, toPoint.z / length * step};
  *x += walk.dir.x;
  *y += walk.dir.y;
  *z += walk.dir.z;
  // The result is dropped: the move ends by distance, whether or not the turn has finished.
  if (walk.disableRotation == 0) TurnStep();
  return false;
}
