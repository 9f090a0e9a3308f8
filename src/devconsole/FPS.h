#pragma once
// The frame-rate display a scene may carry: every updateInterval seconds of
// real time it shows the mean of the frame rates measured since ("FPS:
// 59.94", two decimals, white). It stays hidden unless the console's ShowFPS
// was typed. Rates come from the unscaled frame delta, so a paused or
// slowed-down game still reads its real rate; a frame with no real time
// passed is skipped.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/widgets/Text.h"

class FPS : public Component {
public:
    static constexpr const char* FPS_VISIBLE = "fps_visible";

    /// Seconds of real time between two readings.
    float updateInterval = 0.5f;
    Ref<GameObject> fpsHolder;
    Ref<Text> fpsLabel;

    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;

    static inline Ref<FPS> Instance;
    static inline bool IsFPSCountEnabled = true;
    /// The last measured rate (frames per second).
    static inline float VAL = 0.0f;

    void start() override;
    void update() override;
    void onDestroy() override;

    static void ShowFPS();
    static void HideFPS();
    static void TurnOnFPS();
    static void TurnOffFPSCalculation();
};
