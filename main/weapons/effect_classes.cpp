// The attribute lists of the effect classes and the beams.
#include "main/weapons/effect_classes.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

BitmapEffect::~BitmapEffect() { AnimatedTextureList().Release(txt); }

QUARNEL_CLASS_ATTRIBUTES(BitmapEffect, GameObject, [](AttributeList& list) {
  list.Bytes<&BitmapEffect::pos, 12>("pos");
  list.Bytes<&BitmapEffect::velocity, 12>("velocity");
  list.Float<&BitmapEffect::fade>("fade");
  list.Float<&BitmapEffect::scale>("scale");
  list.Float<&BitmapEffect::scaleFact>("scaleFact");
  list.Float<&BitmapEffect::scaleAdd>("scaleAdd");
  list.Float<&BitmapEffect::frameFloat>("frameFloat");
  list.Float<&BitmapEffect::speed>("speed");
  list.Int<&BitmapEffect::frame>("frame");
  list.Float<&BitmapEffect::intensity>("intensity");
  list.Dict<&BitmapEffect::txt>("txt", &AnimatedTextureList());
  list.Float<&BitmapEffect::r>("r");
  list.Float<&BitmapEffect::g>("g");
  list.Float<&BitmapEffect::b>("b");
})

QUARNEL_CLASS_ATTRIBUTES(FlashEffect, BitmapEffect, [](AttributeList& list) {
  list.Float<&FlashEffect::speed>("speed");
  list.Float<&FlashEffect::destScale>("destScale");
  list.Int<&FlashEffect::mode>("mode");
})

QUARNEL_CLASS_ATTRIBUTES(P2PBitmapEffect, BitmapEffect,
                         [](AttributeList& list) { list.Bytes<&P2PBitmapEffect::end, 12>("end"); })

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

ParticleEffect::~ParticleEffect() { AnimatedTextureList().Release(txt); }

QUARNEL_CLASS_ATTRIBUTES(ParticleEffect, GameObject, [](AttributeList& list) {
  list.Int<&ParticleEffect::particleNo>("particleNo");
  list.Int<&ParticleEffect::fadeSpeed>("fadeSpeed");
  list.Int<&ParticleEffect::sizeFadeSpeed>("sizeFadeSpeed");
  list.Dict<&ParticleEffect::txt>("txt", &AnimatedTextureList());
})

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(ParticleExplosion, ParticleEffect)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(ParticleHit, ParticleEffect)

Trail::~Trail() { AnimatedTextureList().Release(txt); }

QUARNEL_CLASS_ATTRIBUTES(Trail, GameObject, [](AttributeList& list) {
  list.Dict<&Trail::txt>("txt", &AnimatedTextureList());
  list.Bytes<&Trail::lastPos, 12>("lastPos");
  list.Int<&Trail::timeout>("timeout");
  list.Int<&Trail::inPos>("inPos");
  list.Int<&Trail::len>("len");
  list.Int<&Trail::realLen>("realLen");
  list.Int<&Trail::free>("free");
  list.Int<&Trail::skip>("skip");
  list.Int<&Trail::updateEvery>("updateEvery");
  list.Float<&Trail::sizeFade>("sizeFade");
  list.Float<&Trail::size>("size");
  list.Float<&Trail::fadeFactor>("fadeFactor");
  list.Float<&Trail::intensity>("intensity");
  list.Float<&Trail::displacementFactor>("displacementFactor");
  list.Bytes<&Trail::color, 12>("color");
  list.Float<&Trail::colorFade>("colorFade");
  list.Bytes<&Trail::trailData, 512>("trailData");
})

WaveEffect::~WaveEffect() {
  ModelManager().Release(mod);
  AnimatedTextureList().Release(txt);
}

QUARNEL_CLASS_ATTRIBUTES(WaveEffect, GameObject, [](AttributeList& list) {
  list.Bytes<&WaveEffect::pos, 12>("pos");
  list.Int<&WaveEffect::time>("time");
  list.Float<&WaveEffect::intensity>("intensity");
  list.Dict<&WaveEffect::mod>("mod", &ModelManager());
  list.Dict<&WaveEffect::txt>("txt", &AnimatedTextureList());
})

Shrapnel::~Shrapnel() { ModelManager().Release(mod); }

QUARNEL_CLASS_ATTRIBUTES(Shrapnel, GameObject, [](AttributeList& list) {
  list.Dict<&Shrapnel::mod>("mod", &ModelManager());
  list.Bytes<&Shrapnel::pos, 12>("pos");
  list.Bytes<&Shrapnel::velocity, 12>("velocity");
  list.Link<&Shrapnel::trail>("trail");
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
