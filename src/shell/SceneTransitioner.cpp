#include "shell/SceneTransitioner.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/RenderDevice.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "progress/Helper.h"
#include "progress/ProgressHooks.h"
#include "shell/EventListeners.h"

namespace {

/// Above every other canvas of the game.
constexpr int OVERLAY_SORTING_ORDER = 30000;
/// Covering: pop-up time and the odd blocks' delay, as parts of duration.
constexpr float COVER_SCALE_PART = 0.5f;
constexpr float COVER_ODD_DELAY_PART = 1.0f / 3.0f;
/// Covering wobble: +45° and back, each way duration / 6, 4 loops (ends upright).
constexpr float WOBBLE_DEGREES = 45.0f;
constexpr float COVER_WOBBLE_PART = 1.0f / 6.0f;
constexpr int COVER_WOBBLE_LOOPS = 4;
/// The scene loads this long after the cover starts, seconds beyond duration.
constexpr float COVER_EXTRA_SECONDS = 0.1f;
/// Revealing: shrink time and the odd blocks' delay, as parts of duration.
constexpr float REVEAL_SCALE_PART = 0.5f;
constexpr float REVEAL_ODD_DELAY_PART = 0.5f;
constexpr float REVEAL_WOBBLE_PART = 1.0f / 5.0f;
constexpr int REVEAL_WOBBLE_LOOPS = 6;
/// The closing check starts this long after the reveal, seconds beyond duration.
constexpr float REVEAL_EXTRA_SECONDS = 0.35f;
/// The reveal has ended once the last block is this small (fraction of its side).
constexpr float CLOSED_SCALE = 0.05f;
/// End-of-frame points between the scene-loaded notification and the reveal.
constexpr int REVEAL_AFTER_FRAMES = 3;
/// A rebuild waits this many end-of-frame points, and runs once more after REBUILD_AGAIN_SECONDS.
constexpr int REBUILD_AFTER_FRAMES = 10;
constexpr float REBUILD_AGAIN_SECONDS = 1.0f;

/// Draws the transitioner's blocks: squares about their centres, scaled and turned.
class TransitionBlocks : public Graphic {
public:
    Ref<SceneTransitioner> owner;

    void awake() override {
        Graphic::awake();
        raycastTarget = false;
    }

    void draw(RenderDevice& device, const WidgetDrawContext& ctx) override {
        SceneTransitioner* t = owner.get();
        if (!t) return;
        Color c = t->blockColor;
        c.a *= ctx.alpha;
        for (const SceneTransitioner::Block& b : t->blockList) {
            if (!b.active || b.scale <= 0.0f) continue;
            const Vector2 centre = t->blockCentre(b) * ctx.canvasScale;
            const float half = 0.5f * static_cast<float>(t->size) * b.scale * ctx.canvasScale;
            const float r = b.rotation * std::numbers::pi_v<float> / 180.0f;
            const float cs = std::cos(r) * half, sn = std::sin(r) * half;
            // Corners in screen pixels (y up), then flipped to the device (y down).
            const Vector2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
            Vertex v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = {{centre.x + corners[k].x, ctx.targetHeight - (centre.y + corners[k].y)}, c, {0, 0}};
            static const int idx[6] = {0, 1, 2, 0, 2, 3};
            device.drawGeometry(0, v, 4, idx, 6);
        }
    }
    bool raycastHit(Vector2) const override { return false; }
};

}  // namespace

SceneTransitioner* SceneTransitioner::Create() {
    if (Instance) return Instance;
    GameObject* go = GameObject::Create("SceneTransitioner");
    auto* canvas = go->addComponent<Canvas>();
    canvas->sortingOrder = OVERLAY_SORTING_ORDER;
    auto* t = go->addComponent<SceneTransitioner>();
    GameObject* blocks = GameObject::Create("Blocks");
    blocks->transform().setParent(&go->transform(), false);
    blocks->addComponent<TransitionBlocks>()->owner = t;
    return t;
}

void SceneTransitioner::awake() {
    if (Instance && Instance != this) {
        Log::message("Deleting duplicate " + gameObject().name());
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    ProgressHooks::SceneTransitioner_Instance = [] { return static_cast<const void*>(static_cast<const Object*>(Instance)); };
    init();
}

void SceneTransitioner::onDestroy() {
    if (Instance != this) return;
    killOwnTweens();
    SceneManager::RemoveSceneLoaded(sceneLoadedListener_);
    Instance = nullptr;
    IsTransitioning = false;
    ProgressHooks::SceneTransitioner_Instance = nullptr;
}

Canvas* SceneTransitioner::canvas() const { return gameObject().getComponent<Canvas>(); }

void SceneTransitioner::init() {
    const Vector2 screen = Canvas::ScreenSize();
    Log::message("Current Resolution: " + std::to_string(static_cast<int>(screen.x)) + "x" +
                 std::to_string(static_cast<int>(screen.y)));
    GameObject::DontDestroyOnLoad(&gameObject());
    if (Canvas* c = canvas()) c->setEnabled(false);
    Ref<SceneTransitioner> self(this);
    sceneLoadedListener_ = SceneManager::AddSceneLoaded([self](Scene&) {
        if (SceneTransitioner* t = self.get()) t->onSceneLoaded();
    });
    if (!blockList.empty()) return;
    if (screen.y < 1.0f || screen.x < 1.0f) {
        // No screen yet (a window being created or minimised): no grid, and a
        // later rebuild makes it.
        Log::warning("SceneTransitioner: the screen has no size yet; the block grid waits for a rebuild");
        return;
    }
    vCount = static_cast<int>(std::ceil(blocksPerHeight));
    hCount = static_cast<int>(std::ceil(screen.x / (screen.y / blocksPerHeight)));
    size = static_cast<int>(screen.y) / vCount;
    // The grid centred on the screen, overhanging it by up to one block on each axis.
    holderPosition = {std::floor(screen.x / 2) - static_cast<float>(((hCount + 1) * size) / 2),
                      std::floor(screen.y / 2) - static_cast<float>(((vCount + 1) * size) / 2)};
    for (int i = 0; i <= hCount; ++i)
        for (int j = 0; j <= vCount; ++j) blockList.push_back(Block{i, j, false, 0.0f, 0.0f});
}

Vector2 SceneTransitioner::blockCentre(const Block& b) const {
    const int half = size / 2;
    return {holderPosition.x + static_cast<float>(half + size * b.column),
            holderPosition.y + static_cast<float>(half + size * b.row)};
}

void SceneTransitioner::killOwnTweens() { Tweens::Kill(static_cast<const Object*>(this)); }

void SceneTransitioner::transitionToScene(const std::string& sceneName) {
    onTransitionOutComplete = [sceneName] { SceneManager::LoadScene(sceneName); };
    transitionOut();
}

void SceneTransitioner::transitionToScene(int sceneIndex) {
    onTransitionOutComplete = [sceneIndex] { SceneManager::LoadScene(sceneIndex); };
    transitionOut();
}

void SceneTransitioner::animateBlocks(const Phase& phase, std::function<void()> then) {
    if (Canvas* c = canvas()) c->setEnabled(true);
    killOwnTweens();
    const Object* owner = this;
    for (std::size_t k = 0; k < blockList.size(); ++k) {
        Block& b = blockList[k];
        b.active = true;
        b.scale = phase.fromScale;
        b.rotation = 0.0f;
        const bool odd = (b.column + b.row) % 2 != 0;
        Tweens::To([this, k] { return blockList[k].scale; }, [this, k](float v) { blockList[k].scale = v; },
                   phase.toScale, duration * phase.scalePart)
            .setEase(phase.ease)
            .setDelay(odd ? duration * phase.oddDelayPart : 0.0f)
            .setUpdate(true)
            .setTarget(owner);
        Tweens::To([this, k] { return blockList[k].rotation; }, [this, k](float v) { blockList[k].rotation = v; },
                   WOBBLE_DEGREES, duration * phase.wobblePart)
            .setRelative()
            .setEase(Ease::Linear)
            .setLoops(phase.wobbleLoops, LoopType::Yoyo)
            .setUpdate(true)
            .setTarget(owner);
    }
    Sequence timer;
    timer.appendInterval(duration + phase.extraSeconds).appendCallback(std::move(then)).setUpdate(true).setTarget(owner);
}

void SceneTransitioner::transitionOut() {
    IsTransitioning = true;
    revealing_ = false;
    if (blockList.empty()) Log::warning("SceneTransitioner: no block grid; the scene changes without blocks");
    static const Phase cover{0.0f, 1.0f, Ease::OutSine, COVER_SCALE_PART, COVER_ODD_DELAY_PART, COVER_WOBBLE_PART,
                             COVER_WOBBLE_LOOPS, COVER_EXTRA_SECONDS};
    // The load, once the last block has had time to cover its part.
    animateBlocks(cover, [this] {
        auto load = std::move(onTransitionOutComplete);
        onTransitionOutComplete = nullptr;
        if (load) load();
    });
}

void SceneTransitioner::onSceneLoaded() {
    Ref<SceneTransitioner> self(this);
    Helper::DelayedFuncFrame(
        [self] {
            SceneTransitioner* t = self.get();
            if (!t || !t->gameObject().activeInHierarchy() || !IsTransitioning) return;
            // A scene loaded while the blocks are already shrinking (a restart
            // during the reveal) comes in under the running reveal.
            if (!t->revealing_) t->transitionIn();
            EventListeners::SceneTransionedInStarted();
        },
        REVEAL_AFTER_FRAMES);
}

void SceneTransitioner::transitionIn() {
    IsTransitioning = true;
    revealing_ = true;
    Time::setTimeScale(0.0f);  // the new scene stays frozen until its owner releases it
    ++revealGeneration_;
    static const Phase reveal{1.0f, 0.0f, Ease::InSine, REVEAL_SCALE_PART, REVEAL_ODD_DELAY_PART, REVEAL_WOBBLE_PART,
                              REVEAL_WOBBLE_LOOPS, REVEAL_EXTRA_SECONDS};
    animateBlocks(reveal, [this] { checkForClosing(); });
}

Routine SceneTransitioner::closingCheck(Ref<SceneTransitioner> self, int generation) {
    co_await WaitForEndOfFrame{};
    for (;;) {
        SceneTransitioner* t = self.get();
        if (!t || generation != t->revealGeneration_) co_return;  // a newer reveal took over
        const SceneTransitioner::Block* last = t->lastRect();
        if (!last || last->scale <= CLOSED_SCALE) break;
        co_await WaitForEndOfFrame{};
    }
    co_await WaitForEndOfFrame{};
    if (!self.get() || generation != self->revealGeneration_) co_return;
    SceneTransitioner::IsTransitioning = false;
    self->revealing_ = false;
    self->hide();
    EventListeners::SceneTransionedInFinished();
}

void SceneTransitioner::checkForClosing() { startRoutine(closingCheck(Ref<SceneTransitioner>(this), revealGeneration_)); }

void SceneTransitioner::hide() {
    if (Canvas* c = canvas()) c->setEnabled(false);
    for (Block& b : blockList) b.active = false;
}

void SceneTransitioner::ReInit() {
    Helper::DelayedFuncFrame([] { if (Instance) Instance->reInit(); }, REBUILD_AFTER_FRAMES);
    Helper::DelayedFunc([] { if (Instance) Instance->reInit(); }, REBUILD_AGAIN_SECONDS);
}

void SceneTransitioner::reInit() {
    if (IsTransitioning) return;
    const Vector2 screen = Canvas::ScreenSize();
    if (screen.x < 1.0f || screen.y < 1.0f) return;  // no size to build for: the old grid stays
    SceneManager::RemoveSceneLoaded(sceneLoadedListener_);
    killOwnTweens();
    blockList.clear();
    init();
}
