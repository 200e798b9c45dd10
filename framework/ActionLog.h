#pragma once
// One logged player action; a list of them is the payload of the framework's log upload.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

struct ActionLog {
  std::string actionType;  // kind of action
  std::int64_t time = 0;   // when it happened
  std::string action;      // what was done
  std::string data;        // free-form detail
};

// JSON with the field names as keys, in field order.
template <class BasicJson>
void to_json(BasicJson& j, const ActionLog& a) {
  j = BasicJson::object();
  j["actionType"] = a.actionType;
  j["time"] = a.time;
  j["action"] = a.action;
  j["data"] = a.data;
}
template <class BasicJson>
void from_json(const BasicJson& j, ActionLog& a) {
  if (!j.is_object()) return;
  if (auto it = j.find("actionType"); it != j.end() && it->is_string()) a.actionType = *it;
  if (auto it = j.find("time"); it != j.end() && it->is_number_integer()) a.time = *it;
  if (auto it = j.find("action"); it != j.end() && it->is_string()) a.action = *it;
  if (auto it = j.find("data"); it != j.end() && it->is_string()) a.data = *it;
}
