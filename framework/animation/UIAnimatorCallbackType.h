#pragma once
// What the completion step of an animator effect does besides firing its listeners.
#include <cstdint>

enum class UIAnimatorCallbackType : std::int32_t {
  None = 0,
  隐藏目标 = 1,
  显示目标 = 2,
  Callback = 3
};
