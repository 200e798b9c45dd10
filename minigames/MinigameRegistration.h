#pragma once
// Registers the mini-games' component types with the engine's component registry.
void registerMinigameComponents();
