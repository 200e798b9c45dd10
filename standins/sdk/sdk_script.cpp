// The JSON form of an SDK stand-in script:
//   { "defaultReady": true, "ready": { "key": false }, "adSeconds": 1.0,
//     "answers": { "Method": [ { "call": "onX", "args": [...], "after": 0.5 } ] } }
// Arguments are checked against the callback of the method's listener.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"
#include "standins/sdk/sdk_standin.h"

namespace standins {
namespace {

using engine::bridge::JavaArgs;
using engine::bridge::JavaKind;
using engine::bridge::JavaValue;

struct CallbackSpec {
  std::string_view name;
  std::vector<JavaKind> params;
};

// The listener callbacks of each SDK method that takes a listener.
const std::vector<CallbackSpec>* callbacksOf(std::string_view method) {
  using K = JavaKind;
  static const std::vector<CallbackSpec> init = {
      {"onResult", {K::String, K::Boolean, K::String, K::String}}};
  static const std::vector<CallbackSpec> reward = {{"onReward", {K::Double}}, {"onReward", {}}};
  static const std::vector<CallbackSpec> closed = {{"onClosed", {}}};
  static const std::vector<CallbackSpec> pay = {{"onPayed", {K::String, K::String}},
                                                {"onError", {K::Int, K::String}}};
  static const std::vector<CallbackSpec> login = {{"onSuccess", {K::Int, K::String}},
                                                  {"onFail", {K::Int, K::String}}};
  static const std::vector<CallbackSpec> text = {{"onResult", {K::String}}};
  static const std::vector<CallbackSpec> flag = {{"onResult", {K::Boolean}}};
  static const std::vector<CallbackSpec> credited = {{"onCredited", {K::Int}}};
  static const std::map<std::string_view, const std::vector<CallbackSpec>*> table = {
      {"GetInitState", &init},
      {"init", &init},
      {"ShowRewardVideoAd", &reward},
      {"ShowInterstitialAd", &closed},
      {"ShowOfferwall", &closed},
      {"Pay", &pay},
      {"Login", &login},
      {"GuestLogin", &login},
      {"GetGoldCashOut", &text},
      {"CashOut", &flag},
      {"GetOfferwall", &credited}};
  auto it = table.find(method);
  return it == table.end() ? nullptr : it->second;
}

std::optional<JavaValue> toJava(const nlohmann::json& v, JavaKind kind) {
  switch (kind) {
    case JavaKind::Boolean:
      if (v.is_boolean()) return JavaValue(v.get<bool>());
      break;
    case JavaKind::Int:
      // A whole number in range (an unsigned one past the int64 range is not one).
      if (v.is_number_integer()) {
        if (const auto i = engine::jsonNumber<std::int32_t>(v)) return JavaValue(*i);
      }
      break;
    case JavaKind::Double:
      if (v.is_number()) return JavaValue(v.get<double>());
      break;
    case JavaKind::String:
      if (v.is_string()) return JavaValue(v.get<std::string>());
      if (v.is_null()) return JavaValue();
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool parseReply(const std::string& where, const nlohmann::json& j,
                const std::vector<CallbackSpec>& specs, SdkReply& out, std::string& error) {
  if (!j.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (key != "call" && key != "args" && key != "after") {
      error = where + ": unknown key \"" + key + "\"";
      return false;
    }
  }
  if (!j.contains("call") || !j["call"].is_string()) {
    error = where + ": \"call\" must name the listener method";
    return false;
  }
  out.callback = j["call"].get<std::string>();
  nlohmann::json args = j.value("args", nlohmann::json::array());
  if (!args.is_array()) {
    error = where + ": \"args\" must be an array";
    return false;
  }
  if (j.contains("after")) {
    if (!j["after"].is_number() || !std::isfinite(j["after"].get<double>()) ||
        j["after"].get<double>() < 0) {
      error = where + ": \"after\" must be a number of seconds, 0 or more";
      return false;
    }
    out.after = j["after"].get<double>();
  }
  const CallbackSpec* spec = nullptr;
  for (const CallbackSpec& s : specs) {
    if (s.name == out.callback && s.params.size() == args.size()) spec = &s;
  }
  if (!spec) {
    error = where + ": the listener has no method " + out.callback + " with " +
            std::to_string(args.size()) + " arguments";
    return false;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::optional<JavaValue> v = toJava(args[i], spec->params[i]);
    if (!v) {
      error = where + ".args[" + std::to_string(i) + "]: expected " +
              engine::bridge::javaKindName(spec->params[i]);
      return false;
    }
    out.args.push_back(std::move(*v));
  }
  return true;
}

}  // namespace

std::optional<SdkScript> parseSdkScript(std::string_view jsonText, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  SdkScript script;
  for (const auto& [key, value] : j.items()) {
    if (key == "defaultReady") {
      if (!value.is_boolean()) {
        error = "\"defaultReady\" must be true or false";
        return std::nullopt;
      }
      script.defaultReady = value.get<bool>();
    } else if (key == "ready") {
      if (!value.is_object()) {
        error = "\"ready\" must map placement keys to true or false";
        return std::nullopt;
      }
      for (const auto& [place, flag] : value.items()) {
        if (!flag.is_boolean()) {
          error = "ready." + place + ": expected true or false";
          return std::nullopt;
        }
        script.ready[place] = flag.get<bool>();
      }
    } else if (key == "journal") {
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = "\"journal\" must be a file path";
        return std::nullopt;
      }
      script.journalFile = value.get<std::string>();
    } else if (key == "adSeconds") {
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
        error = "\"adSeconds\" must be a number of seconds, 0 or more";
        return std::nullopt;
      }
      script.adSeconds = value.get<double>();
    } else if (key == "answers") {
      if (!value.is_object()) {
        error = "\"answers\" must map SDK method names to lists of answers";
        return std::nullopt;
      }
      for (const auto& [method, list] : value.items()) {
        const std::vector<CallbackSpec>* specs = callbacksOf(method);
        if (!specs) {
          error = "answers." + method + ": no SDK method of that name answers a listener";
          return std::nullopt;
        }
        if (!list.is_array()) {
          error = "answers." + method + ": expected a list of answers";
          return std::nullopt;
        }
        std::vector<SdkReply> replies;
        for (std::size_t i = 0; i < list.size(); ++i) {
          SdkReply r;
          if (!parseReply("answers." + method + "[" + std::to_string(i) + "]", list[i], *specs, r,
                          error)) {
            return std::nullopt;
          }
          replies.push_back(std::move(r));
        }
        script.answers[method] = std::move(replies);
      }
    } else {
      error = "unknown key \"" + key + "\"";
      return std::nullopt;
    }
  }
  return script;
}

}  // namespace standins
