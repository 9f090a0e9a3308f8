#pragma once
// The canvas that is always there, in front of everything: it holds the three
// dialogs and the modal catcher, a full-screen invisible button behind an open
// dialog that takes the taps outside it. It also runs the application's
// per-frame back-button handling and keeps a button focused for pad play.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Button;
class Canvas;
class GameObject;

class AllTimeCanvas : public Component {
public:
    /// Drawn over every other canvas.
    static constexpr int SORTING_ORDER = 1000;

    static inline AllTimeCanvas* Instance = nullptr;

    Ref<Canvas> canvas;
    Ref<Button> btnModal;
    Ref<GameObject> blockingRect;

    /// Builds the canvas with its dialogs (and an event system when the scene has none)
    /// unless a live one exists; the first time in a scene it also starts the analytics
    /// session line and sets the frame rate (60, the loop paced, no vertical sync).
    /// Called when the main menu starts and when a level session is created.
    static void Init();

    /// Shows the catcher in front of the canvas's content; a tap on it runs
    /// callback (none: the tap is only swallowed). Each dialog that shows it
    /// counts: the catcher stays until the last of them hides it.
    void showModalButton(std::function<void()> callback);
    void hideModalButton();
    int modalCount() const { return modalCount_; }
    void startBlockingAllActions();
    void stopBlockingAllActions();

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    int modalCount_ = 0;
};
