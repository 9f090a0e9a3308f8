#pragma once
// Started routines and their waits. A routine is resumed by the frame loop once
// its wait is over (never in the same pass that set the wait).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

class Component;

namespace core_internal {

class RoutineScheduler {
public:
    static RoutineScheduler& instance();

    /// Runs the routine up to its first wait. Returns its handle (also when it
    /// finished at once); the caller has checked that the owner may start one.
    RoutineHandle start(Component* owner, Routine routine);
    void stop(const Component* owner, RoutineHandle handle);
    void stopAll(const Component* owner);
    /// Frame step 4 (endOfFrame = false) or step 6 (true).
    void runPass(bool endOfFrame);
    void clear();
    std::size_t runningCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine routine;
        Routine::WaitKind wait = Routine::WaitKind::None;
        double wakeAt = 0.0;        ///< game or real seconds, by wait kind
        long long waitFrame = 0;    ///< frame in which the wait began
        bool running = false;       ///< inside resume(): never destroy now
        bool dead = false;
    };
    void resume(Entry& e);
    void recordWait(Entry& e);
    void kill(Entry& e);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace core_internal
