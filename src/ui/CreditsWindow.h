#pragma once
// The credits window: who made the game and what it is built with, and a
// Close button.
#include "platform/core/Object.h"
#include "ui/MenuWindow.h"

class Button;
class GameObject;
class Text;

class CreditsWindow : public MenuWindow {
public:
    static inline CreditsWindow* Instance = nullptr;

    Ref<Text> txtTitle, txtCredits;
    Ref<Button> btnClose;

    static CreditsWindow* Build(GameObject* canvas);
    void updateInfo() override;
    void onDestroy() override;

protected:
    Selectable* focusTarget() override;
};
