#pragma once
// The UI module's component registration: the drawing components and the widgets.

namespace engine {

// Registers Canvas, CanvasScaler, CanvasGroup, Graphic, Image, Text, RectMask,
// ParticleEmitter, LineRenderer, AnimationPlayer and Camera (field names in their headers).
void registerGraphicComponents();

// Registers EventSystem, the widgets, ScrollRect, the layout groups and
// ContentSizeFitter with the component registry (field names in input.h, widgets.h,
// scroll.h and layout.h).
void registerWidgetComponents();

}  // namespace engine
