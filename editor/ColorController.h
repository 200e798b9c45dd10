#pragma once
// An older palette swatch: a tap sends its number up the object tree as the message
// "GetColorMessage" (no component handles it).
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class ColorController : public engine::Component {
 public:
  int id = 0;
  engine::Button* m_Button = nullptr;

  int Id() const { return id; }
  void SetId(int value) { id = value; }
  void onCreate() override;
};
