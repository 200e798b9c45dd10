#pragma once
// The native SDK's settings asset: per-platform ids, keys and tokens of the attribution
// and advertising networks and of a social login. Loaded once, by the name
// "TorvanSettings", from the packaged resources (a JSON object whose members are the
// field names below; a member "type", when present, must be "TorvanSettings"); without
// the asset an in-memory object with the defaults is used. The repository's asset holds
// no real id, key or token, and no log line shows one.
//
// Every property is static and acts on the shared object. A setter stores a value that
// differs from the stored one and, for the properties marked so, then runs the change
// callbacks. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/codec/json.h"

namespace TorvanSDK {

class TorvanSettings {
 public:
  static constexpr const char* TorvanSettingsAssetName = "TorvanSettings";
  static constexpr const char* TorvanSettingsPath = "TorvanSDK/SDK/Resources";
  static constexpr const char* TorvanSettingsAssetExtension = ".asset";

  // A list of URL schemes.
  class UrlSchemes {
   public:
    UrlSchemes() = default;
    explicit UrlSchemes(std::vector<std::string> schemes) : list(std::move(schemes)) {}
    std::vector<std::string> list;
    const std::vector<std::string>& Schemes() const { return list; }
    void Schemes(std::vector<std::string> value) { list = std::move(value); }
    bool operator==(const UrlSchemes&) const = default;
  };

  // A change callback without arguments. Copies of one callback are the same callback:
  // unregistering compares by that identity.
  class OnChangeCallback {
   public:
    OnChangeCallback() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, OnChangeCallback>) OnChangeCallback(F fn)
        : fn_(std::make_shared<std::function<void()>>(std::move(fn))) {}
    void operator()() const {
      if (fn_ && *fn_) (*fn_)();
    }
    bool operator==(const OnChangeCallback& other) const { return fn_ == other.fn_; }

   private:
    std::shared_ptr<std::function<void()>> fn_;
  };

  // ---- fields, in declaration order, with their defaults
  std::int32_t selectedAndroidAppIndex = 0;
  std::int32_t selectedIOSAppIndex = 0;
  std::optional<std::string> signinClientId;
  std::optional<std::string> andsocialappId;
  std::optional<std::string> iossocialappId;
  std::vector<std::string> clientTokens{""};
  std::vector<std::string> appIds{"0"};
  std::vector<std::string> appLabels{"App Name"};
  bool cookie = true;
  bool logging = true;
  bool status = true;
  bool xmarkup = false;
  bool frictionlessRequests = true;
  std::string androidKeystorePath;
  std::string iosURLSuffix;
  std::vector<UrlSchemes> appLinkSchemes{UrlSchemes()};
  std::string uploadAccessToken;
  bool autoLogAppEventsEnabled = true;
  bool advertiserIDCollectionEnabled = true;
  std::string andAttribToken;
  std::string andEventAdvToken;
  std::string andEventActiveToken;
  std::string andAppkey;
  std::string andRewordVideo;
  std::string andIntersVideo;
  std::string andBanner;
  bool andPush = false;
  std::string andsocial_placement_ids;
  std::string andnetb_sdk_key;
  std::string andnetd_appId;
  std::string andnetd_allZoneIds;
  std::string andnete_appId;
  std::string andnete_appKey;
  std::string andnetf_app_id;
  std::string andwall_sdkKey;
  std::string andnetg_appId;
  std::string andneth_accountid;
  std::string andplexa_gameId;
  std::string andneta_applicationKey;
  std::string andneti_appId;
  std::string andneti_appSignature;
  std::string andnetj_appID;
  std::string andnetb_rew;
  std::string andnetb_int;
  std::string andNetkAppId;
  std::string iosAttribToken;
  std::string iosEventAdvToken;
  std::string iosEventActiveToken;
  std::string iosAppkey;
  std::string iosRewordVideo;
  std::string iosIntersVideo;
  std::string iosBanner;
  std::string iosWallkey;
  bool iosInAppPurchase = false;
  bool iosPlatformSignIn = false;
  std::string iosNetkAppId;
  std::string andNetkOpenAdId;
  bool andNetkIsAutoOpenAd = true;
  std::string iosnetb_rew;
  std::string iosnetb_int;
  std::string iosnetb_sdk_key;
  std::string iosNetkOpenAdId;
  bool iosNetkIsAutoOpenAd = true;

  // ---- the shared object
  // Loaded on first use; the defaults when there is no asset of this kind.
  static TorvanSettings* Instance();
  // The shared object, or the asset loaded now; null when neither exists.
  static TorvanSettings* NullableInstance();
  // Forgets the shared object; the next use loads again (tools and tests).
  static void Unload();

  // ---- properties
  static const std::int32_t& SelectedAndroidAppIndex() {
    return Instance()->selectedAndroidAppIndex;
  }
  static void SelectedAndroidAppIndex(std::int32_t value) {
    Store(Instance()->selectedAndroidAppIndex, std::move(value), true);
  }
  static const std::int32_t& SelectedIOSAppIndex() { return Instance()->selectedIOSAppIndex; }
  static void SelectedIOSAppIndex(std::int32_t value) {
    Store(Instance()->selectedIOSAppIndex, std::move(value), true);
  }
  static const std::optional<std::string>& SignInClientId() { return Instance()->signinClientId; }
  static void SignInClientId(std::optional<std::string> value) {
    Store(Instance()->signinClientId, std::move(value), true);
  }
  static const std::vector<std::string>& ClientTokens() { return Instance()->clientTokens; }
  static void ClientTokens(std::vector<std::string> value) {
    Store(Instance()->clientTokens, std::move(value), true);
  }
  static const std::vector<std::string>& AppIds() { return Instance()->appIds; }
  static void AppIds(std::vector<std::string> value) {
    Store(Instance()->appIds, std::move(value), true);
  }
  static const std::vector<std::string>& AppLabels() { return Instance()->appLabels; }
  static void AppLabels(std::vector<std::string> value) {
    Store(Instance()->appLabels, std::move(value), true);
  }
  static const bool& Cookie() { return Instance()->cookie; }
  static void Cookie(bool value) { Store(Instance()->cookie, std::move(value), true); }
  static const bool& Logging() { return Instance()->logging; }
  static void Logging(bool value) { Store(Instance()->logging, std::move(value), true); }
  static const bool& Status() { return Instance()->status; }
  static void Status(bool value) { Store(Instance()->status, std::move(value), true); }
  static const bool& Xmarkup() { return Instance()->xmarkup; }
  static void Xmarkup(bool value) { Store(Instance()->xmarkup, std::move(value), true); }
  static const bool& FrictionlessRequests() { return Instance()->frictionlessRequests; }
  static void FrictionlessRequests(bool value) {
    Store(Instance()->frictionlessRequests, std::move(value), true);
  }
  static const std::string& AndroidKeystorePath() { return Instance()->androidKeystorePath; }
  static void AndroidKeystorePath(std::string value) {
    Store(Instance()->androidKeystorePath, std::move(value), true);
  }
  static const std::string& IosURLSuffix() { return Instance()->iosURLSuffix; }
  static void IosURLSuffix(std::string value) {
    Store(Instance()->iosURLSuffix, std::move(value), true);
  }
  static const std::vector<UrlSchemes>& AppLinkSchemes() { return Instance()->appLinkSchemes; }
  static void AppLinkSchemes(std::vector<UrlSchemes> value) {
    Store(Instance()->appLinkSchemes, std::move(value), true);
  }
  static const std::string& UploadAccessToken() { return Instance()->uploadAccessToken; }
  static void UploadAccessToken(std::string value) {
    Store(Instance()->uploadAccessToken, std::move(value), true);
  }
  static const bool& AutoLogAppEventsEnabled() { return Instance()->autoLogAppEventsEnabled; }
  static void AutoLogAppEventsEnabled(bool value) {
    Store(Instance()->autoLogAppEventsEnabled, std::move(value), true);
  }
  static const bool& AdvertiserIDCollectionEnabled() {
    return Instance()->advertiserIDCollectionEnabled;
  }
  static void AdvertiserIDCollectionEnabled(bool value) {
    Store(Instance()->advertiserIDCollectionEnabled, std::move(value), true);
  }
  static const std::string& AndAttribToken() { return Instance()->andAttribToken; }
  static void AndAttribToken(std::string value) {
    Store(Instance()->andAttribToken, std::move(value), true);
  }
  static const std::string& AndEventAdvToken() { return Instance()->andEventAdvToken; }
  static void AndEventAdvToken(std::string value) {
    Store(Instance()->andEventAdvToken, std::move(value), false);
  }
  static const std::string& AndEventActiveToken() { return Instance()->andEventActiveToken; }
  static void AndEventActiveToken(std::string value) {
    Store(Instance()->andEventActiveToken, std::move(value), false);
  }
  static const std::string& AndAppkey() { return Instance()->andAppkey; }
  static void AndAppkey(std::string value) {
    Store(Instance()->andAppkey, std::move(value), false);
  }
  static const std::string& AndRewordVideo() { return Instance()->andRewordVideo; }
  static void AndRewordVideo(std::string value) {
    Store(Instance()->andRewordVideo, std::move(value), false);
  }
  static const std::string& AndIntersVideo() { return Instance()->andIntersVideo; }
  static void AndIntersVideo(std::string value) {
    Store(Instance()->andIntersVideo, std::move(value), false);
  }
  static const std::string& AndBanner() { return Instance()->andBanner; }
  static void AndBanner(std::string value) {
    Store(Instance()->andBanner, std::move(value), false);
  }
  static const bool& AndPush() { return Instance()->andPush; }
  static void AndPush(bool value) { Store(Instance()->andPush, std::move(value), true); }
  static const std::string& AndWallkey() { return Instance()->andwall_sdkKey; }
  static void AndWallkey(std::string value) {
    Store(Instance()->andwall_sdkKey, std::move(value), true);
  }
  static const std::string& IOSAttribToken() { return Instance()->iosAttribToken; }
  static void IOSAttribToken(std::string value) {
    Store(Instance()->iosAttribToken, std::move(value), true);
  }
  static const std::string& IOSEventAdvToken() { return Instance()->iosEventAdvToken; }
  static void IOSEventAdvToken(std::string value) {
    Store(Instance()->iosEventAdvToken, std::move(value), true);
  }
  static const std::string& IOSEventActiveToken() { return Instance()->iosEventActiveToken; }
  static void IOSEventActiveToken(std::string value) {
    Store(Instance()->iosEventActiveToken, std::move(value), true);
  }
  static const std::string& IOSAppkey() { return Instance()->iosAppkey; }
  static void IOSAppkey(std::string value) { Store(Instance()->iosAppkey, std::move(value), true); }
  static const std::string& IOSRewordVideo() { return Instance()->iosRewordVideo; }
  static void IOSRewordVideo(std::string value) {
    Store(Instance()->iosRewordVideo, std::move(value), true);
  }
  static const std::string& IOSIntersVideo() { return Instance()->iosIntersVideo; }
  static void IOSIntersVideo(std::string value) {
    Store(Instance()->iosIntersVideo, std::move(value), true);
  }
  static const std::string& IOSBanner() { return Instance()->iosBanner; }
  static void IOSBanner(std::string value) { Store(Instance()->iosBanner, std::move(value), true); }
  static const std::string& IOSWallkey() { return Instance()->iosWallkey; }
  static void IOSWallkey(std::string value) {
    Store(Instance()->iosWallkey, std::move(value), true);
  }
  static const bool& IOSInAppPurchase() { return Instance()->iosInAppPurchase; }
  static void IOSInAppPurchase(bool value) {
    Store(Instance()->iosInAppPurchase, std::move(value), true);
  }
  static const bool& IOSPlatformSignIn() { return Instance()->iosPlatformSignIn; }
  static void IOSPlatformSignIn(bool value) {
    Store(Instance()->iosPlatformSignIn, std::move(value), true);
  }
  static const std::string& AndNetkOpenAdId() { return Instance()->andNetkOpenAdId; }
  static void AndNetkOpenAdId(std::string value) {
    Store(Instance()->andNetkOpenAdId, std::move(value), true);
  }
  static const bool& AndNetkIsAutoOpenAd() { return Instance()->andNetkIsAutoOpenAd; }
  static void AndNetkIsAutoOpenAd(bool value) {
    Store(Instance()->andNetkIsAutoOpenAd, std::move(value), true);
  }
  static const std::string& IOSNetkOpenAdId() { return Instance()->iosNetkOpenAdId; }
  static void IOSNetkOpenAdId(std::string value) {
    Store(Instance()->iosNetkOpenAdId, std::move(value), true);
  }
  static const bool& IOSNetkIsAutoOpenAd() { return Instance()->iosNetkIsAutoOpenAd; }
  static void IOSNetkIsAutoOpenAd(bool value) {
    Store(Instance()->iosNetkIsAutoOpenAd, std::move(value), true);
  }

  // The entry of appIds at SelectedAndroidAppIndex, trimmed; none outside the list.
  static std::optional<std::string> AppId();
  // The entry of clientTokens at the same index, trimmed; none outside the list.
  static std::optional<std::string> ClientToken();
  // AppId exists, is not empty and is not "0".
  static bool IsValidAppId();
  static std::string ChannelUrl() { return "/channel.html"; }

  // ---- change callbacks
  static void RegisterChangeEventCallback(OnChangeCallback callback);
  // Removes the first registration of the callback.
  static void UnregisterChangeEventCallback(const OnChangeCallback& callback);
  // Runs every registered callback in registration order.
  static void SettingsChanged();

  static inline std::vector<OnChangeCallback> onChangeCallbacks;
  static inline std::unique_ptr<TorvanSettings> instance;

  // Reads the members of a settings object over the defaults.
  static std::unique_ptr<TorvanSettings> FromJson(const engine::Json& json);

 private:
  template <class T>
  static void Store(T& slot, T value, bool notify) {
    if (slot == value) return;
    slot = std::move(value);
    if (notify) SettingsChanged();
  }
};

}  // namespace TorvanSDK
