// Start-up flags that the kernel and every subsystem read.
#pragma once

#include <cstdint>

extern uint8_t DebugMode;   // debug keys, console and game.log
extern uint8_t DebugMode2;  // one extra debug key of the adventure screen
extern uint8_t trybBD;      // development mode: nothing sets it
