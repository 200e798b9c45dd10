#pragma once
// Shaders: what a material's shader name means when a graphic draws. A material of an
// unregistered shader (or no material) draws the picture as it is. A registered
// shader gives
//   - the values a new material of it holds (Material's constructor applies them);
//   - optionally a colour property that multiplies the graphic's colour, for example
//     "_Color";
//   - optionally a pixel filter: a colour matrix, computed from the material, that
//     the picture's pixels go through before the colours multiply; nullopt (or the
//     identity) leaves the picture exactly as it is.
// The game registers its shaders at start-up, before it makes materials.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/render/material.h"
#include "engine/render/raster.h"

namespace engine {

struct ShaderDefinition {
  std::map<std::string, Color> colors;  // defaults of a new material
  std::map<std::string, float> floats;
  std::string tintColor;  // the colour property that multiplies the graphic's colour
  std::function<std::optional<ColorMatrix>(const Material&)> pixelFilter;
};

// Registers (or replaces) the shader `name`.
void registerShader(const std::string& name, ShaderDefinition definition);
// The shader `name`, or null when none is registered. The pointer stays valid.
const ShaderDefinition* findShader(const std::string& name);

// The pixel filter of the material's shader for this material, or nullopt when the
// shader has none or it leaves the picture unchanged (the identity).
std::optional<ColorMatrix> shaderPixelFilter(const Material& material);

}  // namespace engine
