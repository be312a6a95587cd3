// Stand-in until the compositor is built: nothing is composed. Deleted by the real code.
#include "renderapi/compositor.h"

void InitCompositor() {}
void ReleaseCompositor() {}
void GrabScreen(Kanwa*) {}
