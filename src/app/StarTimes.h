#pragma once
// The star times a level's reference run sets (assets/levels/README.md):
// the third star a little slower than the fastest known run, the second star
// a clean run at an easier pace.

namespace StarTimes {

struct Times {
    float third = 0.0f;   ///< seconds
    float second = 0.0f;  ///< seconds
};

/// From the reference replay's time in seconds: third = 1.1 × it rounded up
/// to 0.1 s, second = 1.5 × the third rounded up to 0.5 s.
Times FromReference(float referenceSeconds);

/// Whether a map's authored times are the rule's (to the step each is rounded to).
bool Follow(const Times& authored, const Times& rule);

}  // namespace StarTimes
