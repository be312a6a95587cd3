// Stand-in for the safe's key pad: it opens over the current screen and shows nothing.
// Deleted by the real code.
#include "main/gui/safe_screen.h"

void GUI_SafeProc::Open() { OpenOver(*this, *this); }
