// Stand-in for the end of the demo: inside a level it opens over the current screen and shows
// nothing; the game mode of its own is left to the main loop's stand-ins. Deleted by the real
// code.
#include "main/gui/credits/credits_screens.h"

void GUI_DemoEND::Open(int32_t standaloneMode) {
  standalone = standaloneMode;
  if (standaloneMode == 0) OpenOver(*this, *this);
}
