#include "app/DesktopStartup.h"

#include "objects/ThemeChanger.h"
#include "platform/core/Assets.h"
#include "platform/core/FrameLoop.h"
#include "platform/i18n/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressStartup.h"
#include "progress/StandaloneDataHelper.h"
#include "shell/SettingsWindow.h"
#include "shell/TransitionHelper.h"

namespace DesktopStartup {

void begin(const Options& options) {
    if (!options.dataDirectory.empty()) DataDirectory::Set(options.dataDirectory);
    Helper::SetScreenSource([] { return Helper::ScreenMetrics{Screen::width(), Screen::height(), Screen::dpi()}; });
    if (options.useSaveFile) {
        ProgressStartup::StartDesktop();
        // The file's first-frame load, done now: a level opened straight from the
        // command line checks unlocks and best times against the real progress.
        StandaloneHelper::Update();
    } else {
        PlayerPrefsWrapper::SetUseWrapper(true);
        Helper::SetBuildProfile(Helper::BuildProfile::Desktop());
        ConsoleHelper::SetUpMergeTypes();
        StandaloneDataHelper::readAsSoonAsPossible = false;  // nothing to read: memory only
        Log::message("Progress is kept in memory only this run");
    }
    ProgressStartup::CreatePersistentObject();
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
