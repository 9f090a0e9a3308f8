#pragma once
// The developer console's window: the output (the help line, or the
// admission prompt on a computer not yet admitted, then the replies), a
// command line typed through the platform's text input, an Enter and a
// Close button, and the frame-rate display, on a canvas that lives for the
// whole run.
//
// It opens with the console key (`), eleven taps within the top-left corner
// (a mouse's clicks count; each less than 2 s after the one before) or eleven
// presses of a pad's Back (Select) button, never while a level is being
// played (the level's own pause first), and only on a
// computer where it can be used: admitted ("console_enabled" is 1) or given
// an admission secret (`pellimore console set-admission`). In a level the
// level is paused first (its pause window opens), so nothing moves while a
// tester types. Esc or B, or Close, closes it; Return or Enter runs the line.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AnimatedPanel;
class Button;
class FPS;
class Selectable;
class GameObject;
class Text;

class ConsolePanel : public Component {
public:
    /// Over the level's windows and the achievements (600), under the dialogs (1000).
    static constexpr int SORTING_ORDER = 900;
    /// Corner taps or pad Back presses that open it: more than ten, as on the main menu's hidden button.
    static constexpr int GESTURE_TAPS = 11;
    /// Real seconds a tap may follow the one before and still count.
    static constexpr float GESTURE_GAP = 2.0f;
    /// Side of the corner square the taps must land in, as a fraction of the screen height.
    static constexpr float GESTURE_CORNER = 0.15f;
    /// Longest command line, bytes: the longest command with its argument fits many times.
    static constexpr std::size_t MAX_COMMAND_BYTES = 120;
    /// Replies kept under the help line; older ones scroll away.
    static constexpr std::size_t OUTPUT_REPLIES = 8;
    /// Frames after the in-animation before the command line is focused again.
    static constexpr int FOCUS_FRAMES = 4;
    /// Shown after a wrong admission secret.
    static constexpr const char* NOT_ADMITTED = "That is not the admission secret.";

    static inline Ref<ConsolePanel> Instance;

    Ref<AnimatedPanel> uiElment;
    Ref<Button> btnClose, btnEnter;
    /// The command line: a focusable field showing the typed text.
    Ref<Button> txtInputCommand;
    Ref<Text> txtConsole, txtCommand;
    Ref<FPS> fps;
    /// The dim over the screen behind the console.
    Ref<GameObject> dim;

    /// Builds the console and the frame-rate display on their own canvas (kept across scenes).
    static ConsolePanel* Build();
    /// Whether this computer may open the console: admitted, or an admission secret is set.
    static bool MayOpen();

    void show();
    void hide();
    bool isOpen() const { return open_; }
    /// Runs the typed line (Enter): a command, or an admission attempt.
    void enter();
    /// Adds typed text (control characters dropped) and takes backspaces off the end.
    void type(const std::string& utf8, int backspaces);
    const std::string& command() const { return command_; }
    /// Every reply shown under the first line, oldest first.
    const std::vector<std::string>& replies() const { return replies_; }

    void update() override;
    void onDestroy() override;

private:
    void redraw();
    /// The key or the corner taps asked for the console this frame.
    bool openRequested();

    /// The level's pause window is coming in; the console follows once it is there.
    bool pendingOpen_ = false;
    /// Focused before the console opened; focused again when it closes.
    Ref<Selectable> opener_;
    std::string command_;
    std::string firstLine_;
    std::vector<std::string> replies_;
    bool open_ = false;
    int sceneLoadedListener_ = -1;
    int taps_ = 0;
    float lastTapAt_ = 0.0f;
};
