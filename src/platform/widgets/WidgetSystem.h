#pragma once
// Hooks the widgets into the frame: every enabled root canvas is laid out and
// drawn over the world by the render system, in canvas sorting order.
// The event system is a component (see EventSystem.h) and needs no hook.
class WidgetSystem {
public:
    /// Adds the canvas overlay to RenderSystem::instance() (once; later calls do nothing).
    static void Install();
    static void Uninstall();
    static bool installed();
};
