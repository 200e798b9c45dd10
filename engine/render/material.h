#pragma once
// A material: a shader name and named colour and float properties. Materials are
// per-image instances; copy one to give an image its own. What a shader does is
// registered in shader.h.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) { applyShaderDefaults(); }

  const std::string& shader() const { return shader_; }
  std::string name;

  void setColor(const std::string& prop, Color c) { colors_[prop] = c; }
  void setFloat(const std::string& prop, float v) { floats_[prop] = v; }
  Color getColor(const std::string& prop) const {
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color::white() : it->second;
  }
  float getFloat(const std::string& prop, float fallback = 0.0f) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? fallback : it->second;
  }
  bool hasProperty(const std::string& prop) const {
    return colors_.count(prop) != 0 || floats_.count(prop) != 0;
  }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  // Sets the default values of the shader, when it is registered (shader.h).
  void applyShaderDefaults();

 private:
  std::string shader_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
