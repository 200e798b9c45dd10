#pragma once
// The effects of the panel animator; templates store them by member name or number.
#include <cstdint>
#include <string>

enum class UIAnimatorType : std::int32_t {
  无 = 0,
  从左淡入 = 1,
  从左淡出 = 2,
  从右淡入 = 3,
  从右淡出 = 4,
  从上淡入 = 5,
  从上淡出 = 6,
  从下淡入 = 7,
  从下淡出 = 8,
  从左移入 = 11,
  从左移出 = 12,
  从右移入 = 13,
  从右移出 = 14,
  从上移入 = 15,
  从上移出 = 16,
  从下移入 = 17,
  从下移出 = 18,
  渐大 = 50,
  渐小 = 51,
  左旋转 = 60,
  右旋转 = 61,
  淡入 = 100,
  淡出 = 101,
  弹跳 = 102,
};

// The member of that name; false for an unknown one.
bool UIAnimatorTypeFromName(const std::string& name, UIAnimatorType& out);
