/*
 * Provides the shared dialog body: Build lays out the widgets, fill sets the texts, open and close
 * switch the panel together with the catcher and the back-button entry, and lateUpdate fits the
 * height to the message. The owning window supplies one answer callback, which serves both a tap
 * outside and back. open and close must stay paired, because they change a count and a stack that
 * other windows share.
 */
#include "ui/DialogPanel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "shell/GameController.h"
#include "ui/AllTimeCanvas.h"
#include "ui/UiKit.h"
#include "ui/WindowHelper.h"

namespace {
/// Canvas units: margins and the sizes of the dialog's rows.
constexpr float MARGIN = 30.0f;
constexpr float TITLE_HEIGHT = 44.0f;
constexpr float BUTTON_HEIGHT = 56.0f;
constexpr float BUTTON_WIDTH = 220.0f;
constexpr float MESSAGE_FONT = 24.0f;
constexpr float TITLE_FONT = 30.0f;
/// The message's height is capped so the dialog stays inside a 720-unit canvas.
constexpr float MAX_MESSAGE_HEIGHT = UiKit::CANVAS_HEIGHT - 2 * MARGIN - DialogPanel::CHROME_HEIGHT;

// Null for a dialog built without buttons.
Button* okay(DialogPanel* d) { return d->btnOkay.get(); }

// Fixes an element to the top (anchorY 1) or bottom (0) edge of the panel, so it keeps its
// distance when the panel grows. The offset points inward, hence the sign: 18 from the top becomes
// y = -18, 30 from the bottom y = 30. Only y values change; the x given at creation stays.
void pin(GameObject* go, float anchorY, float fromEdge) {
    auto* rt = go->getComponent<RectTransform>();
    rt->anchorMin.y = rt->anchorMax.y = anchorY;
    rt->pivot.y = anchorY;
    rt->anchoredPosition.y = anchorY > 0.5f ? -fromEdge : fromEdge;
}
}  // namespace

DialogPanel* DialogPanel::Build(GameObject* parent, const std::string& name, int buttons) {
    AnimatedPanel* panel = UiKit::makePanel(parent, name, {WIDTH, CHROME_HEIGHT + 60.0f});
    GameObject* go = &panel->gameObject();
    auto* dialog = go->addComponent<DialogPanel>();
    dialog->panel = panel;
    Text* title = UiKit::makeLabel(go, "Title", {}, {WIDTH - 2 * MARGIN, TITLE_HEIGHT}, TITLE_FONT);
    pin(&title->gameObject(), 1.0f, MARGIN * 0.6f);
    dialog->txtTitle = title;
    Text* msg = UiKit::makeLabel(go, "Message", {}, {WIDTH - 2 * MARGIN, 60.0f}, MESSAGE_FONT);
    // The top margin, the title and the gap: 18 + 44 + 12 = 74 units below the top edge.
    pin(&msg->gameObject(), 1.0f, MARGIN * 0.6f + TITLE_HEIGHT + MARGIN * 0.4f);
    dialog->txtMsg = msg;
    if (buttons >= 1) {
        // Two buttons have their centres at -125 and 125; at 220 wide this leaves a gap of 30
        // between them. A single button is centred.
        const float x = buttons == 2 ? -(BUTTON_WIDTH * 0.5f + MARGIN * 0.5f) : 0.0f;
        Button* okay = UiKit::makeButton(go, "Okay", "Okay", {x, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
        pin(&okay->gameObject(), 0.0f, MARGIN);
        dialog->btnOkay = okay;
    }
    if (buttons >= 2) {
        Button* cancel = UiKit::makeButton(go, "Cancel", "Cancel", {BUTTON_WIDTH * 0.5f + MARGIN * 0.5f, 0},
                                           {BUTTON_WIDTH, BUTTON_HEIGHT});
        pin(&cancel->gameObject(), 0.0f, MARGIN);
        dialog->btnCancel = cancel;
        UiKit::chain({okay(dialog), cancel}, true);
    }
    // Built hidden; open shows it later.
    go->setActive(false);
    return dialog;
}

// Runs every frame, so a text replaced while the dialog is open changes the size without any call
// from its owner. The message starts 74 units down with a title and 40 without one.
void DialogPanel::lateUpdate() {
    Text* msg = txtMsg.get();
    auto* rt = getComponent<RectTransform>();
    if (!msg || !rt) return;
    // Without a title the message takes its place.
    const bool titled = txtTitle && !txtTitle->text.empty();
    msg->gameObject().getComponent<RectTransform>()->anchoredPosition.y =
        -(MARGIN * 0.6f + (titled ? TITLE_HEIGHT + MARGIN * 0.4f : TITLE_HEIGHT * 0.5f));
    // Never less than one font size (24) or more than the cap of 720 - 60 - 190 = 470. A message
    // 90 units high gives a panel of 280, and the tallest panel is 660.
    const float lines = std::min(std::max(msg->preferredHeight(), MESSAGE_FONT), MAX_MESSAGE_HEIGHT);
    msg->gameObject().getComponent<RectTransform>()->sizeDelta.y = lines;
    rt->sizeDelta.y = lines + CHROME_HEIGHT;
}

bool DialogPanel::isOpen() const { return panel && panel->isVisible(); }

void DialogPanel::fill(const std::string& msg, const std::string& title, const std::string& okayText,
                       const std::string& cancelText) {
    WindowHelper::SetFocusToNothing();
    if (txtMsg) txtMsg->text = msg;
    if (txtTitle) txtTitle->text = title;
    // A dialog built with fewer buttons has no label here, and that text is skipped.
    if (Text* label = UiKit::buttonLabel(btnOkay.get()); label && !okayText.empty())
        label->text = okayText == "Okay" ? Helper::Translate("Okay") : okayText;
    if (Text* label = UiKit::buttonLabel(btnCancel.get()); label && !cancelText.empty())
        label->text = cancelText == "Cancel" ? Helper::Translate("Cancel") : cancelText;
}

void DialogPanel::open(const std::function<void()>& answer) {
    // Shown again while open: one catcher and one back entry are enough.
    if (isOpen()) return;
    // The catcher goes to the front first and the panel then moves ahead of it; in the other order
    // the catcher would cover the dialog's own buttons.
    if (AllTimeCanvas* canvas = AllTimeCanvas::Instance) canvas->showModalButton(answer);
    gameObject().transform().setAsLastSibling();
    panel->show();
    GameController::StackBackButtonCallback(answer, &gameObject());
}

bool DialogPanel::close() {
    // Closing a dialog that is not open must stop here: the steps below would lower the shared
    // catcher count and remove a back entry, and RemoveBackButtonCallback is not told whose entry
    // to take.
    if (!gameObject().activeSelf() || !isOpen()) return false;
    WindowHelper::SetFocusToNothing();
    if (AllTimeCanvas::Instance) AllTimeCanvas::Instance->hideModalButton();
    panel->hide();
    GameController::RemoveBackButtonCallback();
    return true;
}
