// The markings of the combat grid in the 3D pass: a cell's outline, a filled cell or one of its
// halves (also the AI's overlay), and the selection marker, two trains of glowing squares that
// run around the selected hero's cell. Each is raised by GridMarkHeight; the callers set the
// render states of the outline and the filled cells.
#pragma once

#include <cstdint>

// Height offset of every tile marking (the combat screen sets it when it opens).
extern float GridMarkHeight;
// The selection marker's colour (tunable).
extern uint8_t cftSelectedTileFX[3];

// Through the debug-line batch, whose output draws nothing in this system.
void DrawTileOutline(int32_t col, int32_t row, uint8_t red, uint8_t green, uint8_t blue);
// Colour and alpha 0..1. Style 0 the cell, 1 the triangle of corners 1-2-3, 2 of 0-2-3, 3 of
// 0-1-2, 4 of 0-1-3 (0 top-left, clockwise); another style draws nothing.
void DrawTileFrame(float red, float green, float blue, float alpha, int32_t col, int32_t row,
                   int32_t style);

constexpr int32_t kSelectionParticles = 50;
struct SelectionParticle {
  float t;
  float size;
  int32_t from, to;  // corners 0..3
  float position[3];
  float angles[3];
};
// One animation step of the marker around the cell (the first of the run lays the trains out).
void StepSelectionMarker(int32_t col, int32_t row);
// Draws the 50 squares with "sel.3df" in cftSelectedTileFX, additive, depth writes off.
void DrawSelectionMarker();
// The particles as they stand (tests).
const SelectionParticle* SelectionMarkerParticles();
