// The attribute lists of the effect classes and the beams.
#include "main/weapons/effect_classes.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

QUARNEL_CLASS_ATTRIBUTES(HPEffect, GameObject, [](AttributeList& list) {
  list.Bytes<&HPEffect::txt, 32>("txt");
  list.Int<&HPEffect::startTimeout>("startTimeout");
  list.Int<&HPEffect::const_timeout>("const_timeout");
  list.Int<&HPEffect::timeout>("timeout");
  list.Int<&HPEffect::mode>("mode");
  list.Int<&HPEffect::x>("x");
  list.Int<&HPEffect::y>("y");
  list.Int<&HPEffect::type>("type");
  list.Float<&HPEffect::intensity>("intensity");
  list.Float<&HPEffect::intensity2>("intensity2");
  list.Bytes<&HPEffect::color, 12>("color");
  list.Float<&HPEffect::scale>("scale");
})

QUARNEL_CLASS_ATTRIBUTES(cStar, GameObject, [](AttributeList& list) {
  list.Bytes<&cStar::pos, 12>("pos");
  list.Bytes<&cStar::ang, 12>("ang");
  list.Float<&cStar::scale>("scale");
  list.Float<&cStar::id>("id");
  list.Int<&cStar::type>("type");
})

QUARNEL_CLASS_ATTRIBUTES(cSix, GameObject, [](AttributeList& list) {
  list.Bytes<&cSix::pos, 12>("pos");
  list.Bytes<&cSix::ang, 12>("ang");
  list.Float<&cSix::scale>("scale");
  list.Float<&cSix::step>("step");
  list.Int<&cSix::type>("type");
})

cRing::~cRing() { ModelManager().Release(model); }

QUARNEL_CLASS_ATTRIBUTES(cRing, GameObject, [](AttributeList& list) {
  list.Bytes<&cRing::spos, 12>("spos");
  list.Bytes<&cRing::pos, 12>("pos");
  list.Bytes<&cRing::add, 12>("add");
  list.Float<&cRing::ang>("ang");
  list.Float<&cRing::scale>("scale");
  list.Float<&cRing::speed>("speed");
  list.Dict<&cRing::model>("model", &ModelManager());
})

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Blaster, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(EBeam, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Fala, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Flame, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FlamePG, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Gaz, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Ion, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Kaluza, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(LStrike, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Laser, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Luk, GameObject)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Napalm, GameObject)

constinit int32_t NapalmExists = 0;
