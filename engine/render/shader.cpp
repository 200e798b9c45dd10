/*
 * Keeps one process-wide table of shader definitions by name, which registerShader fills and
 * findShader reads under the same mutex. applyShaderDefaults copies a definition's values into the
 * material, while shaderPixelFilter looks the shader up on each call, so a replaced definition
 * changes later filters but not values already copied.
 */
#include "engine/render/shader.h"

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Shaders {
  std::mutex mutex;
  // Node-based, so a definition's address stays valid; a replaced definition keeps
  // its node.
  std::map<std::string, std::unique_ptr<ShaderDefinition>, std::less<>> byName;
};

Shaders& shaders() {
  static Shaders s;
  return s;
}

}  // namespace

void registerShader(const std::string& name, ShaderDefinition definition) {
  Shaders& s = shaders();
  std::lock_guard lock(s.mutex);
  auto& slot = s.byName[name];
  if (slot)
    *slot = std::move(definition);
  else
    slot = std::make_unique<ShaderDefinition>(std::move(definition));
}

const ShaderDefinition* findShader(const std::string& name) {
  if (name.empty()) return nullptr;
  Shaders& s = shaders();
  std::lock_guard lock(s.mutex);
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : it->second.get();
}

std::optional<ColorMatrix> shaderPixelFilter(const Material& material) {
  const ShaderDefinition* shader = findShader(material.shader());
  if (!shader || !shader->pixelFilter) return std::nullopt;
  std::optional<ColorMatrix> m = shader->pixelFilter(material);
  // An identity matrix becomes nullopt, so callers have a single "no filter" case to test.
  if (m && m->isIdentity()) return std::nullopt;
  return m;
}

void Material::applyShaderDefaults() {
  const ShaderDefinition* shader = findShader(shader_);
  if (!shader) return;
  // Overwrites entries of the same name; the material's other properties stay.
  for (const auto& [k, v] : shader->colors) colors_[k] = v;
  for (const auto& [k, v] : shader->floats) floats_[k] = v;
}

}  // namespace engine
