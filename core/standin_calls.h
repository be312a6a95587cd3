// Stand-ins of subsystems not built yet note their calls here, so that a test can see which
// seams a caller reached and in what order. Nothing is kept unless a test installed a recorder.
#pragma once

using StandInRecorder = void (*)(const char* call, const char* argument);

// Null stops recording; the state reset puts it back to null.
void SetStandInRecorder(StandInRecorder recorder);
// argument may be null (a call without one, or a null argument).
void NoteStandInCall(const char* call, const char* argument = nullptr);
