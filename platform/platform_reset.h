// The platform stand-ins' own state (fail-on-demand switches, the game window and its injected
// messages, pending typed text and system events, presentation counts, test display modes and
// resolvers, the vertical-blank clock, the key map; the sound device closed) back to what it is
// at program start. Objects a caller still owns (windows, libraries, bitmaps) are the caller's
// to close first.
#pragma once

void ResetPlatformState();
