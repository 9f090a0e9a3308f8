/*
 * Picks a camera's orthographic size once at start, so that the reference view is shown at a
 * whole-number zoom. start checks the settings first, because orthographicSizeFor divides by them;
 * on a missing camera or a bad value it logs an error and leaves the size alone.
 */
#include "camera/PerfectPixel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

// With the defaults, r is 1080 / 100 / 2 = 5.4. A 2160 pixel screen gives h = 10.8 and z = 2, so
// the size is 5.4; 1440 pixels give h = 7.2, z = 1 and a size of 7.2.
float PerfectPixel::orthographicSizeFor(int screenHeightPixels) const {
    const float r = static_cast<float>(referenceOrthographicSize) / referencePixelsPerUnit * 0.5f;
    float p = referencePixelsPerUnit;
    for (const PerfectOverride& o : overrides) {
        // Needs an exact height match, and the first match wins. It changes p but not r.
        if (o.referenceOrthographicSize == screenHeightPixels) {
            p = o.referencePixelsPerUnit;
            break;
        }
    }
    const float h = static_cast<float>(screenHeightPixels) / p * 0.5f;
    // nearbyint rounds an exact half to the even integer (default rounding mode).
    const float z = std::max(1.0f, std::nearbyint(h / r));
    return h / z;
}

void PerfectPixel::start() {
    Camera* cam = getComponent<Camera>();
    if (!cam) {
        Log::errorf("PerfectPixel on '{}' needs a camera on the same object", gameObject().name());
        return;
    }
    const bool badOverride = std::any_of(overrides.begin(), overrides.end(),
                                         [](const PerfectOverride& o) { return o.referencePixelsPerUnit <= 0.0f; });
    if (referencePixelsPerUnit <= 0.0f || referenceOrthographicSize <= 0 || badOverride) {
        Log::errorf("PerfectPixel on '{}': reference size and pixels per unit must be positive", gameObject().name());
        return;
    }
    lastSize = Screen::height();
    cam->setOrthographicSize(orthographicSizeFor(lastSize));
}
