/*
 * Lets the player pick a new first key for each action and stores the result as a JSON bindings
 * file. A click on a row calls listen, update then waits for the next key press, and assign reads
 * the bindings in use, changes them with Rebind, writes the player's copy and loads it. The index
 * into Rows() ties everything together: it selects the button, the waiting row and the JSON entry.
 * updateInfo reads the file again, so the labels show what is stored.
 */
#include "ui/ControlsWindow.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"

namespace {
constexpr Vector2 PANEL_SIZE{620.0f, 600.0f};
// The rows start at -190 and step by 66, so the six of them sit at -190, -124, -58, 8, 74 and 140,
// and Close follows at 206. Another entry in Rows() moves Close down by 66 and may need a taller
// panel.
constexpr Vector2 ROW{460.0f, 56.0f};
constexpr float ROW_STEP = 66.0f;
constexpr float FIRST_ROW_Y = -190.0f;
/// The bindings file is small; anything larger is not one (bytes).
constexpr std::uintmax_t MAX_BINDINGS = 1u << 20;

// Finds the key list of a row: actions.<action>.keys is itself the array when side is empty,
// otherwise an object with one array per side. Null means that any level is missing or has the
// wrong type. Each contains test comes before the [] on purpose, because [] on a mutable json
// object would insert the missing entry. The pointer leads into j and is valid only while j lives.
nlohmann::json* keysOf(nlohmann::json& j, const ControlsWindow::Row& row) {
    if (!j.is_object() || !j.contains("actions") || !j["actions"].is_object()) return nullptr;
    nlohmann::json& actions = j["actions"];
    if (!actions.contains(row.action) || !actions[row.action].is_object()) return nullptr;
    nlohmann::json& a = actions[row.action];
    if (!a.contains("keys")) return nullptr;
    nlohmann::json& keys = a["keys"];
    if (*row.side == '\0') return keys.is_array() ? &keys : nullptr;
    if (!keys.is_object() || !keys.contains(row.side) || !keys[row.side].is_array()) return nullptr;
    return &keys[row.side];
}

// Gives an empty string when nothing can be read. Empty text does not parse as JSON, so Rebind
// then reports an error and FirstKey returns "".
std::string readText(const std::string& path) {
    try {
        if (auto bytes = AtomicFile::Read(path, MAX_BINDINGS)) return std::string(bytes->begin(), bytes->end());
    } catch (const std::exception& e) {
        Log::warningf("Controls: cannot read {}: {}", path, e.what());
    }
    return "";
}
}  // namespace

const std::vector<ControlsWindow::Row>& ControlsWindow::Rows() {
    // Left and Right are the two sides of one action; the others have an empty side. The term
    // serves as both the button's object name and the text to translate.
    static const std::vector<Row> rows = {{"Left", "Horizontal", "negative"}, {"Right", "Horizontal", "positive"},
                                          {"Jump", "Jump", ""},               {"Restart", "Restart", ""},
                                          {"Pause", "Options", ""},           {"Back", "Back", ""}};
    return rows;
}

std::optional<std::string> ControlsWindow::Rebind(const std::string& bindingsJson, const Row& row,
                                                  const std::string& keyName, std::string& error) {
    if (keyCodeFromName(keyName) == KeyCode::None) {
        error = "\"" + keyName + "\" is not a key name";
        return std::nullopt;
    }
    // With false as the third argument, bad JSON gives a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(bindingsJson, nullptr, false);
    if (j.is_discarded()) {
        error = "the bindings are not JSON";
        return std::nullopt;
    }
    nlohmann::json* keys = keysOf(j, row);
    if (!keys) {
        error = std::string("the bindings have no keys for ") + row.action + (*row.side ? std::string(" ") + row.side : "");
        return std::nullopt;
    }
    // The key moves: it leaves the other position it had in this action, then leads this one.
    for (auto it = keys->begin(); it != keys->end();)
        it = (it->is_string() && *it == keyName) ? keys->erase(it) : it + 1;
    // The list can be empty here, either from the start or because it held only this key.
    // Otherwise the first entry gives way: choosing "Q" for ["A", "B"] gives ["Q", "B"].
    if (keys->empty()) keys->push_back(keyName);
    else (*keys)[0] = keyName;
    // The whole document is written out again, so entries of other actions are carried over.
    return j.dump(2) + "\n";
}

std::string ControlsWindow::FirstKey(const std::string& bindingsJson, const Row& row) {
    nlohmann::json j = nlohmann::json::parse(bindingsJson, nullptr, false);
    nlohmann::json* keys = j.is_discarded() ? nullptr : keysOf(j, row);
    // A missing row, an empty list or a first entry that is not a string all give "", so the label
    // shows no key.
    return keys && !keys->empty() && (*keys)[0].is_string() ? (*keys)[0].get<std::string>() : "";
}

std::string ControlsWindow::PlayerBindingsPath() { return DataDirectory::Get() + "/bindings.json"; }

std::string ControlsWindow::BindingsPath() {
    std::error_code ec;
    const std::string mine = PlayerBindingsPath();
    // The error_code overload does not throw; if the player's file cannot be examined, the shipped
    // one is used.
    return std::filesystem::is_regular_file(mine, ec) ? mine : Assets::path("input/bindings.json");
}

ControlsWindow* ControlsWindow::Build(GameObject* canvas) {
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Controls", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    auto* w = p->addComponent<ControlsWindow>();
    Instance = w;
    UiKit::makeLabel(p, "Title", {0, -PANEL_SIZE.y * 0.5f + 40.0f}, {500, 56}, 40);
    Ref<ControlsWindow> ref(w);
    std::vector<Button*> column;
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        Button* b = UiKit::makeButton(p, Rows()[i].term, "", {0, FIRST_ROW_Y + ROW_STEP * static_cast<float>(i)}, ROW);
        const int row = static_cast<int>(i);
        b->onClick.addListener([ref, row] {
            if (ref) ref->listen(row);
        });
        // Pushed in Rows() order, which listen, update and updateInfo rely on when they use one
        // index for both lists.
        w->buttons.emplace_back(b);
        column.push_back(b);
    }
    w->btnClose = UiKit::makeButton(p, "Close", "", {0, FIRST_ROW_Y + ROW_STEP * static_cast<float>(Rows().size())}, ROW);
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide(false);
    });
    column.push_back(w->btnClose.get());
    UiKit::chain(column, false);
    // The buttons were made with empty labels; this fills them in for the first time.
    w->updateInfo();
    w->bindPanel(panel);
    return w;
}

void ControlsWindow::onDestroy() {
    // A later Build may already have registered another window, which must stay registered.
    if (Instance == this) Instance = nullptr;
}

Selectable* ControlsWindow::focusTarget() { return buttons.empty() ? btnClose.get() : buttons.front().get(); }

void ControlsWindow::back() {
    if (waiting_ >= 0) return;  // Esc answers the wait (update), not the window
    hide(false);
}

void ControlsWindow::listen(int row) {
    // A row outside the table is ignored, since the index is later used on Rows() unchecked.
    // Calling this during a wait moves the wait to the new row.
    if (row < 0 || row >= static_cast<int>(Rows().size())) return;
    waiting_ = row;
    listenFrame_ = Time::frameCount();  // the press that chose the row is not the new key
    updateInfo();
}

void ControlsWindow::update() {
    if (waiting_ < 0 || Time::frameCount() == listenFrame_) return;
    // Goes through the key codes in order, so if two keys go down in the same frame the one with
    // the lower code is taken.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (!Input::GetKeyDown(key)) continue;
        const int row = waiting_;
        // Cleared before updateInfo, which would otherwise still show "Press a key" on this row.
        waiting_ = -1;
        if (key != KeyCode::Escape) assign(row, keyCodeName(key));
        updateInfo();
        // Returns the focus to the row that was being changed, whether a key was assigned or Esc
        // ended the wait.
        if (row < static_cast<int>(buttons.size())) WindowHelper::SetFocusOnButton(buttons[static_cast<std::size_t>(row)].get(), 1);
        return;
    }
}

void ControlsWindow::assign(int row, const std::string& keyName) {
    // The source may be the shipped file, but the target is always the player's copy. The first
    // remapping therefore creates that copy, and later ones build on it.
    const std::string from = BindingsPath();
    std::string error;
    const auto text = Rebind(readText(from), Rows()[static_cast<std::size_t>(row)], keyName, error);
    if (!text) {
        Log::warningf("Controls: cannot remap from {}: {}", from, error);
        return;
    }
    const std::string to = PlayerBindingsPath();
    try {
        // Does nothing when the directory exists; it may not before the first write.
        std::filesystem::create_directories(DataDirectory::Get());
        AtomicFile::Write(to, std::vector<std::uint8_t>(text->begin(), text->end()));
    } catch (const std::exception& e) {
        Log::warningf("Controls: cannot write {}: {}", to, e.what());
        return;
    }
    // Loaded only after the write succeeded. On any earlier failure the method returns, and the
    // bindings in use stay as they were.
    if (!InputActions::loadBindings(to)) Log::warningf("Controls: {} was written but does not load", to);
}

void ControlsWindow::updateInfo() {
    const std::string bindings = readText(BindingsPath());
    for (std::size_t i = 0; i < buttons.size() && i < Rows().size(); ++i) {
        // While no row waits, waiting_ is -1 and matches no index, so every row shows its key, for
        // example "Left: A".
        const std::string key = static_cast<int>(i) == waiting_ ? UiTerms::text("Press a key") : FirstKey(bindings, Rows()[i]);
        if (Text* t = UiKit::buttonLabel(buttons[i].get())) t->text = UiTerms::text(Rows()[i].term) + ": " + key;
    }
    if (Text* t = UiKit::buttonLabel(btnClose.get())) t->text = UiTerms::text("Close");
    // No reference to the title is kept, so it is looked up by the object name given in Build.
    if (Transform* title = transform().find("Title"))
        if (Text* t = title->gameObject().getComponent<Text>()) t->text = UiTerms::text("Controls");
}
