// What lies under the pointer in a location, and the pointer's company on the adventure,
// examine and give/use screens: the hovered object's name and the selected hero's corners.
#pragma once

class GameObject;

// Over the world list in list order, only enabled objects with a nameID of 0 or more: a live
// actor whose rectangle holds the pointer, an item lying in the location (place 0) whose
// rectangle holds it, an active area whose polygon holds the pointer's background point. A
// later object replaces an earlier one of its kind; the item wins over the area, the area over
// the actor. Null when nothing is there.
GameObject* FindObjectUnderMouse();
// The four corners of "border.spr" around the selected hero's rectangle.
void DrawSelectionCorners();
// HoverName in font 2, white and shadowed, right of and below the pointer, kept on the screen.
void DrawHoverName();
