// The attribute list of class Actor: 89 fields of its saved state in their fixed order.
#include "main/gameobj/actor/actor_attributes.h"

#include "main/gameobj/actor/actor.h"

VariableManager& ActorVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
    list.Int<&Actor::hidden>("hidden");
    list.Bytes<&Actor::referenceAnimation, 32>("referenceAnimation");
    list.Float<&Actor::nextAnimRot>("nextAnimRot");
    list.Bytes<&Actor::nextAnimDisp, 12>("nextAnimDisp");
    list.Bytes<&Actor::nextAnimIntDisp, 12>("nextAnimIntDisp");
    list.Bytes<&Actor::walkSpeed, 268>("walkSpeed");
    list.Int<&Actor::cmdIn>("cmdIn");
    list.Int<&Actor::cmdOut>("cmdOut");
    list.Int<&Actor::linkCnt>("linkCnt");
    list.Int<&Actor::actorLinkCnt>("actorLinkCnt");
    list.Int<&Actor::walkAnimID>("walkAnimID");
    list.Char<&Actor::walkAnim>("walkAnim");
    list.Char<&Actor::constPhaseAnim>("constPhaseAnim");
    list.Char<&Actor::asyncAnim>("asyncAnim");
    list.Float<&Actor::speed>("speed");
    list.Int<&Actor::currentAnimID>("currentAnimID");
    list.Int<&Actor::actFloorSFX>("actFloorSFX");
    list.Char<&Actor::disableIdleAnims>("disableIdleAnims");
    list.Bytes<&Actor::idleAnimOverride, 16>("idleAnimOverride");
    list.Bytes<&Actor::walkAnimOverride, 16>("walkAnimOverride");
    list.Float<&Actor::walkSpeedOverride>("walkSpeedOverride");
    list.Int<&Actor::dying>("dying");
    list.Int<&Actor::fading>("fading");
    list.Int<&Actor::intensity>("intensity");
    list.Int<&Actor::specialEffect>("specialEffect");
    list.Int<&Actor::extraBodyNo>("extraBodyNo");
    list.Int<&Actor::linkNo>("linkNo");
    list.Float<&Actor::bindStep>("bindStep");
    list.Char<&Actor::displayShadow>("displayShadow");
    list.Int<&Actor::leftShadowVertex>("leftShadowVertex");
    list.Int<&Actor::rightShadowVertex>("rightShadowVertex");
    list.Bytes<&Actor::walkAnimQueue, 64>("walkAnimQueue");
    list.Int<&Actor::walkAnimIn>("walkAnimIn");
    list.Int<&Actor::walkAnimOut>("walkAnimOut");
    list.Int<&Actor::animRepCount>("animRepCount");
    list.Int<&Actor::apDir>("apDir");
    list.Int<&Actor::apPnt>("apPnt");
    list.Int<&Actor::actMap>("actMap");
    list.Int<&Actor::walking>("walking");
    list.Int<&Actor::fighting>("fighting");
    list.Int<&Actor::walkTm>("walkTm");
    list.Int<&Actor::walkToSrcX>("walkToSrcX");
    list.Int<&Actor::walkToSrcY>("walkToSrcY");
    list.Int<&Actor::walkToDstX>("walkToDstX");
    list.Int<&Actor::walkToDstY>("walkToDstY");
    list.Int<&Actor::walkLinkActive>("walkLinkActive");
    list.Int<&Actor::walkLinkDX>("walkLinkDX");
    list.Int<&Actor::walkLinkDY>("walkLinkDY");
    list.Int<&Actor::waitTime>("waitTime");
    list.Int<&Actor::blocked>("blocked");
    list.Int<&Actor::moveCheckTime>("moveCheckTime");
    list.Int<&Actor::trackLength>("trackLength");
    list.Int<&Actor::state>("state");
    list.Int<&Actor::old_state>("old_state");
    list.Float<&Actor::destAngle>("destAngle");
    list.Float<&Actor::angleStep>("angleStep");
    list.Int<&Actor::obsX>("obsX");
    list.Int<&Actor::obsY>("obsY");
    list.Int<&Actor::obsRad>("obsRad");
    list.Char<&Actor::disableAnimInterpolation>("disableAnimInterpolation");
    list.Char<&Actor::disableRotation>("disableRotation");
    list.Int<&Actor::xPaste>("xPaste");
    list.Int<&Actor::yPaste>("yPaste");
    list.Float<&Actor::xAdd>("xAdd");
    list.Float<&Actor::yAdd>("yAdd");
    list.Float<&Actor::zAdd>("zAdd");
    list.Float<&Actor::angleAdd>("angleAdd");
    list.Float<&Actor::size>("size");
    list.Bytes<&Actor::relativePos, 12>("relativePos");
    list.Bytes<&Actor::shadowBound, 16>("shadowBound");
    list.Bytes<&Actor::moveCheck, 12>("moveCheck");
    list.Bytes<&Actor::dir, 12>("dir");
    list.Bytes<&Actor::lastDir, 12>("lastDir");
    list.Link<&Actor::act2>("act2");
    list.Link<&Actor::LHandItem>("LHandItem");
    list.Link<&Actor::RHandItem>("RHandItem");
    list.Link<&Actor::headItem>("headItem");
    list.Link<&Actor::torsoItem>("torsoItem");
    list.Float<&Actor::bz>("bz");
    list.Int<&Actor::invisible>("invisible");
    list.Int<&Actor::frozen>("frozen");
    list.Int<&Actor::i_frozen>("i_frozen");
    list.Link<&Actor::kula>("kula");
    list.Int<&Actor::wid_kula>("wid_kula");
    list.Int<&Actor::zmiana>("zmiana");
    list.Int<&Actor::i_zmiana>("i_zmiana");
    list.Bytes<&Actor::nowyModel, 32>("nowyModel");
    list.Bytes<&Actor::nazwaAnimIdl, 16>("nazwaAnimIdl");
    list.Bytes<&Actor::nazwaOstAnim, 16>("nazwaOstAnim");
  });
}

void WriteActorAttributes(DStream& text, DStream& blob, GameObject& object) {
  WriteAttributeList(ActorVariables(), text, blob, object);
}

void Actor::WriteAttributes(DStream& text, DStream& blob) {
  WriteActorAttributes(text, blob, *this);
  GameObject::WriteAttributes(text, blob);
}

VariableManager* Actor::GetVariableManager() { return &ActorVariables(); }
