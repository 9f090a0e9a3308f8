/*
 * Dresses the title screen and drives one asynchronous scene load from it. start() paints the
 * backdrop, resets the time scale and runs the fade, whose completion calls startLoading();
 * without a canvas group the load starts at once. The loading() routine then polls the operation
 * once a frame and passes its figure to showProgress(). The fade's completion and the routine
 * reach the screen through a Ref and test it, because the component can be destroyed while they
 * wait.
 */
#include "shell/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/GradientBackground.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/SceneController.h"

namespace {

constexpr float PERCENT = 100.0f;

Routine loading(Ref<SplashScreen> self) {
    co_await WaitForFrame{};
    co_await WaitForFrame{};
    SplashScreen* s = self.get();
    if (!s) co_return;
    auto load = s->loadSceneAsync ? s->loadSceneAsync : [](const std::string& name) { return SceneManager::LoadSceneAsync(name); };
    std::shared_ptr<AsyncOperation> op = load(s->sceneToLoad);
    if (!op) {
        Log::errorf("SplashScreen: the scene \"{}\" cannot be loaded; the title screen stays", s->sceneToLoad);
        co_return;
    }
    // Activation is held back until the loop sees the loaded mark, so the bar has been set to full
    // before the new scene may take over.
    op->allowSceneActivation = false;
    while (!op->isDone) {
        s = self.get();
        if (!s) co_return;
        // Dividing by the mark turns 0.45 into half a bar and 0.9 into a full one. The clamp keeps
        // later figures, up to 1.0 / 0.9, from overfilling it.
        s->showProgress(std::clamp(op->progress / SplashScreen::LOADED_PROGRESS, 0.0f, 1.0f));
        // All loaded, waiting for activation. At or past the mark, not exactly
        // on it: a progress figure a rounding step above 0.9 must activate too.
        if (op->progress >= SplashScreen::LOADED_PROGRESS) op->allowSceneActivation = true;
        co_await WaitForFrame{};
    }
}

}  // namespace

void SplashScreen::start() {
    // The backdrop of the last world played (1 to 3).
    const int world = SceneController::GetLastPlayedWorld();
    // Worlds count from 1 and the array from 0. The clamp comes first, so world 0 gives index 0
    // and world 7 gives index 2.
    const std::size_t i = static_cast<std::size_t>(std::clamp(world, 1, static_cast<int>(skyboxes.size())) - 1);
    if (GradientBackground* b = backdrop.get()) {
        b->topColor = skyboxes[i].top;
        b->bottomColor = skyboxes[i].bottom;
    }
    Time::setTimeScale(1.0f);
    showProgress(0.0f);
    if (CanvasGroup* g = canvasGroup.get()) {
        g->alpha = 0.0f;
        Ref<SplashScreen> self(this);
        Tweens::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.0f, FADE_SECONDS)
            .setEase(Ease::OutQuad)
            .setUpdate(true)
            .setTarget(static_cast<const Object*>(g))
            .onComplete([self] {
                if (SplashScreen* s = self.get()) s->startLoading();
            });
    } else {
        startLoading();
    }
    if (ConsoleHelper::ShouldLocalizeTitle())
        if (Text* t = txtLogo.get()) t->text = Helper::Translate("Game Title");
}

void SplashScreen::startLoading() { startRoutine(loading(Ref<SplashScreen>(this))); }

void SplashScreen::showProgress(float p) {
    progress_ = p;
    if (RectTransform* r = slider.get()) r->sizeDelta.x = sliderWidth * p;
    if (Text* t = txtPercentage.get())
        t->text = std::to_string(static_cast<int>(std::floor(p * PERCENT))) + "<size=-10>%</size>";
}
