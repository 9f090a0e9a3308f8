/*
 * Builds the one canvas that holds the alert, confirmation and blocking dialogs, and runs the
 * per-frame back-button and focus upkeep. Init creates the object, and awake registers it as
 * Instance or destroys it when another is already live. The dialogs then reach it through
 * Instance: showModalButton and hideModalButton keep a shared count of open dialogs, while the
 * blocking rectangle is a plain on/off switch without a count. A dialog must raise itself after
 * showing the catcher, because the catcher moves to the front of its siblings.
 */
#include "ui/AllTimeCanvas.h"

#include "level/CrossPlatformInputManager.h"
#include "level/ProgressBridge.h"
#include "level/WindowHooks.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "progress/Helper.h"
#include "shell/AnalyticsLog.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"
#include "ui/AlertWindow.h"
#include "ui/BlockingMSGWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/DialogPanel.h"
#include "ui/UiKit.h"
#include "ui/WindowHelper.h"

namespace {
/// Width-or-height matching of the canvas on small touch screens: mostly height, a little width.
constexpr float SMALL_TOUCH_MATCH = 0.8f;
}  // namespace

void AllTimeCanvas::Init() {
    if (Instance) return;
    AnalyticsLog::StartTracking();
    SettingsWindow::InitFPS();
    WindowHooks::AddRemapperInputModule = [] { WindowHelper::AddRemapperInputModule(); };
    if (!EventSystem::current()) GameObject::Create("EventSystem")->addComponent<EventSystem>();
    GameObject* root = UiKit::makeCanvas("All Time Canvas", SORTING_ORDER);
    auto* self = root->addComponent<AllTimeCanvas>();
    if (Instance != self) return;  // another one was live after all; this one has removed itself
    self->canvas = root->getComponent<Canvas>();

    // The catcher dims what lies behind the dialog, so the dialog reads as the only thing to answer.
    Image* modal = UiKit::makeFullScreen(root, "Modal Button", UiKit::OVERLAY);
    auto* button = modal->gameObject().addComponent<Button>();
    button->transition = Selectable::Transition::None;
    button->navigation.mode = Navigation::Mode::None;  // never focused by pad or keys
    self->btnModal = button;
    // Inactive until a dialog asks for it; an active full-screen button would take every tap from
    // the start.
    modal->gameObject().setActive(false);

    // Fully transparent, unlike the catcher: it covers the screen without changing how it looks.
    Image* blocking = UiKit::makeFullScreen(root, "Blocking Rect", {0, 0, 0, 0});
    self->blockingRect = &blocking->gameObject();
    blocking->gameObject().setActive(false);

    AlertWindow::Build(root);
    ConfirmWindow::Build(root);
    BlockingMSGWindow::Build(root);
}

void AllTimeCanvas::awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    // Init relies on this being set while the component is added, since it compares Instance with
    // the new object straight afterwards.
    Instance = this;
    if (Helper::IsSmallTouchDevice()) {
        if (auto* scaler = getComponent<CanvasScaler>()) scaler->matchWidthOrHeight = SMALL_TOUCH_MATCH;
    }
}

void AllTimeCanvas::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AllTimeCanvas::showModalButton(std::function<void()> callback) {
    Button* b = btnModal.get();
    if (!b) return;
    ++modalCount_;
    // Only the newest caller's callback is kept, so one tap never answers two dialogs.
    b->onClick.removeAllListeners();
    b->onClick.addListener([callback] {
        if (callback) callback();
    });
    b->gameObject().setActive(true);
    b->transform().setAsLastSibling();
}

void AllTimeCanvas::hideModalButton() {
    // With two dialogs open the count is 2: the first hide leaves 1 and the catcher stays, the
    // second reaches 0 and switches it off. The guard keeps an extra hide from going below zero,
    // which would make a later show and hide miscount.
    if (modalCount_ > 0) --modalCount_;
    if (modalCount_ == 0 && btnModal) btnModal->gameObject().setActive(false);
}

void AllTimeCanvas::startBlockingAllActions() {
    if (!blockingRect) return;
    blockingRect->setActive(true);
    blockingRect->transform().setAsLastSibling();
}

void AllTimeCanvas::stopBlockingAllActions() {
    if (blockingRect) blockingRect->setActive(false);
}

void AllTimeCanvas::update() {
    GameController::HandleBackButton(CrossPlatformInputManager::IsPressingCancelButton(), [] {
        // Only the main menu asks to quit on back; in a level back with no window does nothing.
        if (!ProgressBridge::mainMenuOpen()) return;
        // The title is empty, so DialogPanel moves the message up into the title's place. The
        // empty last argument means that a No only closes the dialog.
        ConfirmWindow::ShowMsg(Helper::Translate("Quit Text"), "", Helper::Translate("Yes"), Helper::Translate("No"),
                               [] { Application::Quit(); }, {});
    });
    WindowHelper::EnsureThereIsAButtonSelected();
}
