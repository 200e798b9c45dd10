#pragma once
// Registers the editor's component types with the engine's component registry.
void registerEditorComponents();
