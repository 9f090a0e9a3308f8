// Fuzzes the project's physics settings: any text is refused or gives
// settings within their documented ranges.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/physics/PhysicsSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto s = PhysicsSettings::Parse(Fuzz::text(data, size), "physics.json");
    if (!s) return 0;
    // The range test is written as a negated "inside", so a NaN step, for which both comparisons
    // are false, is reported too; testing for "below or above" would let it pass.
    if (!(s->fixedTimestep >= PhysicsSettings::MIN_FIXED_TIMESTEP && s->fixedTimestep <= PhysicsSettings::MAX_FIXED_TIMESTEP))
        Fuzz::finding("accepted fixed step outside its range");
    if (!std::isfinite(s->gravity.x) || !std::isfinite(s->gravity.y)) Fuzz::finding("accepted gravity is not finite");
    // Walks the full square rather than one triangle, so each pair of different layers is compared
    // in both orders; the diagonal compares a cell with itself and cannot fail.
    for (int a = 0; a < PhysicsSettings::LAYER_COUNT; ++a)
        for (int b = 0; b < PhysicsSettings::LAYER_COUNT; ++b)
            if (s->collides(a, b) != s->collides(b, a)) Fuzz::finding("the collision matrix is not symmetric");
    return 0;
}
