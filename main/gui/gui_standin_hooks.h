// What tests put in place of the interface stand-in: a double that is told of every screen,
// dialog, signature and camera call below with its arguments, in the order they are made (the
// stand-in's own bodies show nothing). Goes with the stand-in when the interface is built.
#pragma once

#include <cstdint>

class GameObject;

class GuiDouble {
 public:
  virtual ~GuiDouble() = default;
  virtual void DisableGui() = 0;
  virtual void EnableGui() = 0;
  virtual void OpenAdvCutscene() = 0;
  virtual void OpenSafeGui() = 0;
  virtual void OpenCmbGameOver() = 0;
  virtual void OpenMonstersTask(int32_t mode) = 0;
  virtual void OpenCmbWaitForEnd() = 0;
  virtual void StartDialog(const char* speaker, const char* dialogFile, const char* third,
                           int32_t push, int32_t flag) = 0;
  virtual void FocusCameraOn(GameObject* object) = 0;
  virtual void ShowSignature(int32_t frame) = 0;
  virtual void HideSignature() = 0;
};

// Null (and the state reset) leaves the stand-in alone again.
void SetGuiDouble(GuiDouble* double_);
