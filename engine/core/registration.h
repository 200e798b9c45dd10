#pragma once
// The core module's component registration (it has no component types of its own yet).

namespace engine {

// Registers the component types of the core folder.
void registerCoreComponents();

}  // namespace engine
