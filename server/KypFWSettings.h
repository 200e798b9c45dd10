#pragma once
// The framework's settings asset, packaged as the resource "KypFWSettings" (a JSON
// object whose members are the field names below; a member "type", when present,
// must be "KypFWSettings"). Without the asset an in-memory object with the defaults
// is used. The production name and domain build every framework host name
// ("api." + name + "." + domain); the packaged asset holds made-up names under the
// reserved ".test" domain, so no run reaches a real host by accident.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/codec/json.h"

class KypFWSettings {
 public:
  static constexpr const char* AssetName = "KypFWSettings";

  std::string 开发服服务器域名 = "kypfw-dev.test";  // development domain; nothing reads it
  std::string 开发服服务器名称 = "dev";             // development server name; nothing reads it
  std::string 正式服服务器域名 = "kypfw.test";      // the domain of every built address
  std::string 正式服服务器名称 = "cm";              // the label after the host kind
  std::int32_t 网络模块默认超时秒数 = 8;            // request time-out and retry pause, seconds

  // The packaged asset when it exists and reads as a settings object; else none.
  static KypFWSettings* NullableInstance();
  // Never none: the asset, or an in-memory object with the defaults.
  static KypFWSettings* Instance();
  // Forgets the held object (tests; the next call looks the asset up again).
  static void Unload();
  // Replaces the held object (tests).
  static void SetInstance(std::unique_ptr<KypFWSettings> settings);

  // The fields read from a JSON object; members that are missing or of another type
  // keep their defaults, and a time-out below 1 second is taken as 1.
  static std::unique_ptr<KypFWSettings> FromJson(const engine::Json& json);

 private:
  static inline std::unique_ptr<KypFWSettings> instance_;
};
