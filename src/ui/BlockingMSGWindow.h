#pragma once
// A message the player waits through: no button, every tap is swallowed,
// back does nothing. The caller hides it when the wait is over.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DialogPanel;
class GameObject;

class BlockingMSGWindow : public Component {
public:
    /// The registered dialog (set when it is built; empty once its object is gone).
    static inline Ref<BlockingMSGWindow> Instance;

    Ref<DialogPanel> dialog;

    static void ShowMsg(const std::string& msg);
    /// Hides it at once when it is showing.
    static void HideMsg();

    static BlockingMSGWindow* Build(GameObject* parent);

    void show(const std::string& msg);
    void hide();
    bool isOpen() const;

};
