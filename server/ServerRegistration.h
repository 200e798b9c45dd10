#pragma once
// Registers the server framework's component types with the engine's component registry.
void registerServerComponents();
