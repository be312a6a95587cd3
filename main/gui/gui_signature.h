// The signature picture: a frame of "intro.spr" at the bottom left of the screen, shown by
// scripts for a few seconds of the program clock (core/rdzen/clock.h): hidden for 2 s, fading in
// to 3 s, steady to 7 s, fading out to 8 s, hidden after that until HideSignature.
#pragma once

#include <cstdint>

// Sets GuiFinalPass, holds "intro.spr" and restarts the clock with the frame.
void ShowSignature(int32_t frame);
// Clears GuiFinalPass and releases the picture.
void HideSignature();
bool SignatureShown();
// The picture in the 2D pass (GuiDraw) and its fades in the final pass (GuiDrawFinal).
void DrawSignature();
void DrawSignatureFades();
