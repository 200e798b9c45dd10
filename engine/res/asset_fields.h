#pragma once
// Template field readers for asset references: {"$asset": "atlas:name"} or
// {"$asset": "Path/To/Resource"}; null clears the field.
#include <memory>
#include <string>

#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

// The reference text of {"$asset": "..."}; `isNull` for JSON null.
std::string assetRef(const Json& j, std::string& err, bool& isNull);

template <class A>
bool readAssetField(const char* kind, const Json& j, FieldContext& ctx, std::shared_ptr<A>& out,
                    std::string& err) {
  bool isNull = false;
  std::string ref = assetRef(j, err, isNull);
  if (isNull) {
    out.reset();
    return true;
  }
  if (!err.empty()) return false;
  auto p = ctx.resolveAsset(kind, ref, err);
  if (!p) {
    if (err.empty()) err = std::string("no ") + kind + " '" + ref + "'";
    return false;
  }
  out = std::static_pointer_cast<A>(p);
  return true;
}

template <>
struct FieldCodec<SpritePtr> {
  static bool read(const Json& j, FieldContext& ctx, SpritePtr& out, std::string& err) {
    return readAssetField<Sprite>("sprite", j, ctx, out, err);
  }
};

// A material reference gives the field its own copy of the named material.
template <>
struct FieldCodec<MaterialPtr> {
  static bool read(const Json& j, FieldContext& ctx, MaterialPtr& out, std::string& err) {
    MaterialPtr shared;
    if (!readAssetField<Material>("material", j, ctx, shared, err)) return false;
    out = shared ? std::make_shared<Material>(*shared) : nullptr;
    return true;
  }
};

}  // namespace engine
