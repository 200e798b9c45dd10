#pragma once
// Registers the framework's component types (and the engine's widget and graphic types they build
// on) with the engine's component registry.
void registerFrameworkComponents();
