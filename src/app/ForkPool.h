#pragma once
// Runs independent headless tasks on several cores. The game's state is
// process-wide (statics, the frame loop, the physics world), so tasks cannot
// share a process: each worker is a fork of the caller and plays its share of
// the tasks one after another, each from a fresh program as the task makes it.
// Results come back in task order, whatever order the workers finish in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ForkPool {

/// The cores this process may run on (its CPU affinity, so `taskset -c 0,1`
/// gives 2), at least 1.
int usableCores();

/// Runs task(i) for every i in [0, count) in up to jobs worker processes
/// (task i in worker i % jobs) and returns what each returned, in order. A
/// task whose worker died before reporting it (a crash) has no result.
/// With jobs <= 1, or a single task, the tasks run here, in order, unforked.
std::vector<std::optional<std::string>> run(int count, int jobs, const std::function<std::string(int)>& task);

}  // namespace ForkPool
