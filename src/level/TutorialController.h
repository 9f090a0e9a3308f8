#pragma once
// The in-level tutorial: levels of the Move, Jump and WallJump kinds show a
// window with a demonstration as soon as the player becomes active, on the
// first two attempts of a fresh start, with the controls off while it is up.
// It can be closed once the demonstration has played through once (at once
// when this tutorial was seen before), by its button or back; a toggle hides
// it for the rest of the level.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AnimatedPanel;
class Button;
class GameObject;
class Text;
class Toggle;

class TutorialController : public Component {
public:
    enum class Type {
        None = 0,
        Move = 1,
        Jump = 2,
        LongJump = 3,
        JumpFall = 4,
        WallJump = 5,
        WallClimb = 6,
        WallStickNSlide = 7,
        RightNWrong = 8,
        SmallJump = 9,
    };
    /// Member names in value order, as level maps write them.
    static constexpr const char* TYPE_NAMES[] = {"None",     "Move",     "Jump",      "LongJump",        "JumpFall",
                                                 "WallJump", "WallClimb", "WallStickNSlide", "RightNWrong", "SmallJump"};
    /// "Move", "Jump", … as in the "thsb_" keys.
    static std::string TypeName(Type type);
    static constexpr const char* SHOWN_KEY_PREFIX = "thsb_";
    /// Real seconds after the window comes in before it can be closed even if
    /// its demonstration never reports that it played through.
    static constexpr float CLOSE_TIMEOUT = 6.0f;

    static inline TutorialController* Instance = nullptr;
    /// Do not show the tutorial again in this level.
    static inline bool HideTutorial = false;
    /// Off while a recorded replay drives the level (it was recorded without tutorials).
    static inline bool Enabled = true;
    /// The tutorial window is up (the controls stay off until it closes).
    static bool IsWindowOpen();

    // Settings (scene data).
    Ref<AnimatedPanel> tutorialWindow;
    Ref<Button> btnTutorialWindowClose;
    Ref<GameObject> tutorialWindowCloseButtonHolder;
    Ref<Text> txtTitle;
    Ref<Text> txtDirection;
    Ref<Toggle> tglDontShow;
    Ref<GameObject> moveHolder, jumpHolder, wallJumpHolder;
    /// What each demonstration asks the player to do.
    std::string moveDirection, jumpDirection, wallJumpDirection;

    Type type = Type::None;
    Ref<GameObject> currentHolder;
    Vector3 initialPlayerPos;

    /// Event fan-out receiver: the player became active or inactive.
    static void PlayerActiveStateChanged(bool val);
    /// Event fan-out receiver: a finger was lifted.
    static void OnFingerLifted();

    void showTutorial(bool force);
    void _showTutorialWindow();
    /// The demonstration has played once (or left its state).
    void animationEnded();
    void popCloseButtonHolder();
    /// The close button's press (also back, once the button is there).
    void close();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool open_ = false;
    float openFor_ = 0.0f;
};
