#pragma once
// The game's haptics: a few named feedback kinds, given only while the player
// has vibration on (VibrationEnabled and the "s_vibration" setting). In touch
// play every kind given is counted, and on the Android build (the phone and tv
// profiles) a death and reaching the end point drive the vibrator; the
// desktop build has none. With a gamepad its motors rumble instead: light for
// the star reveal, medium for the end point, strong for a death.
class HapticVibration {
public:
    /// Set from the vibration setting; the stored setting is read on every trigger too.
    static inline bool VibrationEnabled = true;
    /// A haptics value testers set from the developer console; nothing on the phone reads it.
    static inline int SelectionValue = 0;

    /// Jumps, landings, sparks, reaching top speed: nothing buzzes or rumbles (too frequent).
    static void TriggerSelection();
    /// The level-completed window's star reveal.
    static void TriggerLightImpact();
    /// The player's death.
    static void TriggerHeavyImpact();
    /// Reaching the end point.
    static void TriggerSuccess();

    /// Feedbacks given in touch play since the last reset, by kind.
    static inline int SelectionCount = 0;
    static inline int LightImpactCount = 0;
    static inline int HeavyImpactCount = 0;
    static inline int SuccessCount = 0;
    static void ResetCounts() { SelectionCount = LightImpactCount = HeavyImpactCount = SuccessCount = 0; }
};
