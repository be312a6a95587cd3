// Every subsystem keeps its mutable state in one record with a reset that puts it back to its
// state at program start (after the static initialisers). New game, level change and loading a
// game, and the test programs before each case, rely on it.
#pragma once

#include <cstdint>

// The order in which resets run: higher layers first, so that a layer still holding blocks of
// a lower one (the heap, the file layer) gives them back before that layer is reset.
enum class ResetLayer : int32_t {
  kPlatform = 0,  // the platform stand-ins (registered by the registry itself)
  kKernel,        // heap, log, message procedures, clock
  kCore,          // file layer, input layer, utilities
  kCanvas,        // 2D canvas
  kData,          // packed data files, tunables
  kRender,        // render system and rasteriser
  kScript,        // script language
  kResources,     // graphics resources
  kSound,         // sound, music and movies
  kGame,          // game objects, actors, combat, weapons, interface
  kProgram,       // start-up, settings and the main loop
};

using StateResetFunction = void (*)();

// Registers a subsystem's reset; meant for a namespace-scope object in the file that owns the
// state, so the reset is linked wherever the state is.
class StateReset {
 public:
  StateReset(ResetLayer layer, StateResetFunction reset);
};

// Runs every registered reset, highest layer first; within a layer, in registration order.
void ResetAllSubsystemState();
