#pragma once
// Stretches its picture to the parent's full height, keeping the aspect ratio.
#include "engine/core/object.h"

class temp : public engine::Component {
 public:
  void onCreate() override;
};
