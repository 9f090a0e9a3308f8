#pragma once
// A message with one button. A tap outside the alert, back, Enter or A count
// as pressing it. While NonDismissable is set the alert stays open and its
// callback runs on every press (a notice that must stay on screen).
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DialogPanel;
class GameObject;

class AlertWindow : public Component {
public:
    /// The registered dialog (set when it is built; empty once its object is gone).
    static inline Ref<AlertWindow> Instance;
    /// Pressing Okay leaves the alert open. Cleared again by every show that does not ask for it.
    static inline bool NonDismissable = false;

    Ref<DialogPanel> dialog;

    /// Shows the alert; okayButtonText "Okay" (exactly) is replaced by its translation.
    /// An empty okayButtonText shows no button: a tap outside or back answers it.
    static void ShowMsg(const std::string& msg, const std::string& title, const std::string& okayButtonText,
                        std::function<void()> onClick, bool nonDismissable = false);

    static AlertWindow* Build(GameObject* parent);

    void show(const std::string& msg, const std::string& title, const std::string& okayButtonText,
              std::function<void()> onClick);
    /// The Okay handling (button, tap outside, back).
    void okay();
    bool isOpen() const;


private:
    void close();
    std::function<void()> onClick_;
};
