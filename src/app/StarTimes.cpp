#include "app/StarTimes.h"

#include <cmath>

namespace StarTimes {
namespace {
/// Room over the fastest known line for the third star: 10 %.
constexpr double THIRD_STAR_FACTOR = 1.1;
/// The third star is shown to the tenth of a second (s).
constexpr double THIRD_STAR_STEP = 0.1;
/// The second star: half as slow again as the third.
constexpr double SECOND_STAR_FACTOR = 1.5;
/// The second star is a round half second (s).
constexpr double SECOND_STAR_STEP = 0.5;
/// Float times (9.833 s is 9.8330002) must not round up a whole step: 1 ms.
constexpr double ROUNDING_SLACK = 1e-3;

double roundUp(double seconds, double step) { return std::ceil(seconds / step - ROUNDING_SLACK) * step; }
}  // namespace

Times FromReference(float referenceSeconds) {
    const double third = roundUp(referenceSeconds * THIRD_STAR_FACTOR, THIRD_STAR_STEP);
    const double second = roundUp(third * SECOND_STAR_FACTOR, SECOND_STAR_STEP);
    return {static_cast<float>(third), static_cast<float>(second)};
}

bool Follow(const Times& authored, const Times& rule) {
    return std::fabs(authored.third - rule.third) < THIRD_STAR_STEP / 2 &&
           std::fabs(authored.second - rule.second) < SECOND_STAR_STEP / 2;
}

}  // namespace StarTimes
