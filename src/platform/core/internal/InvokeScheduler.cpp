/*
 * Keeps delayed and repeating calls, each tied to an owner and a name, and runs them once game
 * time reaches their due time. Calls enter through add; runDue collects the due ones, runs them in
 * order, then erases dead entries. Cancelling only clears the alive flag, so the indices runDue
 * holds stay valid while a callback adds or cancels calls.
 */
#include "platform/core/internal/InvokeScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/internal/CoreState.h"

namespace core_internal {

InvokeScheduler& InvokeScheduler::instance() {
    static InvokeScheduler scheduler;
    return scheduler;
}

void InvokeScheduler::add(Component* owner, const std::string& name, std::function<void()> fn, float delaySeconds,
                          float repeatSeconds) {
    const TimeState& t = timeState();
    // Inside a fixed step the delay counts from that step's time: at fixedTime 2.0, a 0.5 s delay
    // is due at 2.5.
    double now = t.inFixedStep ? t.fixedTime : t.time;
    Entry e;
    e.owner = owner;
    e.name = name;
    e.fn = std::move(fn);
    e.due = now + std::max(0.0f, delaySeconds);
    e.repeat = repeatSeconds;
    e.sequence = nextSequence_++;
    entries_.push_back(std::move(e));
}

void InvokeScheduler::cancel(const Component* owner, const std::string& name) {
    for (Entry& e : entries_)
        if (e.alive && e.owner == owner && e.name == name) e.alive = false;
}

void InvokeScheduler::cancelAll(const Component* owner) {
    for (Entry& e : entries_)
        if (e.owner == owner) e.alive = false;
}

bool InvokeScheduler::isPending(const Component* owner, const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.alive && e.owner == owner && e.name == name) return true;
    return false;
}

bool InvokeScheduler::isPending(const Component* owner) const {
    for (const Entry& e : entries_)
        if (e.alive && e.owner == owner) return true;
    return false;
}

void InvokeScheduler::runDue() {
    // A nested call from a callback returns here, as its erase would shift the entries being
    // walked.
    if (entries_.empty() || running_) return;
    running_ = true;
    const double now = timeState().time;
    // Only calls that exist now; calls scheduled by these run on a later frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && entries_[i].due <= now) due.push_back(i);
    // Earliest due first; equal times run in the order they were added.
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    for (std::size_t index : due) {
        // A repeating call catches up on every period that passed this frame.
        while (entries_[index].alive && entries_[index].due <= now) {
            std::function<void()> fn = entries_[index].fn;  // the vector may grow inside the call
            // Updated before the call, so a callback can cancel its own repeat and a one-shot no
            // longer counts as pending. With due 1.0, repeat 0.5 and now 2.1 it runs three times,
            // leaving due at 2.5, before the next entry gets its turn.
            if (entries_[index].repeat > 0.0)
                entries_[index].due += entries_[index].repeat;
            else
                entries_[index].alive = false;
            if (fn) fn();
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
                   entries_.end());
    running_ = false;
}

void InvokeScheduler::clear() {
    if (running_) {  // called from a delayed call: the list is being walked
        for (Entry& e : entries_) e.alive = false;
        return;
    }
    entries_.clear();
}

std::size_t InvokeScheduler::pendingCount() const {
    // Cancelled entries stay in the list until runDue erases them, so its size would overcount.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

}  // namespace core_internal
