#pragma once
// The template factories, by kind.
enum class FactoryType : int { UIPanelFactory = 0, UIFactory = 1, GameFactory = 2 };
