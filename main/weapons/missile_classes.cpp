// The attribute lists of the projectile classes (their behaviour is in the missile_*.cpp files).
#include "main/weapons/missile_classes.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

// Names the fields that a save keeps for each projectile class and ties each name to its member. A
// derived class lists just its own additions and names its parent class beside them. The
// registry's constructors leave most fields at their defaults, so a field missing here comes back
// as its default after a load.
QUARNEL_CLASS_ATTRIBUTES(Missile, GameObject, [](AttributeList& list) {
  list.Float<&Missile::speed>("speed");
  list.Float<&Missile::maxSpeed>("maxSpeed");
  list.Float<&Missile::acceleration>("acceleration");
  list.Char<&Missile::accelTimeout>("accelTimeout");
  // The number is the size in bytes: 12 for three floats, 36 for the nine of a matrix, 8 for two
  // 32-bit integers. It must change with the member's type.
  list.Bytes<&Missile::pos, 12>("pos");
  list.Bytes<&Missile::dir, 12>("dir");
  list.Bytes<&Missile::rot, 36>("rot");
  list.Float<&Missile::hAngle>("hAngle");
  list.Float<&Missile::vAngle>("vAngle");
  list.Bytes<&Missile::dest, 12>("dest");
  list.Bytes<&Missile::start, 12>("start");
  // Saved although start and dest would give it: with range2 at 0 the first Fly would count as the
  // arrival.
  list.Float<&Missile::range2>("range2");
  list.Float<&Missile::range>("range");
  list.Float<&Missile::rotYSpeed>("rotYSpeed");
  list.Bytes<&Missile::startPoint, 8>("startPoint");
  list.Bytes<&Missile::expPoint, 8>("expPoint");
  list.Float<&Missile::scale>("scale");
  list.Float<&Missile::animTxtScale>("animTxtScale");
  list.Float<&Missile::dispAngleAdd>("dispAngleAdd");
  list.Int<&Missile::frame>("frame");
  list.Char<&Missile::visible>("visible");
  list.Dict<&Missile::model>("model", &ModelManager());
  list.Dict<&Missile::animTxt>("animTxt", &AnimatedTextureList());
  // Kept as plain GameObject pointers; FiringWeapon and AttackingFighter check the class at each
  // use.
  list.Link<&Missile::wpn>("wpn");
  list.Link<&Missile::ftr>("ftr");
  list.Int<&Missile::explode>("explode");
})

QUARNEL_CLASS_ATTRIBUTES(Rocket, Missile, [](AttributeList& list) {
  list.Dict<&Rocket::fire>("fire", &AnimatedTextureList());
  list.Dict<&Rocket::rocket>("rocket", &AnimatedTextureList());
  list.Dict<&Rocket::fireModel>("fireModel", &ModelManager());
  list.Link<&Rocket::trail>("trail");
})

QUARNEL_CLASS_ATTRIBUTES(Grenade, Missile, [](AttributeList& list) {
  // Grenade::Update works out the position from these values and start, not from the previous
  // position, so all of them are needed to continue an arc.
  list.Float<&Grenade::angle>("angle");
  list.Float<&Grenade::time>("time");
  list.Float<&Grenade::t>("t");
  list.Float<&Grenade::vh0>("vh0");
  list.Float<&Grenade::vv0>("vv0");
  list.Bytes<&Grenade::dir, 12>("dir");
})

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(StunBomb, Grenade)

QUARNEL_CLASS_ATTRIBUTES(Molotov, Grenade, [](AttributeList& list) {
  // The registry's constructor takes no flame texture, and without one the wick is not drawn.
  list.Dict<&Molotov::fire>("fire", &AnimatedTextureList());
})

QUARNEL_CLASS_ATTRIBUTES(MissileTrucizna, Missile, [](AttributeList& list) {
  list.Dict<&MissileTrucizna::txt>("txt", &AnimatedTextureList());
  list.Int<&MissileTrucizna::c>("c");
  list.Int<&MissileTrucizna::i>("i");
  list.Link<&MissileTrucizna::trail>("trail");
})

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(CutterpillBullet, Missile)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Kula, Missile)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(MissileMozg, Missile)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(MissileNitro, Missile)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(RV2, Missile)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(GasGrenade, Grenade)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Puszka, Grenade)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Stone, Grenade)
