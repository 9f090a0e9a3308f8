#pragma once
// Internal invariants: a condition the code itself guarantees (never one about
// outside input, which is refused at the boundary with a message). A broken
// one stops Debug and sanitizer builds at once, where tests and fuzzing see
// it; release builds log it once per place and the caller takes its safe way
// out:
//   if (!PELLIMORE_INVARIANT(it != list.end(), "a child is in its parent's list")) return;
#include "platform/core/Log.h"

#if !defined(NDEBUG) || defined(PELLIMORE_SANITIZE_BUILD)
#define PELLIMORE_INVARIANTS_STOP 1
#else
#define PELLIMORE_INVARIANTS_STOP 0
#endif

namespace Invariant {
/// Logs (and in Debug and sanitizer builds aborts); returns false.
bool broken(const char* what, const char* file, int line);
}  // namespace Invariant

/// True when cond holds; else reports it (see above) and is false.
#define PELLIMORE_INVARIANT(cond, what) (static_cast<bool>(cond) || Invariant::broken(what, __FILE__, __LINE__))
