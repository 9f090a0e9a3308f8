#pragma once
// Tweens: values animated over time with an easing, owned by a target (any
// Object, or a plain pointer used as an id) so they can be killed by target.
//
//   Tweens::Move(transform, {3, 0, 0}, 0.5f).setEase(Ease::OutQuad).onComplete([]{ ... });
//   Tweens::To([&]{ return v; }, [&](float x){ v = x; }, 10.0f, 2.0f).setLoops(-1, LoopType::Yoyo);
//
// Tweens update in step 4 of the frame, on game time unless setUpdate(true).
// A new tween starts on the next tween pass: it reads its start value then
// (after its delay) and advances by that frame's delta. The default ease is
// OutQuad. A tween whose target is an Object (a component, a game object) or
// a Transform stops by itself when that object is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "Math.h"

class Transform;
class Object;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Member names in value order, as level maps write them.
inline constexpr const char* EASE_NAMES[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

/// Eased value of t in [0, 1] (Back/Elastic overshoot outside [0, 1]).
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class TweenState;

/// Handle to a running tween or sequence; safe to keep after it ends.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    /// loops = -1 loops for ever; 1 = play once.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    /// true: real (unscaled) time, runs while game time is frozen.
    Tween& setUpdate(bool unscaledTime);
    Tween& setTarget(const void* target);
    /// As above, and the tween dies quietly when target is destroyed.
    Tween& setTarget(const Object* target);
    /// Target a transform; the tween dies quietly with the transform's object.
    Tween& setTarget(const Transform* target);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    /// Relative tweens add the end value to the start value.
    Tween& setRelative(bool relative = true);

    bool isActive() const;
    bool isPlaying() const;
    /// complete = true jumps to the end and runs onComplete.
    void kill(bool complete = false);
    float elapsedPercentage() const;

    TweenState* state() const { return state_.get(); }

private:
    std::shared_ptr<TweenState> state_;
};

/// A chain of tweens and callbacks played one after another. Appended tweens
/// belong to the sequence (they no longer play on their own) and read their
/// start values when the sequence first reaches them. Callbacks fire when the
/// sequence passes them going forward (not on the way back of a Yoyo loop).
class Sequence {
public:
    Sequence();
    Sequence& append(Tween t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    /// Plays t together with the previous appended item.
    Sequence& join(Tween t);
    Sequence& setLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& setUpdate(bool unscaledTime);
    Sequence& setTarget(const void* target);
    Sequence& setTarget(const Object* target);
    Sequence& setTarget(const Transform* target);
    Sequence& onComplete(std::function<void()> fn);
    Tween tween() const { return handle_; }
    void kill(bool complete = false) { handle_.kill(complete); }

private:
    Tween handle_;
};

class Tweens {
public:
    /// Float through getter/setter.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    /// Alpha of a colour through getter/setter; r, g and b stay as they are.
    static Tween Fade(const std::function<Color()>& get, const std::function<void(Color)>& set, float endAlpha, float duration);

    // Transform shortcuts; the transform is the target.
    static Tween Move(Transform& t, Vector3 end, float duration);
    static Tween MoveX(Transform& t, float end, float duration);
    static Tween MoveY(Transform& t, float end, float duration);
    static Tween LocalMove(Transform& t, Vector3 end, float duration);
    static Tween Scale(Transform& t, Vector3 end, float duration);
    /// z rotation; notShortestWay lets it run past 360° (e.g. 0 → 720 spins twice).
    static Tween RotateZ(Transform& t, float endDegrees, float duration, bool notShortestWay = true);
    static Tween LocalRotateZ(Transform& t, float endDegrees, float duration, bool notShortestWay = true);

    /// Kills every tween whose target is target. complete = true jumps to the end first.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Kills every tween but those whose target is keptTarget (nullptr keeps none).
    static int KillAllExcept(const void* keptTarget, bool complete = false);
    static int ActiveCount();
    static bool IsTweening(const void* target);

    /// Called by the frame loop (step 4).
    static void Update(float gameDelta, float realDelta);
};
