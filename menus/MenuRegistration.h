#pragma once
// Registers the menu panels' component types with the engine's component registry.
void registerMenuComponents();
