#pragma once
// The game's haptics: a few named feedback kinds, given only while the player
// has vibration on (the "s_vibration" setting). In touch play the phone's
// vibrator buzzes (the death: one 20 ms buzz; the end point: 30, 70 and 50 ms
// with pauses between); with a gamepad its motors rumble (light for the star
// reveal, medium for the end point, strong for a death).
class HapticVibration {
public:
    /// Set from the vibration setting; the stored setting is read on every trigger too.
    static inline bool VibrationEnabled = true;

    /// Jumps, landings, sparks, reaching top speed: nothing on the phone or the pad (too frequent).
    static void TriggerSelection();
    /// The level-completed window's star reveal.
    static void TriggerLightImpact();
    /// The player's death.
    static void TriggerHeavyImpact();
    /// Reaching the end point.
    static void TriggerSuccess();

    /// Feedbacks given since the last reset, by kind.
    static inline int SelectionCount = 0;
    static inline int LightImpactCount = 0;
    static inline int HeavyImpactCount = 0;
    static inline int SuccessCount = 0;
    static void ResetCounts() { SelectionCount = LightImpactCount = HeavyImpactCount = SuccessCount = 0; }
};
