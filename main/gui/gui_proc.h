// The interface's screens: GUI_Proc, the base of every screen, and the current screen, which
// the seven dispatchers (gui_dispatch.h) hand each tick's and frame's work to.
#pragma once

#include <cstdint>

// The eight operations, in their fixed order; the defaults do nothing and Update answers 1.
class GUI_Proc {
 public:
  virtual ~GUI_Proc() = default;
  // Enters the screen: becomes current (most remember the screen they were opened over).
  virtual void Open() {}
  // Once per logic tick: the screen's logic and input. The dispatchers ignore the answer.
  virtual int32_t Update() { return 1; }
  // The frame's 2D pass (frame buffer locked, screen pixels, zoom 1).
  virtual void Draw() {}
  // Inside the 3D scene pass, before the objects draw (tile markings, ranges, markers).
  virtual void DrawScene() {}
  // Inside the 3D scene pass, after the objects, lights and the grid (3D captions).
  virtual void DrawOverScene() {}
  // The extra scene pass after the 2D pass, only while GuiFinalPass is set.
  virtual void DrawFinal() {}
  // After every object has updated and dropped its pointers to marked objects, before the
  // marked ones are deleted.
  virtual void Tick() {}
  // Before the level camera is set up: the view's scroll step.
  virtual void FollowCamera() {}
};

// The current screen; null while the interface is off (every dispatcher then does nothing).
extern GUI_Proc* CurrentGuiProc;

// A screen opened over another keeps the one it was opened over, and makes it current again
// when it closes. There is no stack: the chain runs through these links, one per screen.
class StackedScreen {
 public:
  GUI_Proc* previous = nullptr;
};

// Makes the screen current over the current one, which its link keeps. A screen that is
// current already or lies in the chain of previous screens is refused (logged, false): opening
// it again would lose the way back.
bool OpenOver(GUI_Proc& screen, StackedScreen& link);
// Whether the screen is current or lies in the chain below the current one.
bool InScreenChain(const GUI_Proc& screen);
// The stored screen becomes current again (null: none), and the link forgets it.
void ReturnToPrevious(StackedScreen& link);
