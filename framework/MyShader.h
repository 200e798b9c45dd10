#pragma once
// The game's picture shader "MyShader": it multiplies the picture by "_Color" and
// applies the photo filters "_RecolorFade1", "_RecolorFade2", "_Brightness",
// "_Contrast" and "_Saturation". A new material holds the neutral values (white,
// 0, 0, 1, 1, 1), which leave the picture exactly unchanged.
#include <optional>

#include "engine/render/material.h"
#include "engine/render/raster.h"

inline constexpr const char* kMyShader = "MyShader";

// The colour matrix of a material's photo filters (formulas in MyShader.cpp), or
// nullopt when they are neutral.
std::optional<engine::ColorMatrix> myShaderFilterMatrix(const engine::Material& m);

// Registers "MyShader" with the engine's shaders; safe to call again.
void registerMyShader();
