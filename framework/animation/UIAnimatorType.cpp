/*
 * Turns an effect name from a template into its enum value by a linear search through a table.
 */
#include "framework/animation/UIAnimatorType.h"

#include <utility>

namespace {

using T = UIAnimatorType;

// Every enum member has an entry here; a new one without an entry could be given in templates only
// by number.
const std::pair<T, const char*> kTypeNames[] = {
    {T::无, "无"},
    {T::从左淡入, "从左淡入"},
    {T::从左淡出, "从左淡出"},
    {T::从右淡入, "从右淡入"},
    {T::从右淡出, "从右淡出"},
    {T::从上淡入, "从上淡入"},
    {T::从上淡出, "从上淡出"},
    {T::从下淡入, "从下淡入"},
    {T::从下淡出, "从下淡出"},
    {T::从左移入, "从左移入"},
    {T::从左移出, "从左移出"},
    {T::从右移入, "从右移入"},
    {T::从右移出, "从右移出"},
    {T::从上移入, "从上移入"},
    {T::从上移出, "从上移出"},
    {T::从下移入, "从下移入"},
    {T::从下移出, "从下移出"},
    {T::渐大, "渐大"},
    {T::渐小, "渐小"},
    {T::左旋转, "左旋转"},
    {T::右旋转, "右旋转"},
    {T::淡入, "淡入"},
    {T::淡出, "淡出"},
    {T::弹跳, "弹跳"},
};

}  // namespace

// The match is exact, and out keeps its value when the search fails.
bool UIAnimatorTypeFromName(const std::string& name, UIAnimatorType& out) {
  for (auto& [v, n] : kTypeNames)
    if (name == n) {
      out = v;
      return true;
    }
  return false;
}
