/*
 * Asks a yes-or-no question on a two-button DialogPanel and runs one of two stored callbacks.
 * ShowMsg passes the question to the registered instance, show stores the callbacks and opens the
 * panel, and the buttons, a tap outside and back all end in okay or cancel. Both of those ignore
 * calls while the dialog is closed, and close it before running the callback.
 */
#include "ui/ConfirmWindow.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "ui/DialogPanel.h"
#include "ui/WindowHelper.h"

namespace {
/// Frames after the in-animation before the focus is given again.
constexpr int FOCUS_FRAMES = 4;
}  // namespace

ConfirmWindow* ConfirmWindow::Build(GameObject* parent) {
    DialogPanel* d = DialogPanel::Build(parent, "Confirm Window", 2);
    auto* confirm = d->gameObject().addComponent<ConfirmWindow>();
    Instance = Ref<ConfirmWindow>(d->gameObject().getComponent<ConfirmWindow>());
    confirm->dialog = d;
    // The listeners hold a Ref and test it, so a click or animation event that comes after the
    // component is gone does nothing.
    Ref<ConfirmWindow> ref(confirm);
    d->btnOkay->onClick.addListener([ref] {
        if (ref) ref->okay();
    });
    d->btnCancel->onClick.addListener([ref] {
        if (ref) ref->cancel();
    });
    // Filling the dialog cleared the focus, so it is given to Okay once the panel has finished
    // coming in.
    d->panel->inAnimationsFinished.addListener([ref] {
        if (ref && ref->dialog) WindowHelper::SetFocusOnButton(ref->dialog->btnOkay.get(), FOCUS_FRAMES);
    });
    return confirm;
}

void ConfirmWindow::ShowMsg(const std::string& msg, const std::string& title, const std::string& okayButtonText,
                            const std::string& cancelButtonText, std::function<void()> onClick,
                            std::function<void()> onCancel) {
    if (!Instance) {
        // The caller goes on as if the player had said no.
        if (onCancel) onCancel();
        return;
    }
    Instance->show(msg, title, okayButtonText, cancelButtonText, std::move(onClick), std::move(onCancel));
}

bool ConfirmWindow::isOpen() const { return dialog && dialog->isOpen(); }

void ConfirmWindow::show(const std::string& msg, const std::string& title, const std::string& okayButtonText,
                         const std::string& cancelButtonText, std::function<void()> onClick,
                         std::function<void()> onCancel) {
    DialogPanel* d = dialog.get();
    if (!d) return;
    // When the dialog is already open, the texts and both callbacks are replaced and open does
    // nothing more. The answer given to the catcher earlier still works, because cancel reads
    // onCancel_ only when it runs.
    d->fill(msg, title, okayButtonText, cancelButtonText);
    onClick_ = std::move(onClick);
    onCancel_ = std::move(onCancel);
    Ref<ConfirmWindow> ref(this);
    d->open([ref] {
        if (ref) ref->cancel();
    });
}

void ConfirmWindow::close() {
    if (dialog) dialog->close();
}

void ConfirmWindow::okay() {
    if (!isOpen()) return;
    close();
    // Runs a copy: the callback may ask another question, and show would then overwrite onClick_
    // while it is still executing.
    const std::function<void()> callback = onClick_;
    if (callback) callback();
}

void ConfirmWindow::cancel() {
    if (!isOpen()) return;
    close();
    const std::function<void()> callback = onCancel_;
    if (callback) callback();
}
