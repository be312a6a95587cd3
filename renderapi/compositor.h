// The GL 2D compositor.
#pragma once

struct Kanwa;

void InitCompositor();
void ReleaseCompositor();
// Copies the shown GL picture into the canvas.
void GrabScreen(Kanwa* canvas);
