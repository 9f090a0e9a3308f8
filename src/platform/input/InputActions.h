#pragma once
// Named actions of player 0 ("Horizontal", "Vertical", "Jump", "Restart", "Back",
// "Options"), bound to keys, pad buttons, pad axes and injected values.
// Bindings come from a JSON file the player can edit (assets/input/bindings.json):
//
//   { "actions": {
//       "Horizontal": { "type": "axis",
//                       "keys": { "negative": ["LeftArrow", "A"], "positive": ["RightArrow", "D"] },
//                       "padAxes": ["LeftX"],
//                       "padButtons": { "negative": ["DpadLeft"], "positive": ["DpadRight"] } },
//       "Jump": { "type": "button", "keys": ["Space", "W", "UpArrow"], "padButtons": ["A"] } },
//     "deadZone": 0.2 }
//
// An axis reads the strongest of its sources: keys give −1/0/1 (both = 0), a pad axis
// gives its value with the dead zone removed, an injected value is used as is.
// A button is held when any source holds it; "went down" is a held state that was not
// held on the previous frame. Values update once per frame in the input step.
#include <string>
#include <vector>

class InputActions {
public:
    /// An action name looked up once: code that reads or injects an action every
    /// frame keeps one of these instead of passing the name (a map look-up by string).
    class Id {
    public:
        Id() = default;

    private:
        friend class InputActions;
        explicit Id(int index) : index_(index) {}
        int index_ = -1;
    };
    /// The id of an action name; the same name always gives the same id, whether it
    /// is bound or not (reading an unbound one warns once, as by name).
    static Id id(const std::string& action);

    /// −1 … 1, 0 for an unknown action (warning once) or a button action.
    static float getAxisRaw(const std::string& action);
    static bool getButton(const std::string& action);
    static bool getButtonDown(const std::string& action);
    static bool getButtonUp(const std::string& action);
    static float getAxisRaw(Id action);
    static bool getButton(Id action);
    static bool getButtonDown(Id action);
    static bool hasAction(const std::string& action);
    static std::vector<std::string> actionNames();

    /// Loads bindings from a file; on a missing or bad file logs an error naming it
    /// and keeps the built-in defaults (the same as the shipped file). Returns success.
    static bool loadBindings(const std::string& path);
    /// Bindings from JSON text; source names the text in messages.
    static bool loadBindingsFromString(const std::string& json, const std::string& source);
    /// The built-in defaults.
    static void useDefaultBindings();

    /// Injected input: replays, the headless driver and tests set action states that
    /// count as one more source, exactly like a pad would. They stay until changed.
    static void setInjectedAxis(const std::string& action, float value);
    static void setInjectedButton(const std::string& action, bool held);
    static void setInjectedAxis(Id action, float value);
    static void setInjectedButton(Id action, bool held);
    static void clearInjected();

    /// Recomputes every action from Input and the injected values (the input step calls it).
    static void update();
    /// Defaults, nothing injected, nothing held (tests).
    static void reset();
};
