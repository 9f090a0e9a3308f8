#pragma once
// Switches its object on and off for ever with fixed on and off times,
// optionally showing an indicator for the last indicatorDuration seconds of
// every off time: steady, then three blinks in its last half second.
//
// Cycle with onDuration 2, offDuration 3, indicatorDuration 1 from level time
// 0: off at 0, indicator at 2, blinking from 2.5, on at 3 (indicator hidden),
// off at 5, indicator at 7, on at 8.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

struct ClassSchema;
struct LevelObject;
struct SettingSchema;

class OnOffObject : public Component {
public:
    /// The blink: a value runs 0 → 6 over the last 0.5 s; the indicator shows
    /// while its whole part is even (three short gaps, shown at the end).
    static constexpr float BLINK_TIME = 0.5f;
    static constexpr float BLINK_STEPS = 6.0f;
    /// Shortest on or off time (s): one frame; shorter would switch within a frame for ever.
    static constexpr float MIN_DURATION = 1.0f / 60.0f;

    bool startAsOff = false;
    float initialDelay = 0.0f;  ///< level time of the first switch (s)
    float onDuration = 1.0f;    ///< s
    float offDuration = 1.0f;   ///< s
    Ref<GameObject> indicator;
    float indicatorDuration = 2.0f;  ///< s before it comes on; less than offDuration

    /// False (and an error logged naming the object) for settings that cannot cycle.
    bool settingsValid() const;
    void awake() override;
    void updateOnOff();
    void turnOnIndicator();
    void turnOffIndicator();

    static ClassSchema levelClass();
    /// The on/off settings of a map object (shared with the laser's class).
    static void addSettings(std::vector<SettingSchema>& out);
    static void configure(OnOffObject& c, const LevelObject& o);

private:
    Tween indicatorTween;
};
