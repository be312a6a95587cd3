// Stand-in for the class registry: only the GameObject attribute list is declared.
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj_services.h"

void InitClassRegistry() { GameObjectVariables(); }
