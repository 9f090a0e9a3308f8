#pragma once
// The key remapping window, opened from the settings: one row per action
// (left, right, jump, restart, pause, back) showing its first key. Pressing a
// row waits for the next key; that key becomes the action's first key, the
// bindings are written to bindings.json in the data directory (the same
// format as assets/input/bindings.json, other keys and the pad's buttons kept)
// and take effect at once. Esc while waiting leaves the key as it was.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "ui/MenuWindow.h"

class Button;
class GameObject;

class ControlsWindow : public MenuWindow {
public:
    static inline ControlsWindow* Instance = nullptr;

    /// One remappable key: an action, and for an axis its side ("negative"/"positive", "" for a button).
    struct Row {
        const char* term;
        const char* action;
        const char* side;
    };
    static const std::vector<Row>& Rows();

    /// bindingsJson with the first key of the row's action (or side) replaced by keyName;
    /// nullopt (why in error) when the text is not bindings or the action is missing.
    static std::optional<std::string> Rebind(const std::string& bindingsJson, const Row& row, const std::string& keyName,
                                             std::string& error);
    /// The first key of the row's action in bindingsJson ("" when none).
    static std::string FirstKey(const std::string& bindingsJson, const Row& row);
    /// The bindings in use: the data directory's copy, else the shipped file.
    static std::string BindingsPath();
    /// Where a remapping is written: <data directory>/bindings.json.
    static std::string PlayerBindingsPath();

    std::vector<Ref<Button>> buttons;  ///< in Rows() order
    Ref<Button> btnClose;

    static ControlsWindow* Build(GameObject* canvas);
    void updateInfo() override;
    void update() override;
    void onDestroy() override;
    /// The row waiting for a key (-1: none).
    int waitingRow() const { return waiting_; }
    /// Starts waiting for the key of a row.
    void listen(int row);

protected:
    Selectable* focusTarget() override;
    void back() override;

private:
    void assign(int row, const std::string& keyName);
    int waiting_ = -1;
    long long listenFrame_ = -1;
};
