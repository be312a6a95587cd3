// The descriptors of an attribute list's chain by name, built once per class (and again after
// any list changed), so a save's attribute lines find theirs without a walk over the chain.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class GOVariable;
class VariableManager;

class AttributeIndex {
 public:
  struct Entry {
    int32_t number;                        // 0 to NameCount() - 1, distinct per name
    std::vector<GOVariable*> descriptors;  // in chain order, the class's own first
    // The occurrence-th descriptor of the name, or the first when fewer exist.
    GOVariable* At(int32_t occurrence) const {
      return occurrence >= 0 && size_t(occurrence) < descriptors.size()
                 ? descriptors[size_t(occurrence)]
                 : descriptors[0];
    }
  };

  // Rebuilds the index when a list changed since it was built.
  void Refresh(const VariableManager& manager);
  // Null when no descriptor of the chain has that name.
  const Entry* Find(const char* attributeName) const;
  int32_t NameCount() const { return int32_t(byName_.size()); }

 private:
  std::unordered_map<std::string_view, Entry> byName_;  // views of the descriptors' names
  uint64_t builtAt_ = 0;                                // a version of the lists; 0: never
};

// Every change of an attribute list (a descriptor added, a list cleared or chained) makes the
// indexes built before it stale.
void AttributeListsChanged();
