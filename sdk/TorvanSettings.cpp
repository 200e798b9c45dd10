#include "sdk/TorvanSettings.h"

#include "engine/res/resources.h"

namespace TorvanSDK {

namespace {

void Read(const engine::Json& json, const char* key, std::int32_t& out) {
  out = engine::jsonGetInt(json, key, out);
}
void Read(const engine::Json& json, const char* key, bool& out) {
  out = engine::jsonGetBool(json, key, out);
}
void Read(const engine::Json& json, const char* key, std::string& out) {
  out = engine::jsonGetString(json, key, out);
}
void Read(const engine::Json& json, const char* key, std::optional<std::string>& out) {
  const engine::Json* v = engine::jsonMember(json, key);
  if (v && v->is_string()) out = v->get<std::string>();
}
bool ReadTexts(const engine::Json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  std::vector<std::string> texts;
  for (const engine::Json& e : v) {
    if (!e.is_string()) return false;
    texts.push_back(e.get<std::string>());
  }
  out = std::move(texts);
  return true;
}
void Read(const engine::Json& json, const char* key, std::vector<std::string>& out) {
  if (const engine::Json* v = engine::jsonMember(json, key)) ReadTexts(*v, out);
}
void Read(const engine::Json& json, const char* key, std::vector<TorvanSettings::UrlSchemes>& out) {
  const engine::Json* v = engine::jsonMember(json, key);
  if (!v || !v->is_array()) return;
  std::vector<TorvanSettings::UrlSchemes> all;
  for (const engine::Json& e : *v) {
    TorvanSettings::UrlSchemes s;
    if (const engine::Json* list = engine::jsonMember(e, "list")) {
      if (!ReadTexts(*list, s.list)) return;
    }
    all.push_back(std::move(s));
  }
  out = std::move(all);
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\n\r\f\v";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

std::optional<std::string> AtSelectedIndex(const std::vector<std::string>& list) {
  std::int32_t i = TorvanSettings::SelectedAndroidAppIndex();
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return std::nullopt;
  return Trim(list[static_cast<std::size_t>(i)]);
}

// The asset when it exists and is a settings object of this kind; nothing logged
// when it is absent.
std::unique_ptr<TorvanSettings> LoadAsset() {
  if (!engine::Resources::find(TorvanSettings::TorvanSettingsAssetName, {".json"})) return nullptr;
  std::optional<engine::Json> json =
      engine::Resources::loadJson(TorvanSettings::TorvanSettingsAssetName);
  if (!json || !json->is_object()) return nullptr;
  if (const engine::Json* type = engine::jsonMember(*json, "type")) {
    if (!type->is_string() || type->get<std::string>() != TorvanSettings::TorvanSettingsAssetName) {
      return nullptr;
    }
  }
  return TorvanSettings::FromJson(*json);
}

}  // namespace

std::unique_ptr<TorvanSettings> TorvanSettings::FromJson(const engine::Json& json) {
  auto made = std::make_unique<TorvanSettings>();
  TorvanSettings& s = *made;
  Read(json, "selectedAndroidAppIndex", s.selectedAndroidAppIndex);
  Read(json, "selectedIOSAppIndex", s.selectedIOSAppIndex);
  Read(json, "signinClientId", s.signinClientId);
  Read(json, "andsocialappId", s.andsocialappId);
  Read(json, "iossocialappId", s.iossocialappId);
  Read(json, "clientTokens", s.clientTokens);
  Read(json, "appIds", s.appIds);
  Read(json, "appLabels", s.appLabels);
  Read(json, "cookie", s.cookie);
  Read(json, "logging", s.logging);
  Read(json, "status", s.status);
  Read(json, "xmarkup", s.xmarkup);
  Read(json, "frictionlessRequests", s.frictionlessRequests);
  Read(json, "androidKeystorePath", s.androidKeystorePath);
  Read(json, "iosURLSuffix", s.iosURLSuffix);
  Read(json, "appLinkSchemes", s.appLinkSchemes);
  Read(json, "uploadAccessToken", s.uploadAccessToken);
  Read(json, "autoLogAppEventsEnabled", s.autoLogAppEventsEnabled);
  Read(json, "advertiserIDCollectionEnabled", s.advertiserIDCollectionEnabled);
  Read(json, "andAttribToken", s.andAttribToken);
  Read(json, "andEventAdvToken", s.andEventAdvToken);
  Read(json, "andEventActiveToken", s.andEventActiveToken);
  Read(json, "andAppkey", s.andAppkey);
  Read(json, "andRewordVideo", s.andRewordVideo);
  Read(json, "andIntersVideo", s.andIntersVideo);
  Read(json, "andBanner", s.andBanner);
  Read(json, "andPush", s.andPush);
  Read(json, "andsocial_placement_ids", s.andsocial_placement_ids);
  Read(json, "andnetb_sdk_key", s.andnetb_sdk_key);
  Read(json, "andnetd_appId", s.andnetd_appId);
  Read(json, "andnetd_allZoneIds", s.andnetd_allZoneIds);
  Read(json, "andnete_appId", s.andnete_appId);
  Read(json, "andnete_appKey", s.andnete_appKey);
  Read(json, "andnetf_app_id", s.andnetf_app_id);
  Read(json, "andwall_sdkKey", s.andwall_sdkKey);
  Read(json, "andnetg_appId", s.andnetg_appId);
  Read(json, "andneth_accountid", s.andneth_accountid);
  Read(json, "andplexa_gameId", s.andplexa_gameId);
  Read(json, "andneta_applicationKey", s.andneta_applicationKey);
  Read(json, "andneti_appId", s.andneti_appId);
  Read(json, "andneti_appSignature", s.andneti_appSignature);
  Read(json, "andnetj_appID", s.andnetj_appID);
  Read(json, "andnetb_rew", s.andnetb_rew);
  Read(json, "andnetb_int", s.andnetb_int);
  Read(json, "andNetkAppId", s.andNetkAppId);
  Read(json, "iosAttribToken", s.iosAttribToken);
  Read(json, "iosEventAdvToken", s.iosEventAdvToken);
  Read(json, "iosEventActiveToken", s.iosEventActiveToken);
  Read(json, "iosAppkey", s.iosAppkey);
  Read(json, "iosRewordVideo", s.iosRewordVideo);
  Read(json, "iosIntersVideo", s.iosIntersVideo);
  Read(json, "iosBanner", s.iosBanner);
  Read(json, "iosWallkey", s.iosWallkey);
  Read(json, "iosInAppPurchase", s.iosInAppPurchase);
  Read(json, "iosPlatformSignIn", s.iosPlatformSignIn);
  Read(json, "iosNetkAppId", s.iosNetkAppId);
  Read(json, "andNetkOpenAdId", s.andNetkOpenAdId);
  Read(json, "andNetkIsAutoOpenAd", s.andNetkIsAutoOpenAd);
  Read(json, "iosnetb_rew", s.iosnetb_rew);
  Read(json, "iosnetb_int", s.iosnetb_int);
  Read(json, "iosnetb_sdk_key", s.iosnetb_sdk_key);
  Read(json, "iosNetkOpenAdId", s.iosNetkOpenAdId);
  Read(json, "iosNetkIsAutoOpenAd", s.iosNetkIsAutoOpenAd);
  return made;
}

TorvanSettings* TorvanSettings::NullableInstance() {
  if (!instance) instance = LoadAsset();
  return instance.get();
}

TorvanSettings* TorvanSettings::Instance() {
  if (!NullableInstance()) instance = std::make_unique<TorvanSettings>();
  return instance.get();
}

void TorvanSettings::Unload() { instance.reset(); }

std::optional<std::string> TorvanSettings::AppId() { return AtSelectedIndex(AppIds()); }

std::optional<std::string> TorvanSettings::ClientToken() { return AtSelectedIndex(ClientTokens()); }

bool TorvanSettings::IsValidAppId() {
  std::optional<std::string> id = AppId();
  return id && !id->empty() && *id != "0";
}

void TorvanSettings::RegisterChangeEventCallback(OnChangeCallback callback) {
  onChangeCallbacks.push_back(std::move(callback));
}

void TorvanSettings::UnregisterChangeEventCallback(const OnChangeCallback& callback) {
  for (auto it = onChangeCallbacks.begin(); it != onChangeCallbacks.end(); ++it) {
    if (*it == callback) {
      onChangeCallbacks.erase(it);
      return;
    }
  }
}

void TorvanSettings::SettingsChanged() {
  // A callback may register or unregister others; this round runs the list as it was.
  std::vector<OnChangeCallback> callbacks = onChangeCallbacks;
  for (const OnChangeCallback& c : callbacks) c();
}

}  // namespace TorvanSDK
