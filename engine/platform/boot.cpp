/*
 * Supplies the asset registry with its loaders and gets a scene ready to run. Each loader takes a
 * reference string and gives back a shared object with its type erased, or null with a message in
 * err. The loaders read through Resources, except that sprites may also come from a registered
 * atlas. initEngine() ties them to their kind names, and loadPackagedScene() builds a scene from
 * packaged text.
 */
#include "engine/platform/boot.h"

#include "engine/audio/audio.h"
#include "engine/audio/registration.h"
#include "engine/codec/json.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/physics/registration.h"
#include "engine/render/graphic.h"
#include "engine/res/assets.h"
#include "engine/res/atlas_set.h"
#include "engine/res/resources.h"
#include "engine/res/scene_file.h"
#include "engine/res/template.h"
#include "engine/ui/registration.h"

namespace engine::platform {
namespace {

// A reference starting with "atlas:" is looked up by the rest of its name, so "atlas:coin" finds
// "coin"; other references name a packaged PNG.
std::shared_ptr<void> loadSprite(const std::string& ref, std::string& err) {
  if (ref.rfind("atlas:", 0) == 0) {
    auto s = findAtlasSprite(ref.substr(6));
    if (!s) err = "no sprite '" + ref.substr(6) + "' in any atlas";
    return s;
  }
  auto bytes = Resources::loadBytes(ref);
  if (!bytes) {
    err = "no packaged picture '" + ref + "'";
    return nullptr;
  }
  std::string e;
  auto img = decodePng(*bytes, &e);
  if (!img) {
    err = "packaged picture '" + ref + "': " + e;
    return nullptr;
  }
  // PNG stores straight alpha, while the engine's images carry premultiplied colours
  // (writeScreenshot() undoes this), so the conversion comes before the sprite is made.
  premultiplyAlpha(*img);
  return Sprite::fromImage(ref, std::move(*img));
}

// A material file: {"shader": NAME, "colors": {"_Tint": [r,g,b,a]}, "floats": {...}}; a
// registered shader (render/shader.h) gives the values the file leaves out.
std::shared_ptr<void> loadMaterial(const std::string& ref, std::string& err) {
  auto j = Resources::loadJson(ref);
  if (!j || !j->is_object()) {
    err = "no packaged material '" + ref + "'";
    return nullptr;
  }
  auto m = std::make_shared<Material>(jsonGetString(*j, "shader", ""));
  m->name = ref;
  if (auto* colors = jsonMember(*j, "colors"); colors && colors->is_object())
    for (auto& [k, v] : colors->items()) {
      // A malformed colour is skipped and the rest of the material still loads. [1, 0] is dropped,
      // while [1, 0, 0] is taken with alpha 1 because c starts at ones.
      if (!v.is_array() || v.size() < 3) continue;
      float c[4] = {1, 1, 1, 1};
      for (std::size_t i = 0; i < v.size() && i < 4; ++i)
        c[i] = v[i].is_number() ? v[i].get<float>() : 1.0f;
      m->setColor(k, {c[0], c[1], c[2], c[3]});
    }
  if (auto* floats = jsonMember(*j, "floats"); floats && floats->is_object())
    for (auto& [k, v] : floats->items())
      if (v.is_number()) m->setFloat(k, v.get<float>());
  return m;
}

std::shared_ptr<void> loadAudio(const std::string& ref, std::string& err) {
  auto bytes = Resources::loadBytes(ref);
  if (!bytes) {
    err = "no packaged sound '" + ref + "'";
    return nullptr;
  }
  // The sound is named by the last part of its path: "Sounds/Hit" gives "Hit".
  auto name = ref.substr(ref.rfind('/') == std::string::npos ? 0 : ref.rfind('/') + 1);
  return decodeWav(*bytes, name, err);
}

std::shared_ptr<void> loadTextAsset(const std::string& ref, std::string& err) {
  auto t = Resources::loadText(ref);
  if (!t) {
    err = "no packaged text '" + ref + "'";
    return nullptr;
  }
  return std::make_shared<std::string>(std::move(*t));
}

std::shared_ptr<void> loadTemplate(const std::string& ref, std::string& err) {
  auto t = Resources::loadText(ref);
  if (!t) {
    err = "no packaged template '" + ref + "'";
    return nullptr;
  }
  auto tpl = Template::parse(*t, ref, err);
  // The loader signature has no const, so it is cast away here; a null from a failed parse stays
  // null.
  return std::const_pointer_cast<Template>(tpl);
}

}  // namespace

void initEngine() {
  // Guards only the component types. A repeated call installs the loaders again and reloads the UI
  // atlas.
  static bool registered = false;
  if (!registered) {
    registered = true;
    registerCoreComponents();
    registerGraphicComponents();
    registerWidgetComponents();
    registerAudioComponents();
    registerPhysicsComponents();
  }
  auto& assets = AssetRegistry::instance();
  assets.setLoader("sprite", loadSprite);
  assets.setLoader("material", loadMaterial);
  assets.setLoader("audio", loadAudio);
  assets.setLoader("text", loadTextAsset);
  assets.setLoader("template", loadTemplate);
  // A missing or unreadable atlas is logged and does not stop the start.
  if (auto bytes = Resources::loadBytes(kUiAtlasPath)) {
    if (auto atlas = SpriteAtlas::load(std::move(*bytes), kUiAtlasPath))
      registerAtlas("ui", atlas);
    else
      logError("the UI atlas could not be read");
  } else {
    logWarning(std::string("no UI atlas at ") + kUiAtlasPath);
  }
}

bool loadPackagedScene(Scene& scene, const std::string& resourcePath, std::string& err) {
  auto text = Resources::loadText(resourcePath);
  if (!text) {
    err = "no packaged scene '" + resourcePath + "'";
    return false;
  }
  if (!loadSceneFile(scene, *text, resourcePath, err)) return false;
  // The scene is notified only after the whole file has loaded without error.
  scene.notifyLoaded();
  return true;
}

}  // namespace engine::platform
