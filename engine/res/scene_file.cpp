/*
 * Turns scene text into live objects: each entry of the list becomes a Template, and its copy is
 * instantiated inside one outer batch that closes after the last root.
 */
#include "engine/res/scene_file.h"

#include <vector>

#include "engine/codec/json.h"
#include "engine/res/template.h"

namespace engine {

bool loadSceneFile(Scene& scene, const std::string& text, const std::string& file,
                   std::string& err) {
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object() || !parsed->contains("roots") ||
      !(*parsed)["roots"].is_array()) {
    err = file + ": a scene file is an object with a list \"roots\"";
    return false;
  }
  const Json& j = *parsed;
  std::vector<SceneObject*> made;
  scene.beginBatch();
  bool ok = true;
  for (const auto& r : j["roots"]) {
    auto t = Template::fromJson(r, file);
    SceneObject* o = t->instantiate(scene, nullptr, err);
    if (!o) {
      ok = false;
      break;
    }
    made.push_back(o);
  }
  // Roots made before the failing one go while the batch is still open, ahead of their creation
  // hooks.
  if (!ok)
    for (auto* o : made) scene.destroyImmediate(o);
  scene.endBatch();
  return ok;
}

}  // namespace engine
