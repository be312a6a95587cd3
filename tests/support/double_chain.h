// The doubles of one seam, in the order they were made: the newest is the one installed, and
// each hands what it does not answer to the one made before it, the oldest to what was in use
// before any double (the game's own). A double may end while newer ones live; the seam's state
// reset between test cases forgets the installed one, as it forgets any.
#pragma once

#include <algorithm>
#include <vector>

template <class Services, Services& (*InUse)(), void (*Install)(Services*)>
class DoubleChain {
 public:
  static void Add(Services* added) {
    std::vector<Services*>& doubles = Doubles();
    if (doubles.empty()) Base() = &InUse();
    doubles.push_back(added);
    Install(added);
  }
  static void Remove(Services* removed) {
    std::vector<Services*>& doubles = Doubles();
    doubles.erase(std::remove(doubles.begin(), doubles.end(), removed), doubles.end());
    Install(doubles.empty() ? nullptr : doubles.back());
  }
  // What the double hands on to.
  static Services& Below(const Services* above) {
    std::vector<Services*>& doubles = Doubles();
    auto at = std::find(doubles.begin(), doubles.end(), above);
    return at == doubles.begin() || at == doubles.end() ? *Base() : **(at - 1);
  }

 private:
  static std::vector<Services*>& Doubles() {
    static std::vector<Services*> doubles;
    return doubles;
  }
  static Services*& Base() {
    static Services* base = nullptr;
    return base;
  }
};
