#pragma once
// The resolution window: eight 16:9 window sizes from 1920x1080 down to
// 800x450. Choosing one applies and stores it and closes the window; it opens
// with the current size focused when it is one of them.
#include <vector>

#include "platform/core/Object.h"
#include "ui/MenuWindow.h"

class Button;
class GameObject;

class ResolutionWindow : public MenuWindow {
public:
    static inline ResolutionWindow* Instance = nullptr;

    struct Size {
        int width, height;
    };
    static const std::vector<Size>& Sizes();

    std::vector<Ref<Button>> buttons;  ///< in Sizes() order
    Ref<Button> btnClose;

    static ResolutionWindow* Build(GameObject* canvas);
    void onDestroy() override;

protected:
    /// The button of the current width; nullptr (focus stays) for another width.
    Selectable* focusTarget() override;
};
