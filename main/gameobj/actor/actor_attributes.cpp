// The attribute list of class Actor: 89 fields of its saved state in their fixed order.
#include "main/gameobj/actor/actor_attributes.h"

#include "main/gameobj/actor/actor.h"

// Builds the list of saved fields that belong to Actor itself and writes an actor's state through
// it. The manager is a function-local static, constructed on the first call, so code running
// during static initialisation also gets a finished object. DeclaredList receives it with
// GameObject's list as the parent, and the callback names the fields in the order they take in the
// save. WriteAttributes and GetVariableManager both go through this one function and so share the
// same list.
VariableManager& ActorVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
    // In<...> names a member inside one of Actor's sub-structures by two member pointers: first
    // the part, then the field in it. Moving a field to another part changes only this argument;
    // the quoted name is what the field is listed under and should stay as it is.
    list.Int<In<&Actor::display, &ActorDisplay::hidden>>("hidden");
    list.Bytes<In<&Actor::anim, &ActorAnimationState::referenceAnimation>, 32>(
        "referenceAnimation");
    list.Float<In<&Actor::anim, &ActorAnimationState::nextAnimRot>>("nextAnimRot");
    // Twelve bytes are three 4-byte floats. The sizes given to Bytes are literals, so a change to
    // such a member's type has to be matched here.
    list.Bytes<In<&Actor::anim, &ActorAnimationState::nextAnimDisp>, 12>("nextAnimDisp");
    list.Bytes<In<&Actor::anim, &ActorAnimationState::nextAnimIntDisp>, 12>("nextAnimIntDisp");
    // The largest block of the list: 268 bytes taken as one raw run, so its inner layout becomes
    // part of the saved form.
    list.Bytes<In<&Actor::anim, &ActorAnimationState::walkSpeed>, 268>("walkSpeed");
    // Only the queue's two positions are listed, not its entries. Those hold pool references,
    // callbacks and counted uses, which have no meaning as plain bytes in another run.
    list.Int<In<&Actor::queue, &ActorQueue::cmdIn>>("cmdIn");
    list.Int<In<&Actor::queue, &ActorQueue::cmdOut>>("cmdOut");
    // As with the queue, the link counts are listed here but the link entries themselves are not.
    list.Int<In<&Actor::linking, &ActorLinks::linkCnt>>("linkCnt");
    list.Int<In<&Actor::linking, &ActorLinks::actorLinkCnt>>("actorLinkCnt");
    list.Int<In<&Actor::anim, &ActorAnimationState::walkAnimID>>("walkAnimID");
    list.Char<In<&Actor::anim, &ActorAnimationState::walkAnim>>("walkAnim");
    list.Char<In<&Actor::anim, &ActorAnimationState::constPhaseAnim>>("constPhaseAnim");
    list.Char<In<&Actor::anim, &ActorAnimationState::asyncAnim>>("asyncAnim");
    list.Float<In<&Actor::walk, &ActorWalkState::speed>>("speed");
    list.Int<In<&Actor::anim, &ActorAnimationState::currentAnimID>>("currentAnimID");
    list.Int<In<&Actor::walk, &ActorWalkState::actFloorSFX>>("actFloorSFX");
    list.Char<In<&Actor::anim, &ActorAnimationState::disableIdleAnims>>("disableIdleAnims");
    list.Bytes<In<&Actor::anim, &ActorAnimationState::idleAnimOverride>, 16>("idleAnimOverride");
    list.Bytes<In<&Actor::anim, &ActorAnimationState::walkAnimOverride>, 16>("walkAnimOverride");
    list.Float<In<&Actor::anim, &ActorAnimationState::walkSpeedOverride>>("walkSpeedOverride");
    list.Int<In<&Actor::combat, &ActorCombatFlags::dying>>("dying");
    list.Int<In<&Actor::combat, &ActorCombatFlags::fading>>("fading");
    // 255 is drawn by Draw3D, 1 to 254 faded by DrawAfter3D, and 0 by neither of these two paths.
    list.Int<In<&Actor::display, &ActorDisplay::intensity>>("intensity");
    list.Int<In<&Actor::effect, &ActorEffectState::specialEffect>>("specialEffect");
    list.Int<&Actor::extraBodyNo>("extraBodyNo");
    list.Int<In<&Actor::effect, &ActorEffectState::linkNo>>("linkNo");
    // The share of the way that Draw3D shifts act2 towards the linked body part under special
    // effects 3 and 4.
    list.Float<In<&Actor::effect, &ActorEffectState::bindStep>>("bindStep");
    list.Char<In<&Actor::display, &ActorDisplay::displayShadow>>("displayShadow");
    list.Int<In<&Actor::display, &ActorDisplay::leftShadowVertex>>("leftShadowVertex");
    list.Int<In<&Actor::display, &ActorDisplay::rightShadowVertex>>("rightShadowVertex");
    // The 64 bytes of the queue and its in and out positions on the next two lines describe one
    // state and need to be kept together.
    list.Bytes<In<&Actor::anim, &ActorAnimationState::walkAnimQueue>, 64>("walkAnimQueue");
    list.Int<In<&Actor::anim, &ActorAnimationState::walkAnimIn>>("walkAnimIn");
    list.Int<In<&Actor::anim, &ActorAnimationState::walkAnimOut>>("walkAnimOut");
    list.Int<In<&Actor::anim, &ActorAnimationState::animRepCount>>("animRepCount");
    list.Int<In<&Actor::walk, &ActorWalkState::apDir>>("apDir");
    list.Int<In<&Actor::walk, &ActorWalkState::apPnt>>("apPnt");
    list.Int<In<&Actor::walk, &ActorWalkState::actMap>>("actMap");
    list.Int<In<&Actor::combat, &ActorCombatFlags::walking>>("walking");
    list.Int<In<&Actor::combat, &ActorCombatFlags::fighting>>("fighting");
    list.Int<In<&Actor::combat, &ActorCombatFlags::walkTm>>("walkTm");
    list.Int<In<&Actor::walk, &ActorWalkState::walkToSrcX>>("walkToSrcX");
    list.Int<In<&Actor::walk, &ActorWalkState::walkToSrcY>>("walkToSrcY");
    list.Int<In<&Actor::walk, &ActorWalkState::walkToDstX>>("walkToDstX");
    list.Int<In<&Actor::walk, &ActorWalkState::walkToDstY>>("walkToDstY");
    list.Int<In<&Actor::walk, &ActorWalkState::walkLinkActive>>("walkLinkActive");
    list.Int<In<&Actor::walk, &ActorWalkState::walkLinkDX>>("walkLinkDX");
    list.Int<In<&Actor::walk, &ActorWalkState::walkLinkDY>>("walkLinkDY");
    list.Int<In<&Actor::walk, &ActorWalkState::waitTime>>("waitTime");
    list.Int<In<&Actor::walk, &ActorWalkState::blocked>>("blocked");
    list.Int<In<&Actor::walk, &ActorWalkState::moveCheckTime>>("moveCheckTime");
    list.Int<In<&Actor::walk, &ActorWalkState::trackLength>>("trackLength");
    list.Int<In<&Actor::anim, &ActorAnimationState::state>>("state");
    list.Int<In<&Actor::anim, &ActorAnimationState::old_state>>("old_state");
    list.Float<In<&Actor::walk, &ActorWalkState::destAngle>>("destAngle");
    list.Float<In<&Actor::walk, &ActorWalkState::angleStep>>("angleStep");
    list.Int<In<&Actor::walk, &ActorWalkState::obsX>>("obsX");
    list.Int<In<&Actor::walk, &ActorWalkState::obsY>>("obsY");
    list.Int<In<&Actor::walk, &ActorWalkState::obsRad>>("obsRad");
    list.Char<In<&Actor::anim, &ActorAnimationState::disableAnimInterpolation>>(
        "disableAnimInterpolation");
    list.Char<In<&Actor::walk, &ActorWalkState::disableRotation>>("disableRotation");
    list.Int<In<&Actor::walk, &ActorWalkState::xPaste>>("xPaste");
    list.Int<In<&Actor::walk, &ActorWalkState::yPaste>>("yPaste");
    // The four Add fields are offsets for drawing, kept apart from the actor's own position and
    // angle. DrawModel adds them, cVibrato overwrites zAdd, and cAttachActors carries them over to
    // the linked actor.
    list.Float<In<&Actor::display, &ActorDisplay::xAdd>>("xAdd");
    list.Float<In<&Actor::display, &ActorDisplay::yAdd>>("yAdd");
    list.Float<In<&Actor::display, &ActorDisplay::zAdd>>("zAdd");
    list.Float<In<&Actor::display, &ActorDisplay::angleAdd>>("angleAdd");
    list.Float<In<&Actor::display, &ActorDisplay::size>>("size");
    list.Bytes<In<&Actor::effect, &ActorEffectState::relativePos>, 12>("relativePos");
    list.Bytes<In<&Actor::display, &ActorDisplay::shadowBound>, 16>("shadowBound");
    list.Bytes<In<&Actor::walk, &ActorWalkState::moveCheck>, 12>("moveCheck");
    list.Bytes<In<&Actor::walk, &ActorWalkState::dir>, 12>("dir");
    list.Bytes<In<&Actor::walk, &ActorWalkState::lastDir>, 12>("lastDir");
    // Objects are listed with Link and not with Bytes, because a raw pointer would be meaningless
    // after loading. Code that follows a restored link has to allow for null.
    list.Link<In<&Actor::effect, &ActorEffectState::act2>>("act2");
    list.Link<In<&Actor::carried, &ActorCarriedItems::LHandItem>>("LHandItem");
    list.Link<In<&Actor::carried, &ActorCarriedItems::RHandItem>>("RHandItem");
    list.Link<In<&Actor::carried, &ActorCarriedItems::headItem>>("headItem");
    list.Link<In<&Actor::carried, &ActorCarriedItems::torsoItem>>("torsoItem");
    // A result of ResetScreenRect, which sets it anew on each call from the depths of the model
    // and its extra bodies.
    list.Float<In<&Actor::display, &ActorDisplay::bz>>("bz");
    // Two values in one int: the low 16 bits count the steps of the fade and bit 65536 tells that
    // the actor is fading in.
    list.Int<In<&Actor::effect, &ActorEffectState::invisible>>("invisible");
    list.Int<In<&Actor::combat, &ActorCombatFlags::frozen>>("frozen");
    list.Int<In<&Actor::combat, &ActorCombatFlags::i_frozen>>("i_frozen");
    list.Link<In<&Actor::effect, &ActorEffectState::kula>>("kula");
    list.Int<In<&Actor::effect, &ActorEffectState::wid_kula>>("wid_kula");
    list.Int<In<&Actor::morph, &ActorModelChange::zmiana>>("zmiana");
    // While this is above zero, DrawFaded also turns depth writing off for the ordinary alpha
    // fade.
    list.Int<In<&Actor::morph, &ActorModelChange::i_zmiana>>("i_zmiana");
    list.Bytes<In<&Actor::morph, &ActorModelChange::nowyModel>, 32>("nowyModel");
    list.Bytes<In<&Actor::morph, &ActorModelChange::nazwaAnimIdl>, 16>("nazwaAnimIdl");
    list.Bytes<In<&Actor::anim, &ActorAnimationState::nazwaOstAnim>, 16>("nazwaOstAnim");
  });
}

// The parameter is a plain GameObject, but the list's entries address members of Actor, so the
// object passed in has to be an Actor or a class derived from it.
void WriteActorAttributes(DStream& text, DStream& blob, GameObject& object) {
  WriteAttributeList(ActorVariables(), text, blob, object);
}

// Actor's own fields go out first and the base class's after them, and a reader depends on that
// order. The qualified call picks GameObject's version; an unqualified one would call this method
// again without end.
void Actor::WriteAttributes(DStream& text, DStream& blob) {
  WriteActorAttributes(text, blob, *this);
  GameObject::WriteAttributes(text, blob);
}

VariableManager* Actor::GetVariableManager() { return &ActorVariables(); }
