#pragma once
// The four operations of every panel, called by the facade and by other panels.

class IBasePanel {
 public:
  virtual ~IBasePanel() = default;
  virtual void InitPanel() = 0;
  virtual void EnterPanel() = 0;
  virtual void ExitPanel() = 0;
  virtual void UpdatePanel() = 0;
};
