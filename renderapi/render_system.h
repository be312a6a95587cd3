// The render system: display, frame and the switches every drawing path tests.
#pragma once

// Stores max(value, 0.1); the render system applies no gamma itself.
void SetGamma(float value);
float GetGamma();
