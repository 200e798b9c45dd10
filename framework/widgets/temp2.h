#pragma once
// Scales its rectangle to cover the enclosing canvas.
#include "engine/core/object.h"

class temp2 : public engine::Component {
 public:
  void onStart() override;
};
