// The examine screens: an object's description with its actions, and a container's contents.
// Their operations come with the adventure screens.
#pragma once

#include "main/gui/gui_proc.h"

class GUI_ExamineProc : public GUI_Proc, public StackedScreen {};
class GUI_ExamineBoxProc : public GUI_Proc, public StackedScreen {};
