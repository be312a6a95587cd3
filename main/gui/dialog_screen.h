// The dialog screen: dialog lines with voices. Its operations come with the dialogs.
#pragma once

#include "main/gui/gui_proc.h"

class GUI_Dialogs : public GUI_Proc, public StackedScreen {};

// The screen the dialog was opened over becomes current when there is one; the dialog is
// cleared.
void CloseDialog();
