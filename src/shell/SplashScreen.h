#pragma once
// The start scene's controller: it fades the title screen in over the backdrop
// of the last world played, then loads the main menu scene in the background,
// showing the progress on a bar and as a percentage. The menu scene is allowed
// to activate once its loading has reached the engine's "loaded" mark (0.9).
// It loads directly, not behind the block transition.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AsyncOperation;
class CanvasGroup;
class GradientBackground;
class RectTransform;
class Text;

class SplashScreen : public Component {
public:
    /// Seconds of real time the title screen takes to fade in.
    static constexpr float FADE_SECONDS = 0.35f;
    /// Where the engine's load progress stops until activation is allowed.
    static constexpr float LOADED_PROGRESS = 0.9f;

    struct Backdrop {
        Color top;
        Color bottom;
    };

    Ref<Text> txtLogo;
    /// One backdrop per world, world 1 first.
    std::array<Backdrop, 3> skyboxes{};
    Ref<GradientBackground> backdrop;
    Ref<CanvasGroup> canvasGroup;
    /// The progress bar's fill, stretched to sliderWidth × the progress.
    Ref<RectTransform> slider;
    float sliderWidth = 0.0f;  ///< canvas units
    Ref<Text> txtPercentage;

    std::string sceneToLoad = "Main";
    /// How the scene is loaded (tests give their own); default SceneManager::LoadSceneAsync.
    std::function<std::shared_ptr<AsyncOperation>(const std::string&)> loadSceneAsync;

    /// The last world's backdrop, time scale 1, progress 0, then the fade and the load.
    void start() override;

    /// Shows progress p (0 … 1): the bar and "<whole percent><size=-10>%</size>" (99.9 % shows 99).
    void showProgress(float p);
    float progress() const { return progress_; }

private:
    void startLoading();
    float progress_ = 0.0f;
};
