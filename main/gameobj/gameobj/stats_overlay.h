// The debug statistics line over the level's frame: the frame rate, the texture memory, the
// triangles drawn, the tick's script calls, the sounds playing and the free texture slots.
#pragma once

// Draws the line on the screen canvas and starts the triangle count again.
void DrawStatsOverlay();
