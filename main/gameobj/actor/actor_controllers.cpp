// The attribute lists of the actor controllers.
#include "main/gameobj/actor/actor_controllers.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

QUARNEL_CLASS_ATTRIBUTES(cAttachActors, GameObject, [](AttributeList& list) {
  list.Bytes<&cAttachActors::pos, 12>("pos");
  list.Float<&cAttachActors::ang>("ang");
  list.Link<&cAttachActors::linkedActor>("linkedActor");
  list.Link<&cAttachActors::baseActor>("baseActor");
})

QUARNEL_CLASS_ATTRIBUTES(cVibrato, GameObject, [](AttributeList& list) {
  list.Float<&cVibrato::sin_step>("sin_step");
  list.Float<&cVibrato::amplitude>("amplitude");
  list.Float<&cVibrato::speed>("speed");
  list.Float<&cVibrato::const_z>("const_z");
  list.Link<&cVibrato::actor>("actor");
})
