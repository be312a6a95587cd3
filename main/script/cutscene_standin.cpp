// Stand-in until the cutscene timeline is built: no device runs. Deleted by the real code.
#include "main/script/cutscene.h"

void AdvanceCutsceneDevices() {}
