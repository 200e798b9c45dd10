#pragma once
// Steps every registered frame animator once per fixed step, in registration order.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

class FrameAnimator;

class FrameController : public engine::Component {
 public:
  static inline FrameController* This = nullptr;

  std::vector<FrameAnimator*> listAni;
  engine::OrderedMap<float, float> dicDeltaTime;
  int roleIndex = 0;

  void AddFrameAni(FrameAnimator* ani);
  void RemoveFrameAni(FrameAnimator* ani);
  // An interval timer keyed by its interval: true once per `dtime` of summed frame deltas.
  bool IsDeltaTime(float dtime);

  void onCreate() override;
  void onFixedStep() override;
  void onDestroy() override;
};
