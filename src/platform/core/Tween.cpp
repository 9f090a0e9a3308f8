/*
 * Runs tweens and sequences from one global list of shared TweenState objects, to which Tween and
 * Sequence are thin handles. A factory builds a state with capture and apply closures and
 * registers it; Tweens::Update then advances each top-level state, which picks the loop, captures
 * the start value on its first render and writes eased values. A sequence owns its child tweens
 * and renders them by position, so the update skips them. Killing or completing only sets flags,
 * and entries leave the list when no update is walking it. Callbacks may therefore create or kill
 * tweens at any point.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

/// One tween or sequence. Times in seconds; "t" counts from the end of the delay.
class TweenState {
public:
    enum class Kind { Value, Sequence };

    Kind kind = Kind::Value;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  ///< -1 = for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool relative = false;
    // Compared by address in Kill and IsTweening and not dereferenced; guard is what tracks
    // whether an object still lives.
    const void* target = nullptr;
    Ref<const Object> guard;  ///< when set, the tween dies with this object
    // Tells a tween that had no object to watch from one whose object is gone, as guard yields
    // null in the second case and must not end the first.
    bool guarded = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Value tweens: read the start value once, then write eased values.
    std::function<void(bool relative)> capture;
    std::function<void(float progress)> apply;

    // Sequences.
    struct Item {
        double start = 0.0;
        // An item has either a tween or a callback, and gotoPosition tells them apart by testing
        // callback.
        std::shared_ptr<TweenState> tween;
        std::function<void()> callback;
    };
    std::vector<Item> items;
    double sequenceDuration = 0.0;
    double lastStart = 0.0;     ///< start of the last appended tween (for join)
    double lastPosition = -1.0; ///< sequence position of the last render in this loop
    int currentLoop = 0;

    double elapsed = 0.0;  ///< including the delay
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool inSequence = false;
    // Keeps onComplete to one call while the sequence stays past this tween's end; moving back
    // before the end clears it, so a later pass delivers it again.
    bool nestedDone = false;  ///< onComplete delivered inside a sequence
    bool finishing = false;   ///< inside finish()

    bool active() const { return !killed && !completed; }
    bool targetGone() const { return guarded && !guard.get(); }
    double loopDuration() const { return kind == Kind::Sequence ? sequenceDuration : duration; }
    int loopCount() const { return loops < 0 ? 1 : loops; }  ///< inside a sequence, for ever plays once
    // Full length within a sequence: a delay of 0.5 with 2 loops of 1 second gives 2.5.
    double span() const { return delay + loopDuration() * loopCount(); }

    // Capturing at the first render rather than at creation means a tween waiting behind a delay
    // or other items starts from the value its property has by then.
    void startIfNeeded() {
        if (started) return;
        started = true;
        if (kind == Kind::Value && capture) capture(relative);
    }

    /// Renders loop `index` at `local` seconds into it.
    void renderLoop(int index, double local) {
        // The apply closure may hold a reference to the guarded object's transform, so this test
        // has to come before anything is read or written.
        if (targetGone()) {
            killed = true;
            return;
        }
        startIfNeeded();
        double d = loopDuration();
        bool forward = loopType == LoopType::Restart || index % 2 == 0;
        if (kind == Kind::Value) {
            // A zero-length tween counts as finished, which also avoids dividing by 0.
            double p = d > 0.0 ? std::clamp(local / d, 0.0, 1.0) : 1.0;
            // Reversed before easing, so the way back retraces the same curve: a quarter into it
            // shows the value of forward progress 0.75.
            if (!forward) p = 1.0 - p;
            if (apply) apply(Evaluate(ease, static_cast<float>(p)));
        } else {
            double pos = forward ? local : d - local;
            gotoPosition(pos, forward);
        }
        // A callback fired by gotoPosition may have killed this state, and then no update is
        // reported.
        if (onUpdate && !killed) onUpdate();
    }

    /// Renders at t seconds after the delay, all loops counted (no callbacks skipped
    /// for value tweens; sequences nested in sequences see each loop's end only).
    void renderAt(double t) {
        double d = loopDuration();
        if (loops < 0 && !inSequence && d > 0.0) {  // for ever: no last loop
            int index = static_cast<int>(std::floor(t / d));
            renderLoop(index, t - index * d);
            return;
        }
        int n = loopCount();
        // The end belongs to the last loop. With 3 loops of 2 seconds, t = 5 is loop 2 at 1
        // second, while t = 6 is the end of loop 2 and not the start of a loop 3.
        if (d <= 0.0 || t >= d * n) {
            renderLoop(n - 1, d);
            return;
        }
        int index = static_cast<int>(std::floor(t / d));
        renderLoop(index, t - index * d);
    }

    /// Inside a sequence: local counts from the item's start and includes the delay.
    void renderNested(double local) {
        if (local < delay) {
            // A tween that has already run and is moved back into its delay is shown at its start
            // value; one that has not started stays untouched, so nothing is captured early.
            if (started) renderAt(0.0);
            nestedDone = false;
            return;
        }
        renderAt(local - delay);
        // gotoPosition clamps local to span(), so this holds exactly when the position is at or
        // past the end of the item.
        if (local >= span()) {
            if (!nestedDone) {
                nestedDone = true;
                if (onComplete) onComplete();
            }
        } else {
            nestedDone = false;
        }
    }

    // Brings every item to position pos of the current pass, in the order they were added. The
    // size is read again on each turn because a callback may append items, and the walk stops once
    // a callback kills the sequence.
    void gotoPosition(double pos, bool forward) {
        for (std::size_t i = 0; i < items.size() && !killed; ++i) {
            Item& item = items[i];
            if (item.callback) {
                // A callback fires when the step (lastPosition, pos] covers its start: going from
                // 0.9 to 1.1 fires one at 1.0, and the next step does not repeat it. Backward
                // passes fire none.
                if (forward && lastPosition < item.start && item.start <= pos) {
                    auto fn = item.callback;  // the callback may grow the list
                    fn();
                }
                continue;
            }
            TweenState& tw = *item.tween;
            if (tw.killed) continue;
            // Items still ahead are left alone, since rendering would capture their start value
            // too soon. Once started, a tween is rendered on every pass, held at 0 or at its span
            // when pos lies outside it.
            if (pos >= item.start || tw.started) tw.renderNested(std::clamp(pos - item.start, 0.0, tw.span()));
        }
        lastPosition = pos;
    }

    /// Top-level advance by dt seconds.
    void advance(double dt) {
        if (!active()) return;
        elapsed += dt;
        if (elapsed < delay) return;
        double t = elapsed - delay;
        double d = loopDuration();
        bool finished = false;
        if (kind == Kind::Value) {
            finished = d <= 0.0 || (loops >= 0 && t >= d * loops);
            // A finished tween is rendered at its exact end and not at t, so a long frame cannot
            // leave it short of or beyond its final value.
            renderAt(finished ? d * loopCount() : t);
        } else {
            if (d <= 0.0) {
                // A sequence with no length still needs one render, because its callbacks sit at 0
                // and fire from the initial lastPosition of -1.
                renderLoop(0, 0.0);
                finished = true;
            }
            // Loop by loop, so callbacks of every pass fire even on a long frame.
            while (!finished && !killed) {
                // With 1-second loops and t jumping to 2.3, loops 0 and 1 are rendered to their
                // ends and loop 2 at 0.3.
                double loopStart = currentLoop * d;
                if (t < loopStart + d) {
                    renderLoop(currentLoop, t - loopStart);
                    break;
                }
                renderLoop(currentLoop, d);
                ++currentLoop;
                // Below any item start, so that a callback placed at 0 fires again on the next
                // pass.
                lastPosition = -1.0;
                if (loops >= 0 && currentLoop >= loops) finished = true;
            }
        }
        // A tween killed by one of its own callbacks ends without onComplete.
        if (killed || !finished) return;
        completed = true;
        if (onComplete) onComplete();
    }

    /// Jumps to the end (the end of the current loop when looping for ever).
    void finish() {
        if (!active() || finishing) return;  // a callback of the jump may ask again
        finishing = true;
        if (targetGone()) {
            killed = true;
            return;
        }
        if (kind == Kind::Value || loops < 0) {
            // With an even number of alternating loops the last one runs backward, so finishing
            // puts the start value back. An endless value tween uses loop 0 and therefore lands on
            // its end value.
            int index = loops < 0 ? (kind == Kind::Sequence ? currentLoop : 0) : loops - 1;
            renderLoop(index, loopDuration());
        } else {
            advance(1e12);  // fires the callbacks still ahead
            // advance() has normally completed the sequence and called onComplete itself; going on
            // would call it twice.
            if (!active()) return;
        }
        if (!active()) return;
        completed = true;
        if (onComplete) onComplete();
    }
};

namespace {

std::vector<std::shared_ptr<TweenState>>& allTweens() {
    static std::vector<std::shared_ptr<TweenState>> list;
    return list;
}

/// True while Tweens::Update walks the list: then nothing may be erased from it.
bool updating = false;

// The list shares ownership with the handle, so a tween keeps running after the caller drops the
// returned Tween.
Tween registerState(std::shared_ptr<TweenState> s) {
    allTweens().push_back(s);
    return Tween(std::move(s));
}

// Negative, NaN and infinite lengths become 0, which makes the tween jump to its end value on the
// first advance after its delay.
float checkedDuration(float duration) {
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Log::warningf("Tween: duration {} is not a number of seconds >= 0; using 0", duration);
        return 0.0f;
    }
    return duration;
}

float lerpUnclamped(float a, float b, float k) { return a + (b - a) * k; }
Vector2 lerpUnclamped(Vector2 a, Vector2 b, float k) { return a + (b - a) * k; }
Vector3 lerpUnclamped(Vector3 a, Vector3 b, float k) { return a + (b - a) * k; }
Color lerpUnclamped(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
float add(float a, float b) { return a + b; }
Vector2 add(Vector2 a, Vector2 b) { return a + b; }
Vector3 add(Vector3 a, Vector3 b) { return a + b; }
Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <class T>
Tween makeValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    // The empty handle returned here is harmless to chain on, since the Tween setters ignore calls
    // without a state.
    if (!get || !set) {
        Log::warning("Tweens::To: a tween needs a getter and a setter");
        return Tween();
    }
    auto s = std::make_shared<TweenState>();
    s->duration = checkedDuration(duration);
    struct Data {
        std::function<T()> get;
        std::function<void(T)> set;
        T end, from{}, to{};
    };
    // Shared by both closures: capture fills from and to, and apply reads them. startIfNeeded()
    // runs capture before the first apply.
    auto data = std::make_shared<Data>(Data{std::move(get), std::move(set), end});
    s->capture = [data](bool relative) {
        data->from = data->get();
        // The relative flag arrives at capture time, so setRelative still counts when it is called
        // after the tween was made.
        data->to = relative ? add(data->from, data->end) : data->end;
    };
    s->apply = [data](float k) { data->set(lerpUnclamped(data->from, data->to, k)); };
    return registerState(std::move(s));
}

/// A float tween on a transform; the transform is the target and its object the guard.
Tween makeTransformTween(Transform& t, std::function<float()> get, std::function<void(float)> set, float end,
                         float duration) {
    Tween tween = makeValueTween<float>(std::move(get), std::move(set), end, duration);
    // The closures hold t by reference, and the guard set here is what stops them from running
    // once its object is destroyed.
    tween.setTarget(&t);
    return tween;
}

Tween makeTransformTween(Transform& t, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                         float duration) {
    Tween tween = makeValueTween<Vector3>(std::move(get), std::move(set), end, duration);
    tween.setTarget(&t);
    return tween;
}

/// Signed shortest turn from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b) {
    // From 350 to 10 the difference is -340, which becomes +20; from 10 to 350 it is 340, which
    // becomes -20. Exactly half a turn comes out as +180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Tween makeRotation(Transform& t, float end, float duration, bool notShortestWay, bool local) {
    // This getter and setter satisfy makeValueTween's check, but the closures installed below
    // replace the ones built from them.
    Tween tween = makeTransformTween(
        t, [&t, local] { return local ? t.localEulerAngles().z : t.eulerAngles().z; },
        [&t, local](float z) {
            if (local) {
                Vector3 e = t.localEulerAngles();
                e.z = z;
                t.setLocalEulerAngles(e);
            } else {
                t.setRotationZ(z);
            }
        },
        end, duration);
    // Replace the plain capture: the shortest way needs the start to pick the turn.
    TweenState* s = tween.state();
    auto from = std::make_shared<float>(0.0f);
    auto to = std::make_shared<float>(0.0f);
    // From 350 to 10 the short way stores a target of 370, so the turn crosses zero instead of
    // running back through 180. The shortening also applies to relative turns: +270 becomes -90
    // unless notShortestWay is set.
    s->capture = [&t, local, end, notShortestWay, from, to](bool relative) {
        *from = local ? t.localEulerAngles().z : t.eulerAngles().z;
        *to = relative ? *from + end : end;
        if (!notShortestWay) *to = *from + deltaAngle(*from, *to);
    };
    s->apply = [&t, local, from, to](float k) {
        // The angle may leave 0 to 360 on the way; both setters normalise it before storing.
        float z = *from + (*to - *from) * k;
        if (local) {
            Vector3 e = t.localEulerAngles();
            e.z = z;
            t.setLocalEulerAngles(e);
        } else {
            t.setRotationZ(z);
        }
    };
    return tween;
}

}  // namespace

// Tween handle --------------------------------------------------------------------

Tween& Tween::setEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (!state_) return *this;
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::warningf("Tween.setDelay: {} is not a number of seconds >= 0; using 0", seconds);
        seconds = 0.0f;
    }
    // A sequence measures its child's span() once, on joining, so delay and loops have to be set
    // before append or join to count towards its length.
    state_->delay = seconds;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (!state_) return *this;
    if (loops < -1) {
        Log::warningf("Tween.setLoops: {} loops is not a count (use -1 for ever); playing once", loops);
        loops = 1;
    }
    // Zero loops would give a span without any pass, so it is taken as one.
    state_->loops = loops == 0 ? 1 : loops;
    state_->loopType = type;
    return *this;
}

Tween& Tween::setUpdate(bool unscaledTime) {
    // Picks which delta Tweens::Update passes to this state. A tween inside a sequence is not
    // advanced by itself and follows the clock of the sequence.
    if (state_) state_->unscaled = unscaledTime;
    return *this;
}

// Changes only the address used for lookups; a guard set earlier stays in place, unlike in the two
// typed overloads, which replace it.
Tween& Tween::setTarget(const void* target) {
    if (state_) state_->target = target;
    return *this;
}

Tween& Tween::setTarget(const Object* target) {
    if (!state_) return *this;
    state_->target = target;
    state_->guard = Ref<const Object>(target);
    state_->guarded = target != nullptr;
    return *this;
}

Tween& Tween::setTarget(const Transform* target) {
    if (!state_) return *this;
    state_->target = target;
    // The guard watches the owning object, while the lookup address stays that of the transform:
    // Kill must be given the transform and not the object.
    state_->guard = target ? Ref<const Object>(&target->gameObject()) : Ref<const Object>();
    state_->guarded = target != nullptr;
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (state_) state_->relative = relative;
    return *this;
}

bool Tween::isActive() const { return state_ && state_->active(); }
bool Tween::isPlaying() const { return isActive(); }  // no pausing: alive means playing (delay included)

void Tween::kill(bool complete) {
    // While finish() is running, a kill from one of its callbacks is ignored, so the jump to the
    // end and its onComplete still go through.
    if (!state_ || !state_->active() || state_->finishing) return;
    if (complete) state_->finish();
    state_->killed = true;
}

float Tween::elapsedPercentage() const {
    if (!state_) return 0.0f;
    if (state_->completed) return 1.0f;
    double d = state_->loopDuration();
    double t = std::max(0.0, state_->elapsed - state_->delay);
    if (d <= 0.0) return state_->started ? 1.0f : 0.0f;
    // An endless tween reports its place in the current loop, so t = 5 with 2-second loops gives
    // 0.5. A finite one reports its share of all loops: t = 3 in 3 loops of 2 seconds also gives
    // 0.5.
    if (state_->loops < 0) return static_cast<float>(std::fmod(t, d) / d);
    return static_cast<float>(std::min(1.0, t / (d * state_->loops)));
}

// Sequence --------------------------------------------------------------------------

Sequence::Sequence() {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Sequence;
    handle_ = registerState(std::move(s));
}

namespace {
bool adoptable(TweenState* sequence, const Tween& t) {
    TweenState* s = t.state();
    if (!s) {
        Log::warning("Sequence: cannot add an empty tween");
        return false;
    }
    // A started tween has already captured its start value, and one owned by another sequence
    // would be rendered from two places.
    if (s == sequence || s->inSequence || s->started || !s->active()) {
        Log::warning("Sequence: a tween can join one sequence, before it has started");
        return false;
    }
    return true;
}
}  // namespace

namespace {
/// Takes t out of the global list into the sequence, starting at `start` seconds.
void adopt(TweenState* seq, const Tween& t, double start) {
    std::shared_ptr<TweenState> owned;
    // The handle gives only a plain pointer, so the list is searched for the shared_ptr that the
    // sequence must hold to keep the tween alive.
    for (auto& p : allTweens())
        if (p.get() == t.state()) owned = p;
    if (!owned) {
        Log::warning("Sequence: the tween is no longer running");
        return;
    }
    // This flag is what takes the tween out: updates and lookups skip it at once, and its list
    // entry is erased later, because append may be called while Update is walking the list.
    owned->inSequence = true;
    seq->items.push_back({start, owned, nullptr});
    // Joined tweens overlap, so the longest one decides: a 1-second append joined by 2 seconds
    // gives 2, and the next append starts there.
    seq->sequenceDuration = std::max(seq->sequenceDuration, start + owned->span());
}
}  // namespace

Sequence& Sequence::append(Tween t) {
    TweenState* seq = handle_.state();
    if (!adoptable(seq, t)) return *this;
    seq->lastStart = seq->sequenceDuration;
    adopt(seq, t, seq->lastStart);
    return *this;
}

Sequence& Sequence::join(Tween t) {
    TweenState* seq = handle_.state();
    if (!adoptable(seq, t)) return *this;
    adopt(seq, t, seq->lastStart);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    TweenState* seq = handle_.state();
    seconds = checkedDuration(seconds);
    // A join after an interval starts together with the gap: after 1 second of content and an
    // interval of 0.5, it begins at 1 and not at 1.5.
    seq->lastStart = seq->sequenceDuration;
    seq->sequenceDuration += seconds;
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    TweenState* seq = handle_.state();
    if (!fn) {
        Log::warning("Sequence.appendCallback: no callback given");
        return *this;
    }
    // Placed at the current end without adding length or moving lastStart, so a following join
    // still lines up with the last tween or interval.
    seq->items.push_back({seq->sequenceDuration, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::setLoops(int loops, LoopType type) {
    handle_.setLoops(loops, type);
    return *this;
}

Sequence& Sequence::setUpdate(bool unscaledTime) {
    handle_.setUpdate(unscaledTime);
    return *this;
}

Sequence& Sequence::setTarget(const void* target) {
    handle_.setTarget(target);
    return *this;
}

Sequence& Sequence::setTarget(const Object* target) {
    handle_.setTarget(target);
    return *this;
}

Sequence& Sequence::setTarget(const Transform* target) {
    handle_.setTarget(target);
    return *this;
}

Sequence& Sequence::onComplete(std::function<void()> fn) {
    handle_.onComplete(std::move(fn));
    return *this;
}

// Tweens -----------------------------------------------------------------------------

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return makeValueTween<float>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return makeValueTween<Vector2>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return makeValueTween<Vector3>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return makeValueTween<Color>(std::move(get), std::move(set), end, duration);
}

Tween Tweens::Fade(const std::function<Color()>& get, const std::function<void(Color)>& set, float endAlpha, float duration) {
    // Checked here because the lambdas below are never empty and would pass the test in
    // makeValueTween even when get or set is missing.
    if (!get || !set) {
        Log::warning("Tweens::Fade: a tween needs a getter and a setter");
        return Tween();
    }
    // The colour is read each time, so r, g and b may change meanwhile.
    return makeValueTween<float>([get] { return get().a; },
                                 [get, set](float a) {
                                     Color c = get();
                                     c.a = a;
                                     set(c);
                                 },
                                 endAlpha, duration);
}

Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
    return makeTransformTween(t, [&t] { return t.position(); }, [&t](Vector3 p) { t.setPosition(p); }, end, duration);
}

Tween Tweens::MoveX(Transform& t, float end, float duration) {
    return makeTransformTween(
        t, [&t] { return t.position().x; },
        [&t](float x) {
            // The other axes are read afresh on each write, so MoveX and MoveY can run on one
            // transform together.
            Vector3 p = t.position();
            p.x = x;
            t.setPosition(p);
        },
        end, duration);
}

Tween Tweens::MoveY(Transform& t, float end, float duration) {
    return makeTransformTween(
        t, [&t] { return t.position().y; },
        [&t](float y) {
            Vector3 p = t.position();
            p.y = y;
            t.setPosition(p);
        },
        end, duration);
}

Tween Tweens::LocalMove(Transform& t, Vector3 end, float duration) {
    return makeTransformTween(t, [&t] { return t.localPosition(); }, [&t](Vector3 p) { t.setLocalPosition(p); }, end,
                              duration);
}

Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
    return makeTransformTween(t, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.setLocalScale(s); }, end,
                              duration);
}

Tween Tweens::RotateZ(Transform& t, float endDegrees, float duration, bool notShortestWay) {
    return makeRotation(t, endDegrees, duration, notShortestWay, false);
}

Tween Tweens::LocalRotateZ(Transform& t, float endDegrees, float duration, bool notShortestWay) {
    return makeRotation(t, endDegrees, duration, notShortestWay, true);
}

int Tweens::Kill(const void* target, bool complete) {
    if (!target) return 0;
    // The copy also keeps each state alive while its callbacks run. Tweens created by those
    // callbacks are not in it and so survive the kill.
    auto list = allTweens();  // completing may start new tweens
    int count = 0;
    for (auto& s : list) {
        // Tweens inside a sequence are passed over even when their target matches; they end with
        // the sequence that owns them.
        if (!s->active() || s->inSequence || s->target != target) continue;
        if (complete) s->finish();
        s->killed = true;
        ++count;
    }
    return count;
}

int Tweens::KillAll(bool complete) { return KillAllExcept(nullptr, complete); }

int Tweens::KillAllExcept(const void* keptTarget, bool complete) {
    auto list = allTweens();
    int count = 0;
    for (auto& s : list) {
        // A null keptTarget spares nothing, which is how KillAll uses this.
        if (!s->active() || s->inSequence || (keptTarget && s->target == keptTarget)) continue;
        if (complete) s->finish();
        s->killed = true;
        ++count;
    }
    // During an update only the flags are set, and Update erases the entries itself once its walk
    // is over.
    if (!updating)
        std::erase_if(allTweens(), [](const std::shared_ptr<TweenState>& s) { return !s->active() || s->inSequence; });
    return count;
}

int Tweens::ActiveCount() {
    int count = 0;
    for (auto& s : allTweens())
        if (s->active() && !s->inSequence) ++count;
    return count;
}

bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    for (auto& s : allTweens())
        if (s->active() && !s->inSequence && s->target == target) return true;
    return false;
}

void Tweens::Update(float gameDelta, float realDelta) {
    auto& list = allTweens();
    if (list.empty()) return;
    const std::size_t count = list.size();  // tweens made now start on the next pass
    updating = true;
    for (std::size_t i = 0; i < count; ++i) {
        // The list keeps every state alive until the erase below (nothing is
        // erased while updating), so a plain pointer survives the list growing;
        // a shared_ptr copy cost two atomic counts per tween per frame.
        TweenState* s = list[i].get();
        if (!s->active() || s->inSequence) continue;
        // Checked ahead of advance(), so a tween whose object is gone is dropped even while it is
        // still waiting out its delay.
        if (s->targetGone()) {
            s->killed = true;
            continue;
        }
        s->advance(s->unscaled ? realDelta : gameDelta);
    }
    updating = false;
    // Entries that moved into a sequence go as well; the sequence's items hold their own reference
    // to them.
    std::erase_if(list, [](const std::shared_ptr<TweenState>& s) { return !s->active() || s->inSequence; });
}
