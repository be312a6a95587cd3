/*
 * Reads counters kept by the clock, the textures, the renderer and the sound, and prints them at
 * two places on the canvas.
 */
#include "main/gameobj/gameobj/stats_overlay.h"

#include "core/gr2d/kanwa/kanwa.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/sound/objects/sound.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/render_system.h"
#include "renderapi/texture_slots.h"

void DrawStatsOverlay() {
  Kanwa* canvas = GetScreenCanvas();
  canvas->Printf(0, 0, "%dfps, tm: %.1f MB (%d) %d, %d,  snd:%d", GameClock.FrameRateCounter.rate,
                 double(TextureMemoryBytes()) / 1048576.0, TexturesInMemory(), TrianglesDrawn(),
                 GameClock.ScriptCallsThisTick, Sound().SoundsPlaying());
  // Must follow the Printf above, so each call shows the triangles counted since the last one.
  ResetTrianglesDrawn();
  canvas->Printf(400, 0, "%d", FreeTextureSlots());
}
