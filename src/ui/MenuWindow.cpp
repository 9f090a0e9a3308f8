/*
 * Opens and closes a window together with what it covers. The caller first names the covered
 * objects, which are hidden at once, then calls show; hide starts the out-animation, and the
 * listener bound in bindPanel restores the objects when that has ended. bindPanel must therefore
 * run before the first show.
 */
#include "ui/MenuWindow.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Selectable.h"
#include "shell/GameController.h"
#include "ui/WindowHelper.h"

void MenuWindow::addObjectThatNeedClosing(GameObject* object) {
    if (!object) return;
    object->setActive(false);
    closedForThis.emplace_back(object);
}

bool MenuWindow::isOpen() const {
    const AnimatedPanel* panel = uiMyElement.get();
    return panel && panel->gameObject().activeSelf() && panel->isVisible();
}

void MenuWindow::show() {
    AnimatedPanel* panel = uiMyElement.get();
    if (!panel || isOpen()) return;
    updateInfo();
    panel->gameObject().setActive(true);
    panel->transform().setAsLastSibling();
    panel->show();
    Ref<MenuWindow> ref(this);
    GameController::StackBackButtonCallback([ref] {
        if (ref) ref->back();
    }, &panel->gameObject());
}

void MenuWindow::hide(bool clearClosedForThis) {
    // Done before the open test, so the list is emptied even when the window is already closed.
    if (clearClosedForThis) closedForThis.clear();
    AnimatedPanel* panel = uiMyElement.get();
    if (!panel || !panel->gameObject().activeSelf() || !panel->isVisible()) return;
    WindowHelper::SetFocusToNothing();
    panel->hide();
    GameController::RemoveBackButtonCallback();
}

void MenuWindow::bindPanel(AnimatedPanel* panel) {
    uiMyElement = panel;
    Ref<MenuWindow> ref(this);
    panel->inAnimationsFinished.addListener([ref] {
        if (ref) WindowHelper::SetFocusOnButton(ref->focusTarget(), FOCUS_FRAMES);
    });
    panel->outAnimationsFinished.addListener([ref] {
        if (!ref) return;
        std::vector<Ref<GameObject>> restore;
        // The list is emptied before the loop, so an object covered anew during the restore is
        // kept for the next closing.
        restore.swap(ref->closedForThis);
        for (const Ref<GameObject>& o : restore) {
            if (!o) continue;
            // A covered window comes back as it was: open, its focus given again.
            if (auto* covered = o->getComponent<AnimatedPanel>()) covered->show(true);
            else o->setActive(true);
        }
    });
    panel->gameObject().setActive(false);
}
