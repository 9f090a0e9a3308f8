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

    /// Shows msg; returns its id (a new one for every message, 0 when none can be shown).
    static int ShowMsg(const std::string& msg);
    /// Hides it at once when it is showing.
    static void HideMsg();
    /// Hides it only while it shows the message of that id: whoever opened a message closes only their own.
    static void HideMsg(int id);

    static BlockingMSGWindow* Build(GameObject* parent);

    int show(const std::string& msg);
    void hide();
    bool isOpen() const;
    /// The id of the message showing (0 when closed).
    int shownId() const { return isOpen() ? shownId_ : 0; }

private:
    static inline int NextId = 0;
    int shownId_ = 0;

};
