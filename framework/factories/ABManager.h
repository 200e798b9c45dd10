#pragma once
// The asset-bundle loader. A bundle is taken from the private data folder when a file of
// its name is there (a downloaded copy), else from the package's streaming-assets
// folder, and opened with the deployment's bundle key. A data-folder copy that is
// refused (damaged, wrong key) is renamed "<name>.damaged-<n>" with a log line, and the
// packaged copy is opened instead. Asset names are the bundles' own
// lower-case project paths; each name maps to the bundle opened last that holds it.
// Names no open bundle holds come from the packaged resources. Main thread only.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/ordered_map.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"
#include "engine/res/template.h"

class ABManager {
 public:
  // Asset kinds by what they load as.
  enum class Kind { Template, Sprite, Audio, Animation, Atlas, Text };

  static engine::OrderedMap<std::string, std::shared_ptr<engine::Bundle>>& DicAssetBundle();
  static engine::OrderedMap<std::string, std::string>& listAssets();
  // The skeletal-animation data type; the game has none, so it stays null.
  static inline const std::type_info* TypeSkeletonDataAsset = nullptr;

  // The open bundle of that name, opening it first; null (logged, not cached) when it
  // is in neither place or cannot be opened.
  static std::shared_ptr<engine::Bundle> LoadAssetBundle(const std::string& assetBundleName);

  // An asset by name: lower-cased, an extension added by kind when it has none
  // (".prefab", ".png", ".mp3", ".anim"), looked up as is, under "assets/" and under
  // "assets/resources/"; an unmapped name loads the packaged resource of the unchanged
  // name. Null when missing or of another type.
  template <class T>
  static std::shared_ptr<T> LoadResource(const std::string& assetName) {
    return std::static_pointer_cast<T>(Load(KindOf<T>(), assetName));
  }
  template <class T>
  static std::shared_ptr<T> LoadResource(const std::string& assetName,
                                         const std::string& assetBundleName) {
    return std::static_pointer_cast<T>(LoadFrom(KindOf<T>(), assetName, assetBundleName));
  }

  // Closes a bundle and forgets its names; assets already loaded from it stay valid.
  static void UnLoadResource(const std::string& assetBundleName);
  // The package's streaming-assets folder, with a trailing separator.
  static std::string GetStreamingAssetsPath();

  // The lookup extension of a kind ("" for atlases and texts).
  static const char* ExtensionOf(Kind kind);
  static std::shared_ptr<void> Load(Kind kind, const std::string& assetName);
  static std::shared_ptr<void> LoadFrom(Kind kind, const std::string& assetName,
                                        const std::string& assetBundleName);

 private:
  template <class T>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<std::remove_const_t<T>, engine::Template>)
      return Kind::Template;
    else if constexpr (std::is_same_v<T, engine::Sprite>)
      return Kind::Sprite;
    else if constexpr (std::is_same_v<T, engine::AudioClip>)
      return Kind::Audio;
    else if constexpr (std::is_same_v<T, engine::AnimationClip>)
      return Kind::Animation;
    else if constexpr (std::is_same_v<T, engine::SpriteAtlas>)
      return Kind::Atlas;
    else {
      static_assert(std::is_same_v<T, std::string>, "no bundle asset of this type");
      return Kind::Text;
    }
  }
};
