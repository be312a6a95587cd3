/*
 * Walks a declaration chain by name ID and returns the first match; FindAssignable also passes
 * over matches that are not variables.
 */
#include "main/script/syntax_tree.h"

Declaration* FindNamed(Declaration* list, int32_t id) {
  for (Declaration* d = list; d != nullptr; d = d->next)
    if (d->nameId == id) return d;
  return nullptr;
}

Declaration* FindAssignable(Declaration* list, int32_t id) {
  for (Declaration* d = list; d != nullptr; d = d->next)
    if (d->nameId == id && d->IsVariable()) return d;
  return nullptr;
}
