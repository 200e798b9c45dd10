#pragma once
// Registers the developer test scenes' component types with the engine's component registry.
void registerTestSceneComponents();
