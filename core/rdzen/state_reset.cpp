#include "core/rdzen/state_reset.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform_reset.h"

// The registrations, linked by the objects themselves: constant-initialised, since they are
// made by other files' static initialisers.
struct StateResetList {
  static inline constinit const StateReset* head = nullptr;
  static inline constinit const StateReset** tail = &head;

  static void Link(const StateReset& entry) {
    *tail = &entry;
    tail = &entry.next_;
  }

  // Runs `visit` on each entry that `wanted` accepts, highest layer first; within a layer, in
  // registration order.
  template <class Wanted, class Visit>
  static void Walk(Wanted wanted, Visit visit) {
    for (int32_t layer = static_cast<int32_t>(ResetLayer::kProgram); layer >= 0; --layer) {
      for (const StateReset* entry = head; entry != nullptr; entry = entry->next_)
        if (static_cast<int32_t>(entry->layer_) == layer && wanted(*entry)) visit(*entry);
    }
  }

  static void Run(const StateReset& entry) { entry.reset_(); }
  static ResetLifetime LifetimeOf(const StateReset& entry) { return entry.lifetime_; }
  static bool Described(const StateReset& entry) { return entry.describe_ != nullptr; }
  static std::pair<std::string, std::string> Describe(const StateReset& entry) {
    return {entry.name_, entry.describe_()};
  }
};

StateReset::StateReset(ResetLayer layer, StateResetFunction reset)
    : lifetime_(ResetLifetime::kProgram),
      layer_(layer),
      name_(nullptr),
      reset_(reset),
      describe_(nullptr) {
  StateResetList::Link(*this);
}

StateReset::StateReset(ResetLifetime lifetime, ResetLayer layer, const char* name,
                       StateResetFunction reset, StateDescribeFunction describe)
    : lifetime_(lifetime), layer_(layer), name_(name), reset_(reset), describe_(describe) {
  if (name == nullptr || describe == nullptr) {
    // A static initialiser cannot raise, and a record its test cannot see is a build fault.
    std::fputs("StateReset: a lifetime's reset needs a name and a description\n", stderr);
    std::abort();
  }
  StateResetList::Link(*this);
}

namespace {
// platform/ lies below the kernel and cannot see this registry; registered here, its reset is
// linked wherever resets run.
const StateReset platformReset(ResetLayer::kPlatform, ResetPlatformState);

auto OfLifetime(ResetLifetime lifetime) {
  return
      [lifetime](const StateReset& entry) { return StateResetList::LifetimeOf(entry) == lifetime; };
}
}  // namespace

void ResetLifetimeState(ResetLifetime lifetime) {
  StateResetList::Walk(OfLifetime(lifetime), StateResetList::Run);
}

void ResetAllSubsystemState() {
  StateResetList::Walk([](const StateReset&) { return true; }, StateResetList::Run);
}

std::vector<std::pair<std::string, std::string>> DescribeLifetimeState(ResetLifetime lifetime) {
  std::vector<std::pair<std::string, std::string>> records;
  // The program's resets mostly carry no description: the test programs check them one by one.
  StateResetList::Walk(OfLifetime(lifetime), [&records](const StateReset& entry) {
    if (StateResetList::Described(entry)) records.push_back(StateResetList::Describe(entry));
  });
  return records;
}
