#pragma once
// Registers the shell's component types: GameManager, SetCameraAndCanvas,
// GameController, BasePanel, UITips, UINoNetwork and UILoding. Called by
// registerFrameworkComponents.
void registerShellComponents();
