/*
 * Ties a component to its object and to the two schedulers that run its delayed calls and
 * routines. Requests are checked here first; a refused start logs a warning and leaves the
 * scheduler untouched. Delayed calls are accepted while the object is inactive, but a routine
 * needs an object that is active in the hierarchy.
 */
#include "platform/core/Component.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/internal/InvokeScheduler.h"
#include "platform/core/internal/RoutineScheduler.h"

using core_internal::InvokeScheduler;
using core_internal::RoutineScheduler;

Component::~Component() = default;

// Uses the owner without a null test, so the component must already be attached to an object.
Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is stored.
    if (gameObject_) GameObject::syncEnabled(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && gameObject_ && !gameObject_->isDestroyed() && gameObject_->activeInHierarchy();
}

namespace {
// Returns true when the call must be dropped. NaN and infinite delays are refused; a negative
// delay passes on to the scheduler.
bool refuseInvoke(const Component& c, const std::string& name, float delay) {
    if (c.isDestroyed()) {
        Log::warningf("invoke \"{}\": the component is destroyed", name);
        return true;
    }
    if (!std::isfinite(delay)) {
        Log::warningf("invoke \"{}\": delay {} is not a number of seconds", name, delay);
        return true;
    }
    return false;
}
}  // namespace

void Component::invoke(const std::string& name, std::function<void()> fn, float delaySeconds) {
    if (refuseInvoke(*this, name, delaySeconds)) return;
    // The final 0 is the repeat time and marks a one-shot call, which is why invokeRepeating must
    // not let a 0 through.
    InvokeScheduler::instance().add(this, name, std::move(fn), delaySeconds, 0.0f);
}

void Component::invokeRepeating(const std::string& name, std::function<void()> fn, float delaySeconds,
                                float repeatSeconds) {
    if (refuseInvoke(*this, name, delaySeconds)) return;
    // The negated comparison also catches NaN, since comparing NaN gives false; isfinite then
    // refuses infinity.
    if (!(repeatSeconds > 0.0f) || !std::isfinite(repeatSeconds)) {
        Log::warningf("invokeRepeating \"{}\": repeat time {} must be a positive number of seconds", name,
                      repeatSeconds);
        return;
    }
    InvokeScheduler::instance().add(this, name, std::move(fn), delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(const std::string& name) { InvokeScheduler::instance().cancel(this, name); }
void Component::cancelInvoke() { InvokeScheduler::instance().cancelAll(this); }
bool Component::isInvoking(const std::string& name) const { return InvokeScheduler::instance().isPending(this, name); }
bool Component::isInvoking() const { return InvokeScheduler::instance().isPending(this); }

RoutineHandle Component::startRoutine(Routine routine) {
    // valid() goes first so that done() is not asked of an empty routine.
    if (!routine.valid() || routine.done()) {
        Log::warning("startRoutine: the routine is empty or already finished");
        return {};
    }
    // The owner may be null here, hence the "?" used as its name in the warning.
    if (isDestroyed() || !gameObject_ || gameObject_->isDestroyed() || !gameObject_->activeInHierarchy()) {
        Log::warningf("startRoutine: \"{}\" is inactive or destroyed; the routine does not start",
                      gameObject_ ? gameObject_->name() : std::string("?"));
        return {};
    }
    return RoutineScheduler::instance().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (!handle) return;
    RoutineScheduler::instance().stop(this, handle);
}

void Component::stopAllRoutines() { RoutineScheduler::instance().stopAll(this); }
