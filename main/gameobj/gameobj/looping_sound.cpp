// The attribute list of the looping ambient sound.
#include "main/gameobj/gameobj/looping_sound.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

// The sizes must equal those of the fields: 64 and 128 are the two char arrays, 12 the whole of
// pos. Resizing a field means changing its entry too.
QUARNEL_CLASS_ATTRIBUTES(LoopingSound, GameObject, [](AttributeList& list) {
  list.Bytes<&LoopingSound::name, 64>("name");
  list.Bytes<&LoopingSound::soundName, 128>("soundName");
  list.Char<&LoopingSound::playing>("playing");
  list.Bytes<&LoopingSound::pos, 12>("pos");
})
const char* LoopingSound::GetName() {
  name[sizeof name - 1] = '\0';
  return name;
}
