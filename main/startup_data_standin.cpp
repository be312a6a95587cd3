// Stand-in until the start-up loaders are built: the kernel's message table keeps its default
// texts and nothing is converted. Deleted by the real code.
#include "main/startup_data.h"

void LoadLanguageStrings() {}
void LoadCommonData() {}
void ReloadLocationGraphics() {}
