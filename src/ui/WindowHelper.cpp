/*
 * Keeps keyboard and pad focus on a button by pairing the event system's selection with a
 * remembered button. SetFocusOnButton writes both, EnsureThereIsAButtonSelected copies new
 * selections into the memory or restores the selection from it, and SetFocusToNothing clears both.
 * The memory is one static reference shared by all windows. PopTransform is separate and chains
 * two scale tweens on one transform.
 */
#include "ui/WindowHelper.h"

#include "level/CrossPlatformInputManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "progress/Helper.h"

namespace {
/// Frames the focus waits before it comes back after a click on empty space.
constexpr int REFOCUS_FRAMES = 4;

// Without a Helper instance to count frames, or with no frames to wait, fn runs immediately inside
// this call.
void afterFrames(std::function<void()> fn, int frames) {
    if (frames > 0 && Helper::Instance) Helper::DelayedFuncFrame(std::move(fn), frames);
    else fn();
}
}  // namespace

void WindowHelper::AddRemapperInputModule() {
    // Found by its object name. Without it the function ends here, before the input facade is
    // reached.
    GameObject* holder = GameObject::Find("EventSystem");
    if (!holder) return;
    // Here the event system and its input module are one component: it changes
    // what it reads instead of being switched off for a second one, which would
    // drop the selection for a frame.
    if (auto* es = holder->getComponent<EventSystem>()) es->inputModule = WidgetInputModule::Remapped;
    if (CrossPlatformInputManager::Instance) CrossPlatformInputManager::Instance->EnableRemapperInputModel();
}

void WindowHelper::select(Selectable* button) {
    EventSystem* es = EventSystem::current();
    if (!es || !button) return;
    if (es->currentSelectedGameObject() != &button->gameObject()) es->setSelectedGameObject(&button->gameObject());
    _SelectedButton = Ref<Selectable>(button);
}

// A null button leaves the current focus alone. The button is remembered even when there is no
// event system, so a later EnsureThereIsAButtonSelected can select it.
void WindowHelper::SetFocusOnButton(Selectable* button, int frameDelay) {
    if (!button) return;
    EventSystem* es = EventSystem::current();
    _SelectedButton = Ref<Selectable>(button);
    // Selected before the wait begins, because the delayed step continues only if this button
    // still holds the selection.
    if (es) es->setSelectedGameObject(&button->gameObject());
    Ref<Selectable> ref(button);
    afterFrames([ref] {
        EventSystem* now = EventSystem::current();
        // The button may have been destroyed, or the player may have moved on during the wait; in
        // both cases the focus is left as it is.
        if (!ref || !now || now->currentSelectedGameObject() != &ref->gameObject()) return;
        // Selected again so the look is re-applied after an animation reset it.
        now->setSelectedGameObject(nullptr);
        now->setSelectedGameObject(&ref->gameObject());
        _SelectedButton = ref;
    }, frameDelay);
}

void WindowHelper::SetFocusToNothing() {
    // The memory has to be cleared too, or EnsureThereIsAButtonSelected would bring the button
    // back.
    _SelectedButton = nullptr;
    if (EventSystem* es = EventSystem::current()) es->setSelectedGameObject(nullptr);
}

Selectable* WindowHelper::GetSelectedButton() { return _SelectedButton.get(); }

void WindowHelper::EnsureThereIsAButtonSelected() {
    EventSystem* es = EventSystem::current();
    if (!es) return;
    GameObject* selected = es->currentSelectedGameObject();
    Selectable* tracked = _SelectedButton.get();
    if (selected) {
        if (!tracked || &tracked->gameObject() != selected) {
            // A selected object without a Selectable does not replace the remembered button.
            if (auto* b = selected->getComponent<Selectable>()) _SelectedButton = Ref<Selectable>(b);
        }
        return;
    }
    // A destroyed or hidden button is not restored. SetFocusOnButton selects at once; the frame
    // count delays only its second selection.
    if (tracked && tracked->gameObject().activeInHierarchy()) SetFocusOnButton(tracked, REFOCUS_FRAMES);
}

void WindowHelper::PopTransform(Transform* transform, float inDelay, float scale, float inTime, float outTime,
                                float outDelay) {
    if (!transform) return;
    // Both stages below carry the transform as their target, so this stops an earlier pop in
    // either stage before it can compete with the new one.
    Tweens::Kill(transform, false);
    // The tweens outlive this call, so their callbacks go through a Ref and turn harmless once the
    // object is destroyed.
    Ref<GameObject> obj(&transform->gameObject());
    auto get = [obj] { return obj ? obj->transform().localScale() : Vector3{1, 1, 1}; };
    auto set = [obj](Vector3 s) {
        if (obj) obj->transform().setLocalScale(s);
    };
    Tweens::To(get, set, Vector3{scale, scale, scale}, inTime)
        .setEase(Ease::OutBack)
        .setDelay(inDelay)
        .setUpdate(true)
        .setTarget(transform)
        .onComplete([obj, get, set, outTime, outDelay] {
            // The way back is created only when the way up has finished, so outDelay counts from
            // that moment.
            if (!obj) return;
            Tweens::To(get, set, Vector3{1, 1, 1}, outTime)
                .setEase(Ease::InOutBack)
                .setDelay(outDelay)
                .setUpdate(true)
                .setTarget(&obj->transform());
        });
}

// Forgets the remembered button only; the event system's own selection is not touched.
void WindowHelper::ResetForTests() { _SelectedButton = nullptr; }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration windowHelperStatics("WindowHelper", &WindowHelper::ResetForTests);
}  // namespace
