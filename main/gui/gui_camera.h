// The interface's camera steps: jumping the view to an object, framing the party, easing
// towards a scroll position or an object, and the adventure screens' step with its edge
// scrolling. Positions are background pixels; every step ends in BitmapEngine::SetScroll,
// which keeps the view inside the background (and the game box's room below it).
#pragma once

#include <cstdint>

class GameObject;

// Decides the game box's room, then (with an object) scrolls at once so that the object's
// point lies at (320, 230) of the view and recomputes its screen rectangle.
void FocusCameraOn(GameObject* object);
// Centres the view on the box of the active heroes' points: at once (ease 0) or a sixth of the
// way (ease 1). Without active heroes the view stays where it is.
void FollowPartyCamera(int32_t ease);
// A sixth of the way towards the scroll position (the view's top-left).
void CameraStepToPoint(int32_t x, int32_t y);
// A sixth of the way towards the scroll that puts the object's point at (320, 230).
void FollowObjectCamera(GameObject* object);
// FollowObjectCamera of the selected hero, then 25 pixels towards an edge the pointer is at.
void AdventureFollowCamera();

// The point the camera looks at: the object's position raised by 160 x the actor scale,
// projected into background pixels.
void CameraPointOf(GameObject& object, float* x, float* y);
