/*
 * Shows a message that the player cannot dismiss, using a DialogPanel built with no buttons. Each
 * message gets a fresh id from a shared counter, and HideMsg with an id closes the window only
 * while that message is still the current one. The window shows the catcher and the panel itself
 * instead of calling DialogPanel::open, so no back-button entry is stacked, and its hide undoes
 * just those two steps.
 */
#include "ui/BlockingMSGWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Text.h"
#include "ui/AllTimeCanvas.h"
#include "ui/DialogPanel.h"

BlockingMSGWindow* BlockingMSGWindow::Build(GameObject* parent) {
    DialogPanel* d = DialogPanel::Build(parent, "Blocking Message Window", 0);
    auto* blocking = d->gameObject().addComponent<BlockingMSGWindow>();
    Instance = Ref<BlockingMSGWindow>(d->gameObject().getComponent<BlockingMSGWindow>());
    blocking->dialog = d;
    return blocking;
}

int BlockingMSGWindow::ShowMsg(const std::string& msg) {
    if (!Instance) {
        Log::warning("BlockingMSGWindow: no blocking message in this scene; the message is not shown");
        return 0;
    }
    return Instance->show(msg);
}

void BlockingMSGWindow::HideMsg() {
    if (Instance) Instance->hide();
}

void BlockingMSGWindow::HideMsg(int id) {
    // If message 3 was replaced by message 4, HideMsg(3) does nothing. Id 0 means nothing was
    // shown, so it never closes anything.
    if (Instance && id != 0 && Instance->shownId() == id) Instance->hide();
}

bool BlockingMSGWindow::isOpen() const { return dialog && dialog->panel && dialog->panel->isVisible(); }

int BlockingMSGWindow::show(const std::string& msg) {
    DialogPanel* d = dialog.get();
    if (!d) return 0;
    d->txtMsg->text = msg;
    shownId_ = ++NextId;  // a new message replaces the text: the previous one's owner no longer owns it
    if (isOpen()) return shownId_;  // one catcher per open message
    if (AllTimeCanvas::Instance) AllTimeCanvas::Instance->showModalButton({});
    // Must follow showModalButton, which has just put the catcher in front of its siblings.
    gameObject().transform().setAsLastSibling();
    d->panel->show();
    return shownId_;
}

void BlockingMSGWindow::hide() {
    if (!isOpen()) return;
    if (AllTimeCanvas::Instance) AllTimeCanvas::Instance->hideModalButton();
    dialog->panel->hide(true);
}
