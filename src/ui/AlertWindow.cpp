/*
 * Wraps a DialogPanel as a message with a single answer. ShowMsg() records whether the alert may
 * be dismissed and calls show(), which fills the dialog, stores the callback and opens it. The
 * button and the callback given to the dialog both end in okay(), which closes the alert unless
 * NonDismissable is set and then runs the stored callback.
 */
#include "ui/AlertWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "ui/DialogPanel.h"
#include "ui/WindowHelper.h"

namespace {
/// Frames after the in-animation before the focus is given again (the animation resets looks).
constexpr int FOCUS_FRAMES = 4;
}  // namespace

AlertWindow* AlertWindow::Build(GameObject* parent) {
    DialogPanel* d = DialogPanel::Build(parent, "Alert Window", 1);
    auto* alert = d->gameObject().addComponent<AlertWindow>();
    Instance = Ref<AlertWindow>(d->gameObject().getComponent<AlertWindow>());
    alert->dialog = d;
    Ref<AlertWindow> ref(alert);
    d->btnOkay->onClick.addListener([ref] {
        if (ref) ref->okay();
    });
    d->panel->inAnimationsFinished.addListener([ref] {
        if (ref && ref->dialog && ref->dialog->btnOkay && ref->dialog->btnOkay->gameObject().activeSelf())
            WindowHelper::SetFocusOnButton(ref->dialog->btnOkay.get(), FOCUS_FRAMES);
    });
    return alert;
}

void AlertWindow::ShowMsg(const std::string& msg, const std::string& title, const std::string& okayButtonText,
                          std::function<void()> onClick, bool nonDismissable) {
    // Set on each show: a dismissable alert after a non-dismissable one closes again.
    NonDismissable = nonDismissable;
    if (!Instance) {
        // onClick is dropped along with the message, so a caller cannot rely on it running.
        Log::warningf("AlertWindow: no alert in this scene; \"{}\" is not shown", title);
        return;
    }
    Instance->show(msg, title, okayButtonText, std::move(onClick));
}

bool AlertWindow::isOpen() const { return dialog && dialog->isOpen(); }

void AlertWindow::show(const std::string& msg, const std::string& title, const std::string& okayButtonText,
                       std::function<void()> onClick) {
    DialogPanel* d = dialog.get();
    if (!d) return;
    d->fill(msg, title, okayButtonText, "");
    // Set both ways on each show, because the same dialog is reused and an earlier alert may have
    // hidden the button.
    if (d->btnOkay) d->btnOkay->gameObject().setActive(!okayButtonText.empty());
    // Replaces the last alert's callback even when the new one is empty; okay() does not clear it.
    onClick_ = std::move(onClick);
    Ref<AlertWindow> ref(this);
    d->open([ref] {
        if (ref) ref->okay();
    });
}

void AlertWindow::close() {
    if (dialog) dialog->close();
}

void AlertWindow::okay() {
    // Closes before the callback runs, so an alert that the callback shows is not closed by the
    // same press.
    if (!NonDismissable) close();
    if (onClick_) {
        // A copy: the callback may show another alert and replace onClick_.
        const std::function<void()> callback = onClick_;
        callback();
    }
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration alertWindowStatics("AlertWindow", [] { AlertWindow::NonDismissable = false; });
}  // namespace
