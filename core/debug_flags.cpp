#include "core/debug_flags.h"

constinit uint8_t DebugMode = 0;
constinit uint8_t DebugMode2 = 0;
constinit uint8_t trybBD = 0;
