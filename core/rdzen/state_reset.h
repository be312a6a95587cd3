// Every subsystem keeps its mutable state in records by lifetime, and registers a reset for each
// lifetime it holds state of:
//   program      back to the state at program start (after the static initialisers);
//   game         what a new game and a load start from (the world reset);
//   location     what leaving a location gives up;
//   combat turn  what a monsters' turn starts from.
// The world reset runs the game's resets, leaving a location the location's, the start of an
// enemy turn the combat turn's; the test programs run every reset before each case.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The order in which resets run: higher layers first, so that a layer still holding blocks of
// a lower one (the heap, the file layer) gives them back before that layer is reset. The game's
// own layers follow what the world reset must do in order: stop what drives the objects, destroy
// the objects, drop the stores that hold objects outside the world, clear what referred to them,
// and last the interface's view of the game.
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
  kInterface,     // what the interface shows over the game (the signature picture): last
  kGame,          // what refers to game objects: levels, maps, pools, combat, weapons, hero list
  kGameStore,     // what keeps objects or fighters outside the world: snapshots, the factory
  kWorld,         // the world object list: the objects themselves
  kScripted,      // what drives the objects: scriptlets
  kProgram,       // start-up, settings and the main loop
};

enum class ResetLifetime : int32_t {
  kProgram = 0,
  kGame,
  kLocation,
  kCombatTurn,
};

using StateResetFunction = void (*)();
// The part of a record that its reset puts back, as text: a test compares it with the text
// taken when the lifetime began, so that every registered record is checked.
using StateDescribeFunction = std::string (*)();

// One registration: meant for a namespace-scope object in the file that owns the state, so the
// reset is linked wherever the state is. The registrations form a list in registration order,
// with no limit on their number.
class StateReset {
 public:
  // A reset of the program lifetime.
  StateReset(ResetLayer layer, StateResetFunction reset);
  // A reset of a game, a location or a combat turn, with the record's name and its description.
  StateReset(ResetLifetime lifetime, ResetLayer layer, const char* name, StateResetFunction reset,
             StateDescribeFunction describe);
  StateReset(const StateReset&) = delete;
  StateReset& operator=(const StateReset&) = delete;

 private:
  friend struct StateResetList;

  ResetLifetime lifetime_;
  ResetLayer layer_;
  const char* name_;
  StateResetFunction reset_;
  StateDescribeFunction describe_;
  // Set when a later registration links behind this one; registrations are usually const.
  mutable const StateReset* next_ = nullptr;
};

// Runs the resets of one lifetime, highest layer first; within a layer, in registration order.
void ResetLifetimeState(ResetLifetime lifetime);

// Runs every registered reset of every lifetime in the same order: the test programs' reset.
void ResetAllSubsystemState();

// The name and description of every described record of a lifetime (every game, location and
// combat-turn record), in the order its resets run.
std::vector<std::pair<std::string, std::string>> DescribeLifetimeState(ResetLifetime lifetime);
