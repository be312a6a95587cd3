// The console on the screen: the opening key and the typed characters of each tick, and the
// lines drawn over the frame.
#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/input.h"
#include "main/utility/console/console.h"

namespace {

constexpr int32_t kConsoleColour = 14;  // the canvas format's "yellow"
constexpr int32_t kConsoleLinePitch = 16;

}  // namespace

void DebugConsole::HandleInput() {
  if (!DebugMode) return;
  // F11, or the key left of 1, which this keyboard gives code 96.
  if (KeyPressed(kKeyF11) || KeyPressed(kKeyBackApostrophe)) {
    visible = visible ? 0 : 1;
    return;
  }
  if (!visible) return;
  for (int32_t i = 0;; ++i) {
    int32_t code = TypedCharAt(i);
    if (code < 0) break;
    TypeCharacter(code);
  }
}

// Text only, no background; on GL the canvas hands the text to the renderer's text hook.
void DebugConsole::Draw(Kanwa* canvas) {
  if (!visible || canvas == nullptr) return;
  canvas->textColour = canvas->format.namedColours[kConsoleColour];
  const int32_t top = viewTop < 0 ? 0 : viewTop > kConsoleScrollBack ? kConsoleScrollBack : viewTop;
  // An empty line shows nothing; skipping it spares the GL path a text of its cache.
  for (int32_t i = 0; i < kConsoleShownLines; ++i)
    if (lines[top + i][0] != '\0')
      canvas->Printf(0, kConsoleLinePitch * (i + 1), "%s", lines[top + i]);
}
