#include "server/KypFWSettings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/res/resources.h"

namespace {

std::unique_ptr<KypFWSettings> LoadAsset() {
  if (!engine::Resources::find(KypFWSettings::AssetName, {".json"})) return nullptr;
  std::optional<engine::Json> json = engine::Resources::loadJson(KypFWSettings::AssetName);
  if (!json || !json->is_object()) return nullptr;
  if (const engine::Json* type = engine::jsonMember(*json, "type")) {
    if (!type->is_string() || type->get<std::string>() != KypFWSettings::AssetName) {
      engine::logWarning("KypFWSettings: the resource is not a settings asset; defaults are used");
      return nullptr;
    }
  }
  return KypFWSettings::FromJson(*json);
}

}  // namespace

std::unique_ptr<KypFWSettings> KypFWSettings::FromJson(const engine::Json& json) {
  auto s = std::make_unique<KypFWSettings>();
  s->开发服服务器域名 = engine::jsonGetString(json, "开发服服务器域名", s->开发服服务器域名);
  s->开发服服务器名称 = engine::jsonGetString(json, "开发服服务器名称", s->开发服服务器名称);
  s->正式服服务器域名 = engine::jsonGetString(json, "正式服服务器域名", s->正式服服务器域名);
  s->正式服服务器名称 = engine::jsonGetString(json, "正式服服务器名称", s->正式服服务器名称);
  s->网络模块默认超时秒数 =
      engine::jsonGetInt(json, "网络模块默认超时秒数", s->网络模块默认超时秒数);
  if (s->网络模块默认超时秒数 < 1) s->网络模块默认超时秒数 = 1;
  return s;
}

KypFWSettings* KypFWSettings::NullableInstance() {
  if (!instance_) instance_ = LoadAsset();
  return instance_.get();
}

KypFWSettings* KypFWSettings::Instance() {
  if (!NullableInstance()) instance_ = std::make_unique<KypFWSettings>();
  return instance_.get();
}

void KypFWSettings::Unload() { instance_.reset(); }

void KypFWSettings::SetInstance(std::unique_ptr<KypFWSettings> settings) {
  instance_ = std::move(settings);
}
