// JSON and the template loaders: any text through the JSON parser and getters, then as a
// character start template, a panel template and a scene file built into a scene with the
// engine's components. Bad input is refused with a message, never thrown out.
#include <cstdint>
#include <string>

#include "data/player/PlayerRecords.h"
#include "engine/codec/json.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/boot.h"
#include "engine/res/scene_file.h"
#include "engine/res/template.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogEcho(false);
  engine::platform::initEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  if (auto json = engine::parseJson(text, &err)) {
    (void)engine::dumpJson(*json);
    (void)engine::jsonGetInt(*json, "name");
    (void)engine::jsonGetDouble(*json, "v3X");
    (void)engine::jsonGetString(*json, "name");
    (void)engine::jsonNumber<float>(*json);
    (void)engine::jsonNumber<int>(*json);
    (void)JsonSave::FromJson(*json, &err);
  }
  engine::Scene scene;
  if (auto t = engine::Template::parse(text, "Fuzz/Template", err)) {
    if (engine::SceneObject* root = t->instantiate(scene, nullptr, err))
      scene.destroyImmediate(root);
  }
  engine::Scene other;
  (void)engine::loadSceneFile(other, text, "Fuzz/Scene", err);
  return 0;
}
