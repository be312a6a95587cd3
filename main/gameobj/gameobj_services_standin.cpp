// Stand-in for the game-object subsystem: an empty world with no level.
#include "main/gameobj/gameobj_services.h"

GameObject* WorldObjectListHead() { return nullptr; }
void InitClassRegistry() {}
void LevelLogicStep() {}
void LevelRenderStep() {}
void ChangeLevel(const char*, int32_t, int32_t) {}
void LeaveLocation() {}
void ResetWorld() {}
void StartNewGame() {}
float LevelZoomValue() { return 1.0f; }
