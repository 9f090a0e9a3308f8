#include "app/DesktopStartup.h"

#include "ads/AdsController.h"
#include "devconsole/ConsolePanel.h"
#include "ui/AchievementsWindow.h"
#include "ui/BlockingMSGWindow.h"

#include <filesystem>
#include <memory>

#include "objects/ThemeChanger.h"
#include "platform/core/Assets.h"
#include "platform/core/FrameLoop.h"
#include "platform/i18n/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/services/LocalGameServices.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressStartup.h"
#include "progress/FolderCloudStore.h"
#include "progress/StandaloneDataHelper.h"
#include "shell/AchievementType.h"
#include "shell/AnalyticsLog.h"
#include "shell/GameControllerServices.h"
#include "shell/SettingsWindow.h"
#include "shell/TransitionHelper.h"

namespace DesktopStartup {

void begin(const Options& options) {
    if (!options.dataDirectory.empty()) DataDirectory::Set(options.dataDirectory);
    Helper::SetScreenSource([] { return Helper::ScreenMetrics{Screen::width(), Screen::height(), Screen::dpi()}; });
    if (options.useSaveFile) {
        ProgressStartup::StartDesktop(options.profile);
        AnalyticsLog::Open(DataDirectory::Get());
        // The file's first-frame load, done now: a level opened straight from the
        // command line checks unlocks and best times against the real progress.
        StandaloneHelper::Update();
    } else {
        PlayerPrefsWrapper::SetUseWrapper(true);
        Helper::SetBuildProfile(options.profile);
        ConsoleHelper::SetUpMergeTypes();
        StandaloneDataHelper::readAsSoonAsPossible = false;  // nothing to read: memory only
        Log::message("Progress is kept in memory only this run");
    }
    // Earned achievements live beside the save (in memory when the save does).
    const std::string achievements =
        options.useSaveFile ? (std::filesystem::path(DataDirectory::Get()) / LocalGameServices::FILE_NAME).string() : "";
    auto services = std::make_shared<LocalGameServices>(AllAchievementNames(), achievements);
    // The services' achievements screen is the game's own window, showing what they keep as earned.
    services->setScreen([weak = std::weak_ptr<LocalGameServices>(services)](std::function<void()> closed) {
        AchievementsWindow::ShowScreen(
            [weak](const std::string& id) {
                const auto s = weak.lock();
                return s && s->IsEarned(id);
            },
            std::move(closed));
    });
    GameServices::SetInstance(services);
    GameObject* persistent = ProgressStartup::CreatePersistentObject();
    // Both live for the whole run, over whichever scene is showing.
    AchievementsWindow::Build();
    ConsolePanel::Build();
    // A failed ad load closes the blocking message the ad service opened, no other.
    AdsController::HideBlockingMessage = [](int id) { BlockingMSGWindow::HideMsg(id); };
    // After the first-run check, which would wipe a setting stored before it.
    // A run kept in memory shares nothing: it would leave a file for progress that is thrown away.
    if (options.useSaveFile)
        if (auto folder = FolderCloudStore::ChosenFolder(options.cloudDir)) FolderCloudStore::Install(*folder);
    persistent->addComponent<GameControllerServices>();
    persistent->addComponent<AdsController>();
    // The translations, then the player's language (stored, else the system's).
    LocalizationManager::LoadLanguages(Assets::path("i18n"));
    SettingsWindow::InitLanguage();
    // Scene changes other than reloads go behind the block grid from now on.
    TransitionHelper::Install();
    ThemeChanger::Register();
}

void end() {
    // The save file's driver writes a pending save on the quit callback; saves
    // made while objects are destroyed are written just after.
    FrameLoop::instance().shutdown();
    if (!PlayerPrefsWrapper::UseWrapper()) PlayerPrefs::Save();
    else StandaloneHelper::OnGameEnd();
}

}  // namespace DesktopStartup
