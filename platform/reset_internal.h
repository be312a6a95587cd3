// Each stand-in file's part of ResetPlatformState; never included outside platform/.
#pragma once

void ResetPlatformFailures();
void ResetIntuitionState();
void ResetInputEventState();
void ResetVerticalBlankClock();
void ResetSoundDevice();
