/*
 * Turns asset names into decoded assets. Load finds the owning bundle through listAssets, while
 * LoadFrom is told it; both then go through LoadAssetBundle and fromBundle, which decodes an entry
 * once and caches it. A bundle has to be opened before Load can find its names; other names go to
 * loadPackaged. The open bundles, the name map and the decoded cache are unlocked shared state
 * that UnLoadResource clears together.
 */
#include "framework/factories/ABManager.h"

#include <filesystem>
#include <map>
#include <optional>

#include "engine/codec/file_io.h"
#include "engine/codec/json.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/res/assets.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"

namespace {

// Assets decoded from bundles, by kind, bundle and name; dropped when the bundle closes.
std::map<std::string, std::shared_ptr<void>>& loaded() {
  static std::map<std::string, std::shared_ptr<void>> m;
  return m;
}

// A sprite (kind 1) "assets/a.png" in bundle "ui" gets the key "1|ui|assets/a.png". The kind has
// to be part of it: templates, animations and plain texts share one entry type, so the same entry
// can be cached as different C++ types, and LoadResource casts without a check.
std::string cacheKey(ABManager::Kind kind, const std::string& bundle, const std::string& name) {
  return std::to_string(static_cast<int>(kind)) + "|" + bundle + "|" + name;
}

bool hasExtension(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // The dot must follow the last slash and have text after it: "ui/icon.png" has an extension,
  // "v1.2/icon" and "icon." have none.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
         dot + 1 < name.size();
}

// A bundle name is a plain file name.
bool safeBundleName(const std::string& name) {
  // The name is appended to folder paths, so separators and the dot names, which could lead to
  // another folder, are refused. An embedded null would cut the path short in system calls.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

engine::AssetType bundleTypeOf(ABManager::Kind kind) {
  switch (kind) {
    case ABManager::Kind::Sprite:
      return engine::AssetType::Image;
    case ABManager::Kind::Audio:
      return engine::AssetType::Audio;
    case ABManager::Kind::Atlas:
      return engine::AssetType::SpriteAtlas;
    default:
      return engine::AssetType::Text;
  }
}

// Each case must return the type that KindOf pairs with the kind, because the pointer travels as
// void and is cast back statically.
std::shared_ptr<void> decode(ABManager::Kind kind, const std::string& name,
                             std::vector<std::uint8_t> bytes) {
  std::string err;
  switch (kind) {
    case ABManager::Kind::Template: {
      auto t = engine::Template::parse(std::string(bytes.begin(), bytes.end()), name, err);
      if (!t) engine::logError(err);
      return std::const_pointer_cast<engine::Template>(t);
    }
    case ABManager::Kind::Sprite: {
      auto img = engine::decodePng(bytes, &err);
      if (!img) {
        engine::logError(name + ": " + err);
        return nullptr;
      }
      engine::premultiplyAlpha(*img);
      return engine::Sprite::fromImage(name, std::move(*img));
    }
    case ABManager::Kind::Audio: {
      // The clip is named after the bare file: "sounds/click.mp3" gives "click". The extension
      // serves lookup only; the bytes are read as WAV whatever it says.
      const std::size_t slash = name.rfind('/');
      std::string clipName = name.substr(slash == std::string::npos ? 0 : slash + 1);
      if (auto dot = clipName.rfind('.'); dot != std::string::npos) clipName.resize(dot);
      auto clip = engine::decodeWav(bytes, clipName, err);
      if (!clip) engine::logError(name + ": " + err);
      return clip;
    }
    case ABManager::Kind::Animation: {
      auto j = engine::parseJson(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &err);
      auto clip = std::make_shared<engine::AnimationClip>();
      if (!j || !engine::AnimationClip::fromJson(*j, *clip, err)) {
        engine::logError(name + ": " + err);
        return nullptr;
      }
      return clip;
    }
    case ABManager::Kind::Atlas:
      return engine::SpriteAtlas::load(std::move(bytes), name);
    case ABManager::Kind::Text:
      return std::make_shared<std::string>(bytes.begin(), bytes.end());
  }
  return nullptr;
}

// The packaged resource of that name; a name with the kind's lookup extension that is
// not found as is is tried without it (the packaged files carry their own extensions).
std::shared_ptr<void> loadPackaged(ABManager::Kind kind, const std::string& assetName) {
  std::string ref = assetName;
  const std::string ext = ABManager::ExtensionOf(kind);
  // The ending is compared in its normalised form, so "Icon.PNG" can also be tried as "Icon". The
  // size test keeps the substr offset in range and leaves a name that is nothing but the extension
  // uncut.
  if (!engine::Resources::find(ref) && !ext.empty() && ref.size() > ext.size() &&
      engine::assetNameKey(ref.substr(ref.size() - ext.size())) == ext) {
    ref.resize(ref.size() - ext.size());
  }
  if (!engine::Resources::find(ref)) {
    engine::logError("no such asset: " + assetName);
    return nullptr;
  }
  auto& reg = engine::AssetRegistry::instance();
  switch (kind) {
    case ABManager::Kind::Template:
      return reg.get<void>("template", ref);
    case ABManager::Kind::Sprite:
      return reg.get<void>("sprite", ref);
    case ABManager::Kind::Audio:
      return reg.get<void>("audio", ref);
    case ABManager::Kind::Text:
      return reg.get<void>("text", ref);
    // These two kinds bypass the registry, and the cache in loaded() serves bundles only, so the
    // bytes are read and decoded on each call.
    case ABManager::Kind::Atlas:
    case ABManager::Kind::Animation: {
      auto bytes = engine::Resources::loadBytes(ref);
      return bytes ? decode(kind, ref, std::move(*bytes)) : nullptr;
    }
  }
  return nullptr;
}

std::shared_ptr<void> fromBundle(ABManager::Kind kind, const std::string& bundleName,
                                 const engine::Bundle& bundle, const std::string& name) {
  const engine::Bundle::Entry* e = bundle.find(name);
  if (!e || e->type != bundleTypeOf(kind)) return nullptr;
  // Built from the entry's own name rather than the requested one, so every spelling that find
  // accepts shares one cached asset.
  const std::string key = cacheKey(kind, bundleName, e->name);
  if (auto it = loaded().find(key); it != loaded().end()) return it->second;
  auto bytes = bundle.bytes(e->name);
  if (!bytes) return nullptr;
  auto asset = decode(kind, e->name, std::move(*bytes));
  // Failures are not cached; the next request decodes the entry again.
  if (asset) loaded()[key] = asset;
  return asset;
}

// Renames a data-folder bundle that failed to open to "<name>.damaged-<n>" (the first
// free n), so that later starts take the packaged copy. A file that cannot be renamed
// is left where it is; the caller falls back all the same.
void SetAsideDamagedBundle(const std::filesystem::path& file, const std::string& why) {
  const std::string name = file.filename().string();
  const std::string aside = engine::renameAsideDamaged(file.string());
  if (aside.empty()) {
    engine::logError("the bundle " + name + " of the data folder is damaged (" + why +
                     ") and cannot be renamed; the packaged bundle is used instead");
    return;
  }
  engine::logError("the bundle " + name + " of the data folder is damaged (" + why +
                   ") and was renamed " + std::filesystem::path(aside).filename().string() +
                   "; the packaged bundle is used instead");
}

}  // namespace

engine::OrderedMap<std::string, std::shared_ptr<engine::Bundle>>& ABManager::DicAssetBundle() {
  static engine::OrderedMap<std::string, std::shared_ptr<engine::Bundle>> m;
  return m;
}

engine::OrderedMap<std::string, std::string>& ABManager::listAssets() {
  static engine::OrderedMap<std::string, std::string> m;
  return m;
}

const char* ABManager::ExtensionOf(Kind kind) {
  switch (kind) {
    case Kind::Template:
      return ".prefab";
    case Kind::Sprite:
      return ".png";
    case Kind::Audio:
      return ".mp3";
    case Kind::Animation:
      return ".anim";
    default:
      return "";
  }
}

std::string ABManager::GetStreamingAssetsPath() {
  std::string p = engine::Resources::streamingAssetsPath().string();
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::shared_ptr<engine::Bundle> ABManager::LoadAssetBundle(const std::string& assetBundleName) {
  // An open bundle is reused even if a newer file has since reached the data folder;
  // UnLoadResource has to come first for that file to be read.
  if (auto it = DicAssetBundle().find(assetBundleName); it != DicAssetBundle().end())
    return it->second;
  if (!safeBundleName(assetBundleName)) {
    engine::logError("invalid bundle name: " + assetBundleName.substr(0, 200));
    return nullptr;
  }
  const auto key = engine::Settings::get("bundleKey");
  // Checked before any file is opened, so a missing key does not get a downloaded bundle renamed
  // as damaged.
  if (!key) {
    engine::logError("no bundleKey is set; cannot open the bundle " + assetBundleName);
    return nullptr;
  }
  std::string why;
  std::optional<engine::Bundle> opened;
  const std::filesystem::path downloaded =
      std::filesystem::path(engine::platform::dataFolder()) / assetBundleName;
  // With an error code the file test does not throw; a path that cannot be examined counts as
  // absent and the packaged copy is tried.
  std::error_code ec;
  if (std::filesystem::is_regular_file(downloaded, ec)) {
    opened = engine::Bundle::openFile(downloaded, *key, &why);
    // A damaged download must not blank the game while the package holds a good copy:
    // it is put aside under a name that is never opened, and the packaged one is used.
    if (!opened) SetAsideDamagedBundle(downloaded, why);
  }
  if (!opened) {
    opened = engine::Bundle::openFile(
        std::filesystem::path(GetStreamingAssetsPath()) / assetBundleName, *key, &why);
  }
  if (!opened) {
    engine::logError("the bundle did not load: " + assetBundleName + " (" + why + ")");
    return nullptr;
  }
  auto bundle = std::make_shared<engine::Bundle>(std::move(*opened));
  // Recorded only after a successful open, so a failed bundle is tried afresh on the next call.
  DicAssetBundle().insert_or_assign(assetBundleName, bundle);
  for (const std::string& name : bundle->names())
    listAssets().insert_or_assign(name, assetBundleName);
  return bundle;
}

std::shared_ptr<void> ABManager::Load(Kind kind, const std::string& assetName) {
  std::string key = engine::assetNameKey(assetName);
  if (!hasExtension(key)) key += ExtensionOf(kind);
  // For a sprite, "UI/Icon" is tried as "ui/icon.png", "assets/ui/icon.png" and
  // "assets/resources/ui/icon.png"; the first mapped name wins.
  const std::string candidates[] = {key, "assets/" + key, "assets/resources/" + key};
  const std::string* found = nullptr;
  for (const std::string& c : candidates)
    if (listAssets().contains(c)) {
      found = &c;
      break;
    }
  if (!found) return loadPackaged(kind, assetName);
  // Copied because LoadAssetBundle can write to listAssets, which could invalidate a reference
  // into it.
  const std::string bundleName = listAssets().at(*found);
  auto bundle = LoadAssetBundle(bundleName);
  if (!bundle) return nullptr;
  return fromBundle(kind, bundleName, *bundle, *found);
}

// Unlike Load, this adds no extension or folder prefix and has no packaged fallback.
std::shared_ptr<void> ABManager::LoadFrom(Kind kind, const std::string& assetName,
                                          const std::string& assetBundleName) {
  if (assetBundleName.empty()) return nullptr;
  auto bundle = LoadAssetBundle(assetBundleName);
  if (!bundle) return nullptr;
  return fromBundle(kind, assetBundleName, *bundle, assetName);
}

void ABManager::UnLoadResource(const std::string& assetBundleName) {
  auto it = DicAssetBundle().find(assetBundleName);
  if (it == DicAssetBundle().end()) return;
  // The names come from the bundle itself, so they are unmapped before it is erased.
  for (const std::string& name : it->second->names()) {
    auto mapped = listAssets().find(name);
    // A name that a later bundle took over stays mapped to that one. If this bundle had taken it
    // from an earlier one, the mapping is removed, not handed back.
    if (mapped != listAssets().end() && mapped->second == assetBundleName)
      listAssets().erase(mapped);
  }
  DicAssetBundle().erase(it);
  // The bars on both sides match the whole bundle name: closing "ui" leaves "1|ui2|assets/a.png"
  // in the cache.
  const std::string marker = "|" + assetBundleName + "|";
  std::erase_if(loaded(), [&](const auto& e) { return e.first.find(marker) != std::string::npos; });
}
