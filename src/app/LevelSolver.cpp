#include "app/LevelSolver.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "app/ProgressField.h"
#include "level/LevelController.h"
#include "level/LevelRunner.h"
#include "level/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace LevelSolver {

namespace {

/// The inputs tried from every state: the horizontal axis, and Jump held over
/// part of the segment. Holding Jump from the segment's first frame or its
/// middle gives full jumps at half-segment steps; the taps (Jump held for a few
/// frames, then let go, so the jump is cut short) start every other frame,
/// since a hop over a spike under a low ceiling may leave a window of two
/// frames. Letting go of the axis is left out: a segment pushing the other way
/// brakes as well, and every input more multiplies the states to play.
struct Input {
    float horizontal;
    bool jump;
    int jumpFrom = 0;            ///< first frame of the segment with Jump held
    int jumpFrames = 1 << 20;    ///< frames it is held from there (to the segment's end at most)
    bool groundedOnly = false;   ///< a tap only leaves the ground: in the air it plays as a held or no jump
    bool jumpAt(int frame) const { return jump && frame >= jumpFrom && frame < jumpFrom + jumpFrames; }
};
/// A tap holds Jump this many frames (1/60 s): the jump is cut as soon as the
/// rise slows below the cut speed, which comes after 5 frames; any shorter hold
/// gives the same low hop.
constexpr int TAP_FRAMES = 3;
constexpr int HALF = -1;  ///< jumpFrom: the segment's middle frame
constexpr Input INPUTS[] = {{1.0f, false},
                            {1.0f, true},
                            {1.0f, true, HALF},
                            {1.0f, true, 0, TAP_FRAMES, true},
                            {1.0f, true, 2, TAP_FRAMES, true},
                            {1.0f, true, 4, TAP_FRAMES, true},
                            {-1.0f, false},
                            {-1.0f, true}};
constexpr int INPUT_COUNT = static_cast<int>(sizeof(INPUTS) / sizeof(INPUTS[0]));

/// Whether Jump is held on a segment's frame (the middle resolved for this segment length).
bool jumpOn(const Input& in, int frame, int segmentFrames) {
    Input at = in;
    if (at.jumpFrom == HALF) at.jumpFrom = segmentFrames / 2;
    return at.jumpAt(frame);
}

/// Frames of idle input before the player wakes, at most (the shipped levels take 38).
constexpr int MAX_WAKE_FRAMES = 600;
/// The frame rate of headless runs (frames per second).
constexpr float FRAMES_PER_SECOND = 60.0f;
/// How long a paused state waits between checks that the search is still alive (ms).
constexpr long ALIVE_CHECK_MS = 1000;
/// Quantum of the duplicate test (units, units/s): states closer than this in
/// place and speed play alike for the next segments.
constexpr float PLACE_QUANTUM = 0.5f;
constexpr float SPEED_QUANTUM = 2.0f;
/// A new beam is cut back to its width once it holds this many times the width
/// of waiting processes, so a pass never keeps more than a few hundred alive.
constexpr size_t PRUNE_FACTOR = 2;
/// Side of a patch of the level (units, about the player's size) and how many
/// states of one patch go into a beam before states from elsewhere.
constexpr float PATCH_SIZE = 2.0f;
constexpr int STATES_PER_PATCH = 4;
/// How far ahead a state's speed is followed to rank it (seconds): a fifth of
/// a second, about the time a segment and a half takes.
constexpr float LOOKAHEAD_SECONDS = 0.2f;
/// Added to the distance of a state whose flight ends in danger (units): half
/// a screen, more than any one segment can gain.
constexpr float DOOMED_PENALTY = 40.0f;

/// The fastest the player is taken to close in on the end point along free
/// space (units/s), for the bound below: a third above the run's top speed
/// (31), about a running fall's pace along its arc (31 across, some 25 down
/// over a level's drops). A state whose frames so far plus the distance left
/// at this speed cannot beat the best replay found is ended, so later passes
/// play only the states that could still be faster (at 60 units/s it ended
/// almost none). A level whose fastest route outruns it may keep a replay a
/// little slower than its best.
constexpr float BOUND_SPEED = 40.0f;

enum class Kind : int32_t { Alive, Died, Completed, Expanded };

/// One line of a state process to the search: fixed size, written in one
/// write() below the pipe's atomic size, so reports of many writers never mix.
struct Report {
    int32_t parent = 0;  ///< node expanded
    int32_t input = 0;   ///< index in INPUTS
    int32_t pid = 0;
    int32_t frames = 0;  ///< frames played in the segment
    Kind kind = Kind::Alive;
    float x = 0, y = 0, vx = 0, vy = 0;
    float levelTime = 0;
    float gravity = 0;  ///< the player's own fall acceleration now (units/s², down negative)
    uint8_t grounded = 0, hugging = 0, hanging = 0;
    uint8_t jumpHeld = 0;  ///< Jump was down on the segment's last frame
    /// What the place and speed do not show but the next segments play by:
    /// the extra top speed reached, how long the run has been at full input
    /// towards it (segments, capped where it is reached), and which jumps are used up.
    uint8_t maxSpeed = 0, jumpsUsed = 0;
    int16_t fullRunSegments = 0;
};


int expandSignal() { return SIGRTMIN; }

void writeReport(int fd, const Report& r) {
    for (;;) {
        const ssize_t n = write(fd, &r, sizeof r);
        if (n == static_cast<ssize_t>(sizeof r) || (n < 0 && errno != EINTR)) return;
    }
}

Report snapshot(int parent, int input, int frames, int segmentFrames) {
    Report r;
    r.parent = parent;
    r.input = input;
    r.pid = static_cast<int32_t>(getpid());
    r.frames = frames;
    r.kind = PlayerController::EndPointReached ? Kind::Completed : (PlayerController::IsDead ? Kind::Died : Kind::Alive);
    if (const PlayerController* p = PlayerController::Instance) {
        const Vector3 pos = p->transform().position();
        r.x = pos.x;
        r.y = pos.y;
        if (p->rigid) {
            const Vector2 v = p->rigid->velocity();
            r.vx = v.x;
            r.vy = v.y;
            r.hanging = p->isHuggingWall && p->rigid->gravityScale() == 0.0f;
            r.gravity = Physics2D::gravity().y * p->rigid->gravityScale();
        }
        r.grounded = p->isGrounded;
        r.hugging = p->isHuggingWall;
        r.maxSpeed = p->maxSpeedReached;
        r.jumpsUsed = static_cast<uint8_t>(p->hasJumped | (p->hasJumpedFromWall() << 1) | (p->hasAirJumped << 2));
        const float running = std::clamp(Time::time() - p->fullSpeedRunStartedAt, 0.0f, p->increaseRunSpeedAfterSeconds);
        r.fullRunSegments = static_cast<int16_t>(std::lround(running * FRAMES_PER_SECOND / static_cast<float>(segmentFrames)));
    }
    r.levelTime = LevelController::Instance ? LevelController::Instance->timeSinceStart : 0.0f;
    return r;
}

/// Plays one input for a segment (or until the run ends) and reports the state.
void playSegment(LevelRunner& runner, int reportFd, int node, int input, int segmentFrames) {
    const Input& in = INPUTS[input];
    int frames = 0;
    while (frames < segmentFrames && !LevelRunner::finished()) {
        runner.step({in.horizontal, jumpOn(in, frames, segmentFrames), false});
        ++frames;
    }
    Report r = snapshot(node, input, frames, segmentFrames);
    r.jumpHeld = frames > 0 && jumpOn(in, frames - 1, segmentFrames);
    writeReport(reportFd, r);
}

/// A state process: waits for the search to name it (the signal's value is
/// its node), then forks a child per input; each child plays its segment,
/// reports and becomes a waiting state itself. The expanded process becomes
/// the child of the last input, except the root, which every pass starts from.
[[noreturn]] void serveStates(LevelRunner& runner, int reportFd, pid_t search, int segmentFrames) {
    bool root = true;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, expandSignal());
    for (;;) {
        siginfo_t info{};
        const timespec wait{ALIVE_CHECK_MS / 1000, (ALIVE_CHECK_MS % 1000) * 1000000L};
        if (sigtimedwait(&set, &info, &wait) < 0) {
            if (kill(search, 0) != 0) _exit(0);  // the search is gone: nobody will ask
            continue;
        }
        const int node = info.si_value.sival_int;
        // The expanded state plays the last input itself (one fork fewer),
        // except the root, which must stay as it is for the next pass.
        const int forked = root ? INPUT_COUNT : INPUT_COUNT - 1;
        const bool grounded = PlayerController::Instance && PlayerController::Instance->isGrounded;
        bool child = false;
        int input = 0;
        for (; input < forked && !child; ++input) {
            if (INPUTS[input].groundedOnly && !grounded) continue;
            int done[2];
            if (pipe(done) != 0) break;
            const pid_t pid = fork();
            if (pid == 0) {
                close(done[0]);
                root = false;
                child = true;
                playSegment(runner, reportFd, node, input, segmentFrames);
                // One segment at a time: the parent forks the next input after this.
                close(done[1]);
                if (LevelRunner::finished()) _exit(0);
                break;
            }
            close(done[1]);
            if (pid > 0) {
                char byte;
                while (read(done[0], &byte, 1) < 0 && errno == EINTR) {
                }
            }
            close(done[0]);
        }
        if (child) continue;
        if (!root) playSegment(runner, reportFd, node, INPUT_COUNT - 1, segmentFrames);
        Report expanded;
        expanded.parent = node;
        expanded.kind = Kind::Expanded;
        expanded.pid = static_cast<int32_t>(getpid());
        writeReport(reportFd, expanded);  // after every child's report: the search counts on it
        if (!root && LevelRunner::finished()) _exit(0);
    }
}

struct Node {
    int parent = -1;
    int input = -1;
    long long frames = 0;  ///< frames played after the player woke
    pid_t pid = 0;         ///< its waiting process while it is in a beam
    float distance = 0.0f;  ///< its score: units still to go, more when doomed
    Vector2 place;          ///< the player's centre
};

int64_t quantise(float v, float quantum) { return static_cast<int64_t>(std::lround(v / quantum)); }

/// States that will play alike: place, speed, contacts, whether Jump is
/// still held (holding it on is not a new press), the extra top speed and the
/// run towards it, and the jumps used up (a state that has reached the top
/// speed jumps further than its twin that has not). A hanging player does not
/// move while its hang runs out, so there the segment counts too.
uint64_t stateKey(const Report& r, long long segment) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int64_t v) {
        h ^= static_cast<uint64_t>(v);
        h *= 1099511628211ull;
    };
    mix(quantise(r.x, PLACE_QUANTUM));
    mix(quantise(r.y, PLACE_QUANTUM));
    mix(quantise(r.vx, SPEED_QUANTUM));
    mix(quantise(r.vy, SPEED_QUANTUM));
    mix(r.grounded | (r.hugging << 1) | (r.jumpHeld << 2) | (r.maxSpeed << 3) | (r.jumpsUsed << 4));
    mix(r.fullRunSegments);
    mix(r.hugging ? segment : -1);
    return h;
}

class Search {
public:
    Search(const ProgressField& field, const Options& options, pid_t root, int reportFd)
        : field_(field), options_(options), reportFd_(reportFd), started_(std::chrono::steady_clock::now()) {
        nodes_.push_back(Node{-1, -1, 0, root, field.startDistance(), {}});
        outcome_.startDistance = field.startDistance();
        outcome_.closestDistance = field.startDistance();
    }

    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }
    bool outOfTime() const { return elapsed() >= options_.budgetSeconds; }

    /// One beam search from the root; true when it ran to an end (a replay or a dead end).
    bool pass(int width) {
        ++outcome_.passes;
        outcome_.widestBeam = std::max(outcome_.widestBeam, width);
        std::unordered_set<uint64_t> seen;
        std::vector<int> beam{0};
        const long long maxFrames = static_cast<long long>(options_.maxLevelSeconds * FRAMES_PER_SECOND);
        for (long long segment = 1;; ++segment) {
            if (outOfTime()) return false;
            std::vector<int> next;
            bool completedHere = false;
            // Reports arrive in whatever order the processes finish; they are
            // taken in beam order, each state's inputs in order, so a search
            // gives the same replay on any machine and load.
            std::vector<std::vector<Report>> pending(beam.size());
            std::vector<bool> expanded(beam.size(), false);
            std::unordered_map<int, size_t> place;
            for (size_t i = 0; i < beam.size(); ++i) place[beam[i]] = i;
            size_t issued = 0, taken = 0;
            int outstanding = 0;
            while (taken < beam.size()) {
                while (outstanding < options_.jobs && issued < beam.size()) {
                    const int id = beam[issued];
                    sigval value{};
                    value.sival_int = id;
                    if (sigqueue(nodes_[static_cast<size_t>(id)].pid, expandSignal(), value) == 0) ++outstanding;
                    else expanded[issued] = true;  // the process is gone: nothing to wait for
                    ++issued;
                }
                while (taken < beam.size() && expanded[taken]) {
                    std::vector<Report>& reports = pending[taken];
                    std::sort(reports.begin(), reports.end(), [](const Report& a, const Report& b) { return a.input < b.input; });
                    for (const Report& r : reports) completedHere |= take(r, segment, seen, next, width);
                    reports.clear();
                    ++taken;
                }
                if (taken == beam.size()) break;
                Report r;
                if (!readReport(r)) return false;
                const auto at = place.find(r.parent);
                if (at == place.end()) {
                    if (r.kind == Kind::Alive) kill(r.pid, SIGKILL);  // not asked for: cannot happen, end it safely
                    continue;
                }
                if (r.kind == Kind::Expanded) {
                    --outstanding;
                    expanded[at->second] = true;
                } else {
                    pending[at->second].push_back(r);
                }
            }
            reap();
            if (completedHere || segment * options_.segmentFrames > maxFrames) {
                cut(next, 0);
                return true;
            }
            cut(next, static_cast<size_t>(width));
            if (next.empty()) return true;
            beam = std::move(next);
        }
    }

    /// One child state, in order: a completion is kept when it is the
    /// fastest yet, a repeat of a state already reached is ended, any other
    /// state joins the next beam. true for a completion.
    bool take(const Report& r, long long segment, std::unordered_set<uint64_t>& seen, std::vector<int>& next,
              int width) {
        ++outcome_.states;
        const Node& parent = nodes_[static_cast<size_t>(r.parent)];
        if (r.kind == Kind::Died) return false;
        if (r.kind == Kind::Completed) {
            const long long frames = parent.frames + r.frames;
            if (!outcome_.completed || frames < bestFrames_) {
                nodes_.push_back(Node{r.parent, r.input, frames, 0, 0.0f, {r.x, r.y}});
                best_ = static_cast<int>(nodes_.size()) - 1;
                bestFrames_ = frames;
                outcome_.completed = true;
                outcome_.levelTime = r.levelTime;
                improved_ = true;
            }
            return true;
        }
        if (!seen.insert(stateKey(r, segment)).second) {
            kill(r.pid, SIGKILL);
            return false;
        }
        const float distance = field_.distance({r.x, r.y});
        if (outcome_.completed && distance != ProgressField::unreachable() &&
            static_cast<float>(parent.frames + r.frames) + distance / BOUND_SPEED * FRAMES_PER_SECOND >=
                static_cast<float>(bestFrames_)) {
            kill(r.pid, SIGKILL);
            return false;
        }
        if (distance < outcome_.closestDistance) {
            outcome_.closestDistance = distance;
            outcome_.closestPoint = {r.x, r.y};
        }
        // Ranked by where the state is heading: the same place at a higher
        // speed towards the goal is the better state.
        const float ahead = field_.distance({r.x + r.vx * LOOKAHEAD_SECONDS, r.y + r.vy * LOOKAHEAD_SECONDS});
        float score = ahead == ProgressField::unreachable() ? distance : std::min(distance, ahead);
        // Flying into spikes or a pit: kept only when nothing better is left.
        if (!r.grounded && field_.fallsIntoDanger({r.x, r.y}, {r.vx, r.vy}, r.gravity)) score += DOOMED_PENALTY;
        nodes_.push_back(Node{r.parent, r.input, parent.frames + r.frames, r.pid, score, {r.x, r.y}});
        next.push_back(static_cast<int>(nodes_.size()) - 1);
        if (next.size() > PRUNE_FACTOR * static_cast<size_t>(width)) cut(next, static_cast<size_t>(width));
        return false;
    }

    /// Runs passes until the budget ends or a wider beam stops finding a faster replay.
    Outcome run() {
        int width = options_.beamWidth;
        for (;;) {
            improved_ = false;
            const long long before = outcome_.states;
            const bool ended = pass(width);
            if (options_.progress)
                options_.progress(fmt::format("pass {}: beam {}, {} segments, {:.1f} s: {}", outcome_.passes, width,
                                              outcome_.states - before, elapsed(),
                                              !outcome_.completed ? fmt::format("closest {:.1f} units from the end point", outcome_.closestDistance)
                                              : improved_ ? fmt::format("completed in {} frames", bestFrames_)
                                                          : "nothing faster"));
            if (!ended) {
                outcome_.stopReason = "the budget ran out";
                break;
            }
            if (outcome_.completed && !improved_) {
                outcome_.stopReason = "a wider beam found nothing faster";
                break;
            }
            if (width >= options_.maxBeamWidth) {
                outcome_.stopReason = outcome_.completed ? "the widest beam is searched" : "every state died or stalled";
                break;
            }
            width = std::min(options_.maxBeamWidth, width * 2);
        }
        outcome_.seconds = elapsed();
        return outcome_;
    }

    /// The inputs from the root to the best completion, as (input, frames) runs.
    std::vector<std::pair<int, int>> bestInputs() const {
        std::vector<std::pair<int, int>> runs;
        for (int id = best_; id > 0; id = nodes_[static_cast<size_t>(id)].parent) {
            const Node& n = nodes_[static_cast<size_t>(id)];
            const int frames = static_cast<int>(n.frames - nodes_[static_cast<size_t>(n.parent)].frames);
            runs.emplace_back(n.input, frames);
        }
        std::reverse(runs.begin(), runs.end());
        return runs;
    }
    long long bestFrames() const { return bestFrames_; }

private:
    /// Keeps the keep best states, ending the others' processes. No more than
    /// a few states from one patch of the level go first: a beam of near twins
    /// flying the same doomed arc would die together, the slower ones behind
    /// them are the way on.
    void cut(std::vector<int>& states, size_t keep) {
        if (states.size() <= keep) return;
        std::stable_sort(states.begin(), states.end(), [&](int a, int b) {
            return nodes_[static_cast<size_t>(a)].distance < nodes_[static_cast<size_t>(b)].distance;
        });
        std::unordered_map<int64_t, int> perPatch;
        std::vector<int> kept, rest;
        for (int id : states) {
            const Node& n = nodes_[static_cast<size_t>(id)];
            const int64_t patch = quantise(n.place.x, PATCH_SIZE) * 1000003 + quantise(n.place.y, PATCH_SIZE);
            if (kept.size() < keep && ++perPatch[patch] <= STATES_PER_PATCH) kept.push_back(id);
            else rest.push_back(id);
        }
        for (int id : rest) {
            if (kept.size() < keep) kept.push_back(id);
            else kill(nodes_[static_cast<size_t>(id)].pid, SIGKILL);
        }
        states = std::move(kept);
    }

    bool readReport(Report& r) {
        size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&r);
        while (got < sizeof r) {
            pollfd p{reportFd_, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(ALIVE_CHECK_MS));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                reap();
                if (outOfTime()) return false;
                continue;
            }
            const ssize_t n = read(reportFd_, bytes + got, sizeof r - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    static void reap() {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }

    const ProgressField& field_;
    Options options_;
    int reportFd_;
    std::chrono::steady_clock::time_point started_;
    std::vector<Node> nodes_;
    Outcome outcome_;
    int best_ = -1;
    long long bestFrames_ = 0;
    bool improved_ = false;
};

void appendRun(ReplayFile& replay, int frames, float horizontal, bool jump) {
    if (frames <= 0) return;
    if (!replay.steps.empty() && replay.steps.back().horizontal == horizontal && replay.steps.back().jump == jump &&
        !replay.steps.back().restart) {
        replay.steps.back().frames += frames;
        return;
    }
    replay.steps.push_back({frames, horizontal, jump, false});
}

}  // namespace

Outcome solve(LevelRunner& runner, const ProgressField& field, const Options& options) {
    // Until the player wakes every input plays alike: idle through it once here.
    int wakeFrames = 0;
    while (wakeFrames < MAX_WAKE_FRAMES && !LevelRunner::finished() &&
           !(PlayerController::Instance && PlayerController::Instance->isActive)) {
        runner.step({});
        ++wakeFrames;
    }

    int fds[2];
    if (pipe(fds) != 0) {
        Outcome failed;
        failed.stopReason = "no pipe for the state processes";
        return failed;
    }
    // Orphaned states (their parent ended after forking them) come back to
    // this process, which reaps them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, expandSignal());
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &set, &previous);  // states inherit it and take the signal with sigtimedwait
    std::fflush(nullptr);
    const pid_t search = getpid();
    const pid_t root = fork();
    if (root == 0) {
        setpgid(0, 0);  // every state shares the root's group, ended at once below
        close(fds[0]);
        serveStates(runner, fds[1], search, options.segmentFrames);
    }
    Outcome outcome;
    if (root < 0) {
        outcome.stopReason = "the first state process could not be started";
    } else {
        setpgid(root, root);
        Search s(field, options, root, fds[0]);
        outcome = s.run();
        if (outcome.completed) {
            outcome.frames = 1 + wakeFrames + s.bestFrames();  // the load's frame, the wake, the search
            appendRun(outcome.replay, wakeFrames, 0.0f, false);
            for (const auto& [input, frames] : s.bestInputs()) {
                const Input& in = INPUTS[input];
                for (int f = 0; f < frames; ++f)
                    appendRun(outcome.replay, 1, in.horizontal, jumpOn(in, f, options.segmentFrames));
            }
        }
        kill(-root, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    close(fds[0]);
    close(fds[1]);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return outcome;
}

}  // namespace LevelSolver
