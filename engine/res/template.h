#pragma once
// Templates: JSON descriptions of object trees, instantiated through the component
// registry.
//
//   { "name": "UISave", "active": true,
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "pos": [0, 0], "size": [0, 0] },
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [sx, sy, sz],
//     "components": [ { "type": "Image", "sprite": { "$asset": "atlas:ui/panel" } },
//                     { "type": "Button", "onClick": [ { "$call": "..:UISave.Close" } ] } ],
//     "children": [ ... ] }
//
// "rect" gives the object a UI rectangle ("offsetMin"/"offsetMax" may stand for
// "pos"/"size"); "position" sets the plain or rectangle position with z. Field
// values: plain JSON values, {"$ref": "path"} for an object or a component of the
// field's type at a path relative to the object holding the component ("" itself,
// ".." its parent), {"$asset": "..."} for assets (AssetRegistry), lists of these,
// and for event fields a list of {"$call": "path:Type.Operation", "arg": value}.
// Any unknown type, field, path or operation fails the whole instantiation with a
// message naming the file and the object path; nothing of it stays in the scene.
#include <memory>
#include <string>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/res/asset_fields.h"

namespace engine {

class Template {
 public:
  // Parses template text; null with `err` set when it is not a JSON object tree.
  static std::shared_ptr<const Template> parse(const std::string& text, const std::string& file,
                                               std::string& err);
  static std::shared_ptr<const Template> fromJson(Json root, const std::string& file);

  const std::string& file() const { return file_; }
  const Json& json() const { return root_; }
  std::string rootName() const;

  // Builds a copy under `parent` (null: the scene root). Creation hooks run once the
  // whole tree is built and wired. Null with `err` set on any error.
  SceneObject* instantiate(Scene& scene, SceneObject* parent, std::string& err) const;
  // The same, with the copy's root put at a world position and rotation before its
  // creation hooks run.
  SceneObject* instantiate(Scene& scene, SceneObject* parent, Vec3 worldPosition,
                           const Quat& worldRotation, std::string& err) const;
  // The root's own position in the template ("position", else the rectangle's "pos"),
  // the zero vector when it has none.
  Vec3 rootPosition() const;

 private:
  Json root_;
  std::string file_;
};

using TemplatePtr = std::shared_ptr<const Template>;

// A template field: {"$asset": "Prefabs/..."}, loaded through the "template" asset kind.
template <>
struct FieldCodec<TemplatePtr> {
  static bool read(const Json& j, FieldContext& ctx, TemplatePtr& out, std::string& err) {
    return readAssetField<const Template>("template", j, ctx, out, err);
  }
};

}  // namespace engine
