// The program clock: seconds since its first reading, never decreasing.
#pragma once

double GetTimeSeconds();
// Forgets the accumulated time, so the next reading starts at 0 again.
void ResetClock();
