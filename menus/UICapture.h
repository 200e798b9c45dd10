#pragma once
// The photo mode ("UICapture"): five colour filters with a strength slider, the mirror,
// a particle effect and the gallery photo. Entering hides the main menu and the
// chooser's colour and move buttons and selects "Brightness"; leaving undoes the
// filter and the mirror and shows them again.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
class Slider;
class ParticleEmitter;
class Graphic;
}  // namespace engine

class UICapture : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UICapture;
  // ---- fields, in declaration order
  engine::Button* cancelButton = nullptr;
  engine::Button* mirrorButton = nullptr;
  engine::Button* poofButton = nullptr;
  engine::Button* captureButton = nullptr;
  engine::Slider* m_Slider = nullptr;           // template value
  engine::ParticleEmitter* m_Effect = nullptr;  // template value
  int curButton = 2;
  std::string curShaderName;
  std::string newShader;
  engine::Graphic* mask = nullptr;
  std::vector<engine::SceneObject*> ChoseBG;  // template value: one highlight per tab

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;

  // Tab highlights, indices 0 to 4.
  void Recolor() { Highlight(0); }
  void SplitToning() { Highlight(1); }
  void Brightness() { Highlight(2); }
  void Contrast() { Highlight(3); }
  void Saturation() { Highlight(4); }

  void GetShaderMessage(const std::string& shaderName);
  void SetValue(float value);
  void SetModelShader();
  void SetModelShaderValue(const std::string& valueName, float value);
  void Mirror();
  void CancelButtonOnClick();
  void PoofButtonOnClick();
  void CaptureButtonOnClick();

  // The material property a filter drives and its neutral value; false for a name
  // that is no filter.
  static bool FilterProperty(const std::string& shaderName, std::string& property, float& neutral,
                             float& scale);

 private:
  void Highlight(int index);
  engine::SceneObject* ModelPanelObject() const;
};

// Registers UICapture and ShaderButtonController with their template fields and operations.
void registerUICapture();
