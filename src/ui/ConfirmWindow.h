#pragma once
// A question with Okay and Cancel. A tap outside it and back count as Cancel.
// Without a confirmation in the scene, ShowMsg answers Cancel at once.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DialogPanel;
class GameObject;

class ConfirmWindow : public Component {
public:
    /// The registered dialog (set when it is built; empty once its object is gone).
    static inline Ref<ConfirmWindow> Instance;

    Ref<DialogPanel> dialog;

    /// "Okay" and "Cancel" (exactly) are replaced by their translations.
    static void ShowMsg(const std::string& msg, const std::string& title, const std::string& okayButtonText,
                        const std::string& cancelButtonText, std::function<void()> onClick,
                        std::function<void()> onCancel);

    static ConfirmWindow* Build(GameObject* parent);

    void show(const std::string& msg, const std::string& title, const std::string& okayButtonText,
              const std::string& cancelButtonText, std::function<void()> onClick, std::function<void()> onCancel);
    void okay();
    void cancel();
    bool isOpen() const;


private:
    void close();
    std::function<void()> onClick_;
    std::function<void()> onCancel_;
};
