/*
 * Builds the title screen with its windows and ties them to the progress, music and language
 * services. BuildScene makes the objects and wires the buttons; start then claims Instance, fills
 * the hooks, prepares the worlds and decides whether the level select opens at once, after a delay
 * or on a press. Opening the level select, settings or credits hides the home object, which also
 * carries this component, so its return runs onEnable and gives the focus back. The hooks read
 * Instance and answer false, empty or not at all without a menu.
 */
#include "ui/MenuController.h"

#include "level/CrossPlatformInputManager.h"
#include "platform/core/Browser.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "shell/AchievementManager.h"
#include "shell/EventListeners.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"
#include "ui/AlertWindow.h"
#include "ui/AllTimeCanvas.h"
#include "ui/ConfirmWindow.h"
#include "ui/ControlsWindow.h"
#include "ui/CreditsWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/LevelByBlock.h"
#include "ui/LevelLandscapeWindow.h"
#include "ui/ResolutionWindow.h"
#include "ui/SettingsPanel.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"
#include "platform/core/StaticState.h"

namespace {
/// Drawn under the dialogs' canvas.
constexpr int MENU_SORTING_ORDER = 100;
constexpr Vector2 HOME_BUTTON{380.0f, 60.0f};
constexpr float HOME_BUTTON_STEP = 74.0f;
constexpr float FIRST_BUTTON_Y = -60.0f;
constexpr float LOGO_FONT = 110.0f;
/// Room around the home buttons on their backing (units).
constexpr float BACKING_MARGIN = 20.0f;
/// The menu's sky: a night blue a step above the windows' backing, so a panel reads as lying on it.
constexpr Color MENU_BACKGROUND{0.14f, 0.17f, 0.28f, 1.0f};
constexpr float CAMERA_Z = -10.0f;
}  // namespace

void MenuController::BuildScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, CAMERA_Z});
    cam->addComponent<Camera>()->setBackgroundColor(MENU_BACKGROUND);
    if (!EventSystem::current()) GameObject::Create("EventSystem")->addComponent<EventSystem>();
    // Reads back and the pad's buttons for the dialogs' canvas, which answers back every frame.
    GameObject::Create("Input")->addComponent<CrossPlatformInputManager>();
    AllTimeCanvas::Init();

    GameObject* canvas = UiKit::makeCanvas("Menu Canvas", MENU_SORTING_ORDER);
    GameObject* home = UiKit::makeRect(canvas, "Home", {}, {UiKit::NARROWEST_WIDTH, UiKit::CANVAS_HEIGHT});
    home->setActive(false);  // settings reach the component before it wakes
    auto* m = home->addComponent<MenuController>();
    m->homeUI = home;
    m->txtLogo = UiKit::makeLabel(home, "Logo", {0, -210}, {900, 150}, LOGO_FONT);
    m->txtLogo->text = UiTerms::text("Game Title");
    // The buttons sit on a dark backing, as in every window, so they stand off the sky.
    const float column = HOME_BUTTON_STEP * 5.0f;
    // The five button centres run from -60 to 236, so the backing is centred at 88. Its height is
    // 370 + 40 - 14 = 396: the gap after the last button is taken off, which leaves 20 units above
    // the first and below the last. Another number of buttons needs a new 5 and 2 here.
    GameObject* backing = UiKit::makeRect(home, "Buttons Backing",
                                          {0, FIRST_BUTTON_Y + HOME_BUTTON_STEP * 2.0f},
                                          {HOME_BUTTON.x + 2.0f * BACKING_MARGIN, column + 2.0f * BACKING_MARGIN - (HOME_BUTTON_STEP - HOME_BUTTON.y)});
    auto* backingImage = backing->addComponent<Image>();
    backingImage->color = UiKit::BACKING;
    backingImage->raycastTarget = false;
    // These names serve both as object names and as UiTerms keys, and updateLabels repeats the
    // keys, so the two lists change together. The order also decides which entry of made goes to
    // which member below.
    const char* names[] = {"Play", "Settings", "Achievements", "Credits", "Quit"};
    Button* made[5] = {};
    for (int i = 0; i < 5; ++i)
        made[i] = UiKit::makeButton(home, names[i], UiTerms::text(names[i]),
                                    {0, FIRST_BUTTON_Y + HOME_BUTTON_STEP * static_cast<float>(i)}, HOME_BUTTON);
    m->btnPlay = made[0];
    m->btnSettings = made[1];
    m->btnAchievements = made[2];
    m->btnCredits = made[3];
    m->btnQuit = made[4];
    UiKit::chain({made[0], made[1], made[2], made[3], made[4]}, false);

    m->levelSelect = LevelLandscapeWindow::Build(canvas);
    m->settings = SettingsPanel::Build(canvas);
    // The settings panel keeps these windows; the menu holds typed references to the same objects.
    // A window of another type gives null here, which the code using them checks for.
    m->language = dynamic_cast<LanguageWindow*>(m->settings->languageWindow.get());
    m->resolution = dynamic_cast<ResolutionWindow*>(m->settings->resolutionWindow.get());
    m->credits = dynamic_cast<CreditsWindow*>(m->settings->creditsWindow.get());
    m->controls = dynamic_cast<ControlsWindow*>(m->settings->controlsWindow.get());

    Ref<MenuController> ref(m);
    m->btnPlay->onClick.addListener([ref] {
        if (!ref) return;
        ConsoleHelper::OnTitleScreenPlayButtonPressed();
        ShowLevelLandscapeWindow();
    });
    m->btnSettings->onClick.addListener([ref] {
        if (ref) ref->openSettings();
    });
    // OpenAchievements is looked up at the press, not while building, so a handler set after the
    // scene was built is still used.
    m->btnAchievements->onClick.addListener([] {
        if (OpenAchievements) OpenAchievements();
        else AchievementManager::ShowAchievementWindow();
    });
    m->btnCredits->onClick.addListener([ref] {
        if (ref) ref->openCredits();
    });
    m->btnQuit->onClick.addListener([ref] {
        if (ref) ref->askToQuit();
    });
    home->setActive(true);
}

void MenuController::start() {
    // Set before the hooks, which read Instance at each call rather than capture this; once
    // onDestroy has cleared it they find no menu.
    Instance = this;
    ProgressHooks::MenuController_Exists = [] { return Instance != nullptr; };
    ProgressHooks::MenuController_resetLevelList = [] {
        if (Instance) Instance->resetLevelList();
    };
    ProgressHooks::MenuController_worldInfos = [] {
        std::vector<const WorldInfo*> infos;
        if (Instance && Instance->levelSelect)
            for (const WorldSetting& ws : Instance->levelSelect->worldSettings) infos.push_back(ws.info);
        return infos;
    };
    EventListeners::receivers().MenuController_OnLanguageChanged = &MenuController::OnLanguageChanged;
    EventListeners::receivers().LevelByBlock_OnLanguageChanged = &LevelByBlock::OnLanguageChanged;
    EventListeners::receivers().SettingsWindow_OnLanguageChanged = &SettingsPanel::OnLanguageChanged;
    Time::setTimeScale(1.0f);
    GameController::ClearBackButtonCallback();
    // The handler goes in before the check, so an answer that comes at once still finds it.
    GameController::OnNewVersionAvailable = [](long long) { ShowUpdateNotice(); };
    GameController::CheckIfNewVersionIsAvailable();
    SettingsWindow::ApplyVolumes();

    openWorld(SceneController::GetLastPlayedWorld());
    // The worlds' unlock levels reach the catalogue before any grid is drawn, so worlds 2 and 3 can open.
    if (levelSelect) {
        std::vector<const WorldInfo*> infos;
        for (const WorldSetting& ws : levelSelect->worldSettings) infos.push_back(ws.info);
        SceneController::UpdateWorldUnlockCriteria(infos);
    }
    resetLevelList();

    // A newly unlocked world takes precedence over a plain return. With ReturnToLevelSelect set
    // and newWorldUnlockNumber 2, this branch is skipped, the flag is cleared below, the level
    // select opens after 1 second and world 2 is selected after 2.
    if (GameController::ReturnToLevelSelect && GameController::newWorldUnlockNumber == 0) {
        // Back from a level: straight to the level select, where its new stars show.
        GameController::ReturnToLevelSelect = false;
        ShowLevelLandscapeWindow();
        EventListeners::OnMainMenuOpened();
        return;
    }
    GameController::ReturnToLevelSelect = false;
    if (const int world = GameController::newWorldUnlockNumber; world != 0) {
        Ref<MenuController> ref(this);
        // Each delayed call finds the menu gone when a scene change came first.
        Helper::DelayedFunc([ref] {
            if (ref) ShowLevelLandscapeWindow();
        }, NEW_WORLD_OPEN_DELAY);
        // Both delays count from here, so the tab follows the window by one second. The number is
        // zeroed outside the test, so the unlock is not shown again even when the menu has gone
        // meanwhile.
        Helper::DelayedFunc([ref, world] {
            if (ref && ref->levelSelect) ref->levelSelect->worldSelected(world);
            GameController::newWorldUnlockNumber = 0;
        }, NEW_WORLD_TAB_DELAY);
    }
    WindowHelper::SetFocusOnButton(btnPlay.get(), FOCUS_FRAMES);
    EventListeners::OnMainMenuOpened();
}

// An address that is set but unusable is logged before the plain notice is shown, while an unset
// one is a normal case and logs nothing.
void MenuController::ShowUpdateNotice() {
    const std::string store = PlayerPrefsWrapper::GetString(GameController::STORE_PAGE_URL, "");
    if (!store.empty() && !Browser::IsWebAddress(store))
        Log::warningf("MenuController: setting \"{}\" is not an http or https address: \"{}\"; the update notice has no "
                      "Download button", GameController::STORE_PAGE_URL, store);
    if (Browser::IsWebAddress(store)) {
        // Download opens the store page and the notice stays: this version is out of date.
        AlertWindow::ShowMsg(UiTerms::text("Update Available Text"), UiTerms::text("Update Available"),
                             UiTerms::text("Download"), [store] { Browser::Open(store); }, true);
        return;
    }
    // No store page to send the player to: a notice without a button, closed by a tap outside or back,
    // rather than one that could never be closed.
    AlertWindow::ShowMsg(UiTerms::text("Update Available Text"), UiTerms::text("Update Available"), "", {});
}

// Runs again when a closing window reactivates the home object. The activation in BuildScene is
// turned away as long as start has not set Instance; start gives the first focus itself.
void MenuController::onEnable() {
    if (Instance != this) return;
    ConsoleHelper::OnRichPresenceChange(RichPresenceType::InTitleScreen);
    WindowHelper::SetFocusOnButton(btnPlay.get(), FOCUS_FRAMES);
}

void MenuController::onDestroy() {
    // Only the menu that owns Instance clears it, so destroying an old menu cannot wipe out a
    // newer one that has already started.
    if (Instance != this) return;
    Instance = nullptr;
}

void MenuController::resetLevelList() {
    if (levelSelect) levelSelect->resetLevelList();
}

void MenuController::openWorld(int worldNo) {
    // A number outside the range falls back to world 1: with three worlds, 0 and 4 both open world
    // 1.
    if (worldNo < 1 || worldNo > SceneController::TotalWorldCount()) worldNo = 1;
    currentWorld = worldNo;
    GameController::initMusic(worldNo);
    EventListeners::WorldThemeChanged(worldNo);
}

void MenuController::ShowLevelLandscapeWindow() {
    MenuController* m = Instance;
    // The open test also serves the delayed call in start: if Play was pressed within the first
    // second, the window is already up and the home object must not be recorded twice.
    if (!m || !m->levelSelect || m->levelSelect->isOpen()) return;
    WindowHelper::SetFocusToNothing();
    m->levelSelect->addObjectThatNeedClosing(m->homeUI.get());
    m->levelSelect->show();
}

void MenuController::openSettings() {
    if (!settings || settings->isOpen()) return;
    WindowHelper::SetFocusToNothing();
    settings->addObjectThatNeedClosing(homeUI.get());
    settings->show();
}

void MenuController::openCredits() {
    if (!credits || credits->isOpen()) return;
    WindowHelper::SetFocusToNothing();
    // The settings panel holds this same window; what it covers is named at each opening, so
    // closed from here it brings back the home object.
    credits->addObjectThatNeedClosing(homeUI.get());
    credits->show();
}

void MenuController::askToQuit() {
    ConfirmWindow* confirm = ConfirmWindow::Instance.get();
    if (confirm && confirm->isOpen()) return;
    Ref<MenuController> ref(this);
    ConfirmWindow::ShowMsg(UiTerms::text("Quit Text"), "", UiTerms::text("Yes"), UiTerms::text("No"),
                           [] { Application::Quit(); },
                           [ref] {
                               // The home object stays active behind the question, so no onEnable
                               // follows a No and the focus has to be given back here.
                               if (ref) WindowHelper::SetFocusOnButton(ref->btnPlay.get(), FOCUS_FRAMES);
                           });
}

void MenuController::updateLabels() {
    if (txtLogo) txtLogo->text = UiTerms::text("Game Title");
    const std::pair<Ref<Button>*, const char*> labels[] = {
        {&btnPlay, "Play"}, {&btnSettings, "Settings"}, {&btnAchievements, "Achievements"}, {&btnCredits, "Credits"},
        {&btnQuit, "Quit"}};
    for (const auto& [button, term] : labels)
        if (Text* t = UiKit::buttonLabel(button->get())) t->text = UiTerms::text(term);
}

// The texts are read anew from UiTerms, so the language passed in is not needed. The settings
// panel is left out because start registers a receiver of its own for it.
void MenuController::OnLanguageChanged(const std::string&) {
    MenuController* m = Instance;
    if (!m) return;
    m->updateLabels();
    if (m->levelSelect) m->levelSelect->updateInfo();
    if (m->language) m->language->updateInfo();
    if (m->resolution) m->resolution->updateInfo();
    if (m->credits) m->credits->updateInfo();
    if (m->controls) m->controls->updateInfo();
}

namespace {
// Empties the static function slots this class fills or offers. Instance is not among them because
// onDestroy clears it.
const StaticState::Registration menuControllerStatics("MenuController", [] {
    ProgressHooks::MenuController_Exists = nullptr;
    ProgressHooks::MenuController_resetLevelList = nullptr;
    ProgressHooks::MenuController_worldInfos = nullptr;
    MenuController::OpenAchievements = nullptr;
});
}  // namespace
