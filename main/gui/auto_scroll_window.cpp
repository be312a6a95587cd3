// The attribute list of the auto-scroll window.
#include "main/gui/auto_scroll_window.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"

// Binds the auto-scroll window's six fields to attribute names, two as integers and four as
// floats, in a class registered with GameObject as its base, so named values reach typed members.
QUARNEL_CLASS_ATTRIBUTES(cAutoScrollWin, GameObject, [](AttributeList& list) {
  list.Int<&cAutoScrollWin::dX>("dX");
  list.Int<&cAutoScrollWin::dY>("dY");
  list.Float<&cAutoScrollWin::SX>("SX");
  list.Float<&cAutoScrollWin::SY>("SY");
  list.Float<&cAutoScrollWin::camera_move_advance>("camera_move_advance");
  list.Float<&cAutoScrollWin::camera_move_speed>("camera_move_speed");
})
