/*
 * Maps attribute names to their descriptors over a manager's whole chain, and rebuilds the map on
 * the next Refresh after a change to any list.
 */
#include "main/gameobj/gameobj/attribute_index.h"

#include "main/gameobj/gameobj/attributes.h"

namespace {

// Starts above the 0 of a new index, so the first Refresh builds it.
constinit uint64_t listsVersion = 1;

}  // namespace

void AttributeListsChanged() { ++listsVersion; }

void AttributeIndex::Refresh(const VariableManager& manager) {
  if (builtAt_ == listsVersion) return;
  byName_.clear();
  for (const VariableManager* list = &manager; list != nullptr; list = list->base)
    for (GOVariable* descriptor = list->head; descriptor != nullptr;
         descriptor = descriptor->older) {
      auto [entry, added] = byName_.try_emplace(descriptor->name);
      // The size already counts the new entry, so the first name gets 0.
      if (added) entry->second.number = int32_t(byName_.size()) - 1;
      entry->second.descriptors.push_back(descriptor);
    }
  builtAt_ = listsVersion;
}

const AttributeIndex::Entry* AttributeIndex::Find(const char* attributeName) const {
  auto found = byName_.find(attributeName);
  return found != byName_.end() ? &found->second : nullptr;
}
