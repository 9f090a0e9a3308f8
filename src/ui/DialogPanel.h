#pragma once
// The panel the alert, the confirmation and the blocking message share: a
// title at the top, a wrapped message that makes the panel grow with its
// lines, and up to two buttons at the bottom.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AnimatedPanel;
class Button;
class GameObject;
class Text;

class DialogPanel : public Component {
public:
    /// Panel height beyond the message's own lines (canvas units): margins 18 and 30,
    /// the title 44, gaps 12 and 30 around the message, the buttons 56.
    static constexpr float CHROME_HEIGHT = 190.0f;
    static constexpr float WIDTH = 640.0f;

    Ref<AnimatedPanel> panel;
    Ref<Text> txtTitle;
    Ref<Text> txtMsg;
    Ref<Button> btnOkay;
    Ref<Button> btnCancel;

    /// Builds a dialog under parent with one button (okay) or two (okay, cancel).
    static DialogPanel* Build(GameObject* parent, const std::string& name, int buttons);

    bool isOpen() const;
    /// Fills the texts (an okay or cancel label that reads exactly "Okay" or
    /// "Cancel" is translated); empty labels leave a button as it is.
    void fill(const std::string& msg, const std::string& title, const std::string& okayText,
              const std::string& cancelText);
    /// Opens the dialog in front of the catcher: a tap outside runs answer, and
    /// so does back. Does nothing while it is already open.
    void open(const std::function<void()>& answer);
    /// Closes it (catcher, focus, back entry); false when it was not open.
    bool close();

    /// Panel height = message height + CHROME_HEIGHT, every frame.
    void lateUpdate() override;
};
