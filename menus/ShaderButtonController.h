#pragma once
// One filter tab of the photo mode: a tap sends "GetShaderMessage" with the tab's
// filter name up the parent chain, to the photo panel that holds the tab.
#include <string>

#include "engine/core/object.h"

class ShaderButtonController : public engine::Component {
 public:
  std::string shaderName;  // template value: the filter of this tab

  void onCreate() override;
  void OnClick();
};
