/*
 * Keeps started coroutines in a list and resumes each one when its recorded wait is over. Starting
 * an entry resumes it at once, and each suspension then stores a wait kind, a wake time and the
 * current frame, which later passes compare with the shared time state. Stopping only marks an
 * entry dead; the entry itself leaves the list in a compaction outside any pass, so indices stay
 * valid while routines run.
 */
#include "platform/core/internal/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/internal/CoreState.h"

namespace core_internal {

RoutineScheduler& RoutineScheduler::instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = nextId_++;
    e->owner = owner;
    e->routine = std::move(routine);
    entries_.push_back(std::move(entry));  // listed first so the routine can stop itself
    resume(*e);
    return RoutineHandle{e->id};
}

void RoutineScheduler::resume(Entry& e) {
    // While running is set, kill() leaves the coroutine frame alone, because a routine that stops
    // itself is still executing in it. The kill() below then frees that frame.
    e.running = true;
    bool suspended = e.routine.resume();
    e.running = false;
    if (!suspended || e.dead) {
        kill(e);
        return;
    }
    recordWait(e);
}

void RoutineScheduler::recordWait(Entry& e) {
    const TimeState& t = timeState();
    e.wait = e.routine.waitKind();
    e.waitFrame = t.frameCount;
    switch (e.wait) {
        case Routine::WaitKind::GameSeconds:
            // Inside a fixed step the wait counts from fixedTime, though runPass() compares the
            // result with time.
            e.wakeAt = (t.inFixedStep ? t.fixedTime : t.time) + e.routine.waitSeconds();
            break;
        case Routine::WaitKind::RealSeconds: e.wakeAt = t.unscaledTime + e.routine.waitSeconds(); break;
        default: e.wakeAt = 0.0; break;
    }
}

void RoutineScheduler::kill(Entry& e) {
    e.dead = true;
    if (!e.running) e.routine = Routine();  // frees the coroutine frame
}

void RoutineScheduler::stop(const Component* owner, RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id && e->owner == owner && !e->dead) kill(*e);
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner && !e->dead) kill(*e);
}

void RoutineScheduler::runPass(bool endOfFrame) {
    if (entries_.empty()) return;
    const TimeState& t = timeState();
    ++passDepth_;
    const std::size_t count = entries_.size();  // routines started now wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        // The reference survives a routine starting others: the vector may reallocate, but each
        // Entry stays at its own heap address.
        Entry& e = *entries_[i];
        if (e.dead) continue;
        bool due = false;
        if (endOfFrame) {
            // An end-of-frame wait begun in frame 10 can end in frame 10; the other kinds wait
            // until frame 11 at the earliest.
            due = e.wait == Routine::WaitKind::EndOfFrame && e.waitFrame <= t.frameCount;
        } else if (e.wait != Routine::WaitKind::EndOfFrame && e.waitFrame < t.frameCount) {
            switch (e.wait) {
                case Routine::WaitKind::GameSeconds: due = t.time >= e.wakeAt; break;
                case Routine::WaitKind::RealSeconds: due = t.unscaledTime >= e.wakeAt; break;
                default: due = true; break;
            }
        }
        if (due) resume(e);
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void RoutineScheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; }),
                   entries_.end());
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) kill(*e);
    if (passDepth_ == 0) compact();  // inside a pass the list is compacted when it ends
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return !e->dead; }));
}

}  // namespace core_internal
