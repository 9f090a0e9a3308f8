/*
 * Maps named actions such as Jump to keys, pad buttons and pad axes, and works out once per frame
 * the value, held, down and up of each. Bindings come from JSON text, with a built-in set as the
 * fallback; update checks them against Input, merges in injected values and stores the results the
 * getters return. The data lives in one Actions object behind acts(). Both the Id entries and the
 * action states cache pointers into its maps, and a shared generation counter tells them when to
 * look again, so code that clears those maps or adds entries must raise it.
 */
#include "InputActions.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Input.h"
#include "TextInput.h"
#include "platform/core/FileRead.h"
#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

namespace {
// isAxis decides which lists count: an axis uses the negative and positive lists and padAxes, a
// button uses keys and padButtons. The parser fills only the matching ones.
struct Binding {
    bool isAxis = false;
    std::vector<KeyCode> keys, negativeKeys, positiveKeys;
    std::vector<PadButton> padButtons, negativePadButtons, positivePadButtons;
    std::vector<PadAxis> padAxes;
};

// Kept from one update to the next, because down and up come from comparing the new held with the
// old one.
struct ActionState {
    float value = 0.0f;
    bool held = false;
    bool down = false;
    bool up = false;
    // This action's injected values as last looked up (null: none), good while
    // `injectedAt` is the current `Actions::generation`.
    const float* injectedAxis = nullptr;
    const bool* injectedButton = nullptr;
    unsigned injectedAt = 0;
};

/// What an InputActions::Id stands for, and its look-ups as of `resolvedAt`.
struct IdEntry {
    std::string name;
    unsigned resolvedAt = 0;
    // Null for an unbound name, and also for a bound one until update has made its state.
    const ActionState* state = nullptr;
    // Tells an unknown name from one that merely has no state yet, so the setters warn only of the
    // former.
    bool bound = false;
    float* injectedAxis = nullptr;
    bool* injectedButton = nullptr;
};

struct Actions {
    std::map<std::string, Binding> bindings;
    // Filled only by update and cleared with every change of bindings, so it holds bound names
    // only; the size comparison in update depends on that.
    std::map<std::string, ActionState> states;
    std::map<std::string, float> injectedAxis;
    std::map<std::string, bool> injectedButton;
    float deadZone = 0.1f;
    // Shared by reading and injecting, so a misspelt name logs one line and not one per frame.
    std::set<std::string> warned;
    // Ids: names in the order first asked for. `generation` counts every change
    // that may move or remove what a cached look-up points at (a map entry made
    // or cleared, the bindings replaced, the warnings forgotten); it starts at 1
    // so a fresh cache (0) is stale.
    std::vector<IdEntry> ids;
    // Name to index in ids. Entries are not removed, so an Id stays good through reloads and
    // reset.
    std::map<std::string, int> idOf;
    unsigned generation = 1;
};

// Declared ahead because acts() parses the built-in text.
bool parseBindings(const std::string& text, const std::string& source, std::map<std::string, struct Binding>& out,
                   float& deadZone);

// Same as assets/input/bindings.json, so a missing file still gives a playable game.
const char* const DEFAULT_BINDINGS = R"({
  "deadZone": 0.1,
  "actions": {
    "Horizontal": { "type": "axis",
      "keys": { "negative": ["LeftArrow", "A"], "positive": ["RightArrow", "D"] },
      "padAxes": ["LeftX"],
      "padButtons": { "negative": ["DpadLeft"], "positive": ["DpadRight"] } },
    "Vertical": { "type": "axis",
      "keys": { "negative": ["DownArrow", "S"], "positive": ["UpArrow", "W"] },
      "padAxes": ["LeftY"],
      "padButtons": { "negative": ["DpadDown"], "positive": ["DpadUp"] } },
    "Jump": { "type": "button", "keys": ["Space", "W", "UpArrow"], "padButtons": ["A"] },
    "Restart": { "type": "button", "keys": ["R"], "padButtons": ["Y"] },
    "Back": { "type": "button", "keys": ["Escape"], "padButtons": ["B"] },
    "Options": { "type": "button", "keys": ["Escape", "P"], "padButtons": ["Start"] }
  }
})";

/// Starts with the built-in bindings, so actions read before any file is loaded are known.
Actions& acts() {
    // Parsing writes to the references it is given and must not call acts(): entering a function
    // static's initialisation again from within itself is undefined behaviour.
    static Actions a = [] {
        Actions fresh;
        parseBindings(DEFAULT_BINDINGS, "built-in bindings", fresh.bindings, fresh.deadZone);
        return fresh;
    }();
    return a;
}


// True only the first time a name is passed. The call itself records the name, so callers first
// check that it really is unknown.
bool warnOnce(const std::string& action) {
    return acts().warned.insert(action).second;
}

/// Reads a list of names into codes; an unknown name is reported and fails the file.
template <class Code>
bool readNames(const nlohmann::json& j, Code (*parse)(const std::string&), Code invalid, std::vector<Code>& out,
               const std::string& where, const std::string& source) {
    // Null means the list was left out, which binds nothing and is no mistake.
    if (j.is_null()) return true;
    if (!j.is_array()) {
        Log::errorf("{}: {} must be a list of names", source, where);
        return false;
    }
    for (const auto& item : j) {
        if (!item.is_string()) {
            Log::errorf("{}: {} must hold names", source, where);
            return false;
        }
        const Code c = parse(item.get<std::string>());
        // invalid is the code that stands for an unknown name: None for keys, Count for pad
        // buttons and axes.
        if (c == invalid) {
            Log::errorf("{}: unknown name \"{}\" in {}", source, item.get<std::string>(), where);
            return false;
        }
        out.push_back(c);
    }
    return true;
}

bool parseBindingsUnchecked(const std::string& text, const std::string& source, std::map<std::string, Binding>& out,
                            float& deadZone);

/// A value of the wrong JSON type anywhere (a number where a name belongs) is
/// a bad file like any other, never an abort.
bool parseBindings(const std::string& text, const std::string& source, std::map<std::string, Binding>& out,
                   float& deadZone) {
    // Catches what json's get and value throw for mismatches the inner function does not test for
    // itself.
    try {
        return parseBindingsUnchecked(text, source, out, deadZone);
    } catch (const nlohmann::json::exception& e) {
        Log::errorf("{}: a value has the wrong type ({})", source, e.what());
        return false;
    }
}

// Fills out one action at a time and stops at the first mistake, so out and deadZone can be partly
// written when it returns false. loadBindingsFromString hands it locals, which keeps a bad file
// away from the live bindings.
bool parseBindingsUnchecked(const std::string& text, const std::string& source, std::map<std::string, Binding>& out,
                            float& deadZone) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::errorf("{}: not valid JSON ({})", source, e.what());
        return false;
    }
    // contains comes before the subscript, because operator[] on a non-const json object would
    // insert a missing key.
    if (!root.is_object() || !root.contains("actions") || !root["actions"].is_object()) {
        Log::errorf("{}: expected an object with \"actions\"", source);
        return false;
    }
    deadZone = 0.1f;
    if (root.contains("deadZone")) {
        // is_number comes first because get<float> throws on a string. A dead zone of 1 would let
        // nothing but full deflection through, so the range stops below it.
        if (!root["deadZone"].is_number() || root["deadZone"].get<float>() < 0.0f || root["deadZone"].get<float>() >= 1.0f) {
            Log::errorf("{}: \"deadZone\" must be a number from 0 to below 1", source);
            return false;
        }
        deadZone = root["deadZone"].get<float>();
    }
    for (const auto& [name, a] : root["actions"].items()) {
        const std::string where = "action \"" + name + "\"";
        if (!a.is_object()) {
            Log::errorf("{}: {} must be an object", source, where);
            return false;
        }
        Binding b;
        // value() below throws when a type is present but not a string; testing here gives a
        // message that names the action.
        if (a.contains("type") && !a["type"].is_string()) {
            Log::errorf("{}: {} has type {}; it must be \"axis\" or \"button\"", source, where, a["type"].dump());
            return false;
        }
        // An action without a type is a button.
        const std::string type = a.value("type", "button");
        if (type != "axis" && type != "button") {
            Log::errorf("{}: {} has unknown type \"{}\" (axis or button)", source, where, type);
            return false;
        }
        b.isAxis = type == "axis";
        const nlohmann::json keys = a.value("keys", nlohmann::json());
        const nlohmann::json buttons = a.value("padButtons", nlohmann::json());
        bool ok = true;
        if (b.isAxis) {
            // Picks one side's list and gives null when the object or the side is missing, which
            // readNames takes as empty. An axis may therefore bind only its positive side.
            auto half = [&](const nlohmann::json& j, const char* side) {
                return j.is_object() ? j.value(side, nlohmann::json()) : nlohmann::json();
            };
            if ((!keys.is_null() && !keys.is_object()) || (!buttons.is_null() && !buttons.is_object())) {
                Log::errorf("{}: {} is an axis: \"keys\" and \"padButtons\" need \"negative\" and \"positive\" lists",
                            source, where);
                return false;
            }
            // The chain stops at the first bad list, so one mistake logs one error.
            ok = readNames(half(keys, "negative"), keyCodeFromName, KeyCode::None, b.negativeKeys, where, source) &&
                 readNames(half(keys, "positive"), keyCodeFromName, KeyCode::None, b.positiveKeys, where, source) &&
                 readNames(half(buttons, "negative"), padButtonFromName, PadButton::Count, b.negativePadButtons, where, source) &&
                 readNames(half(buttons, "positive"), padButtonFromName, PadButton::Count, b.positivePadButtons, where, source) &&
                 readNames(a.value("padAxes", nlohmann::json()), padAxisFromName, PadAxis::Count, b.padAxes, where, source);
        } else {
            ok = readNames(keys, keyCodeFromName, KeyCode::None, b.keys, where, source) &&
                 readNames(buttons, padButtonFromName, PadButton::Count, b.padButtons, where, source);
        }
        if (!ok) return false;
        out[name] = std::move(b);
    }
    return true;
}

/// Held, unless a text field has the keyboard and the key types into it.
bool keyHeld(KeyCode k) { return Input::GetKey(k) && !(TextInput::active() && TextInput::typesCharacter(k)); }

// Opposite keys cancel: with A and D both held the result is 1 - 1 = 0, and a stick or an injected
// value can then decide the axis. Several keys on one side count once.
float keyAxis(const std::vector<KeyCode>& neg, const std::vector<KeyCode>& pos) {
    bool n = false, p = false;
    for (KeyCode k : neg) n = n || keyHeld(k);
    for (KeyCode k : pos) p = p || keyHeld(k);
    return (p ? 1.0f : 0.0f) - (n ? 1.0f : 0.0f);
}

// Works like keyAxis, except that an active text field does not hold back pad buttons.
float padButtonAxis(const std::vector<PadButton>& neg, const std::vector<PadButton>& pos) {
    bool n = false, p = false;
    for (PadButton b : neg) n = n || Input::GetPadButton(b);
    for (PadButton b : pos) p = p || Input::GetPadButton(b);
    return (p ? 1.0f : 0.0f) - (n ? 1.0f : 0.0f);
}

/// The source with the largest magnitude wins.
void strongest(float& best, float v) {
    // A tie keeps the earlier value, so the order of the calls in update matters: a key at 1
    // stands against a stick at -1.
    if (std::fabs(v) > std::fabs(best)) best = v;
}

// Null has two causes: an unbound name, which is warned of once, and a bound name whose state
// update has not made yet, which is silent. The getters turn either into 0 or false.
const ActionState* stateOf(const std::string& action) {
    auto& a = acts();
    auto it = a.states.find(action);
    if (it != a.states.end()) return &it->second;
    if (!a.bindings.count(action) && warnOnce(action)) Log::warningf("InputActions: unknown action \"{}\"", action);
    return nullptr;
}

// The pointer survives later insertions, since std::map does not move its entries, but dies when
// the entry is erased or the map cleared.
template <class T>
T* findIn(std::map<std::string, T>& map, const std::string& action) {
    auto it = map.find(action);
    return it != map.end() ? &it->second : nullptr;
}

/// The id's entry with its look-ups brought up to date (null for an id not made by
/// InputActions::id). Resolving warns of an unbound name once, as reading by name does.
IdEntry* resolved(int index) {
    auto& a = acts();
    if (!PELLIMORE_INVARIANT(index >= 0 && static_cast<std::size_t>(index) < a.ids.size(),
                             "an input action id comes from InputActions::id"))
        return nullptr;
    // A reference into a vector that id() can grow, so the returned pointer must not be kept
    // across a call to id().
    IdEntry& e = a.ids[static_cast<std::size_t>(index)];
    // The usual path: one comparison of numbers in place of the map searches below.
    if (e.resolvedAt == a.generation) return &e;
    e.state = stateOf(e.name);
    e.bound = a.bindings.count(e.name) != 0;
    e.injectedAxis = findIn(a.injectedAxis, e.name);
    e.injectedButton = findIn(a.injectedButton, e.name);
    // Nothing above changes the generation, so this number matches the look-ups just made.
    e.resolvedAt = a.generation;
    return &e;
}

const ActionState* stateOf(int index) {
    const IdEntry* e = resolved(index);
    return e ? e->state : nullptr;
}
}  // namespace

InputActions::Id InputActions::id(const std::string& action) {
    auto& a = acts();
    // The size before push_back is the slot the new entry will take. A known name keeps its index
    // and adds nothing: asking an empty list for Jump, Back, Jump gives 0, 1, 0.
    auto [it, made] = a.idOf.try_emplace(action, static_cast<int>(a.ids.size()));
    if (made) a.ids.push_back(IdEntry{action});
    return Id(it->second);
}

float InputActions::getAxisRaw(Id action) {
    const ActionState* s = stateOf(action.index_);
    return s ? s->value : 0.0f;
}
bool InputActions::getButton(Id action) {
    const ActionState* s = stateOf(action.index_);
    return s && s->held;
}
bool InputActions::getButtonDown(Id action) {
    const ActionState* s = stateOf(action.index_);
    return s && s->down;
}

// Searches the map by name on each call; the Id form avoids that while its look-ups are current.
float InputActions::getAxisRaw(const std::string& action) {
    const ActionState* s = stateOf(action);
    return s ? s->value : 0.0f;
}
bool InputActions::getButton(const std::string& action) {
    const ActionState* s = stateOf(action);
    return s && s->held;
}
bool InputActions::getButtonDown(const std::string& action) {
    const ActionState* s = stateOf(action);
    return s && s->down;
}
bool InputActions::getButtonUp(const std::string& action) {
    const ActionState* s = stateOf(action);
    return s && s->up;
}
bool InputActions::hasAction(const std::string& action) { return acts().bindings.count(action) != 0; }

// Names come out in the map's sorted order, not the order of the file.
std::vector<std::string> InputActions::actionNames() {
    std::vector<std::string> names;
    for (const auto& [name, b] : acts().bindings) names.push_back(name);
    return names;
}

bool InputActions::loadBindings(const std::string& path) {
    FileRead::Result file = FileRead::read(path, FileRead::MAX_SETTINGS_BYTES);
    if (!file.ok()) {
        Log::errorf("Input bindings file cannot be read: {} (using the built-in bindings)", FileRead::describe(path, file));
        // Replaces bindings loaded earlier too, so a failed reload does not keep the previous
        // file's set.
        useDefaultBindings();
        return false;
    }
    return loadBindingsFromString(file.text, path);
}

bool InputActions::loadBindingsFromString(const std::string& json, const std::string& source) {
    std::map<std::string, Binding> parsed;
    float deadZone = 0.1f;
    if (!parseBindings(json, source, parsed, deadZone)) {
        Log::errorf("{}: using the built-in input bindings", source);
        useDefaultBindings();
        return false;
    }
    // These steps belong together: cached state pointers die with clear(), and the new generation
    // keeps resolved() from using them. Until the next update actions read as 0 and not held, and
    // a button held through the change then counts as going down afresh.
    acts().bindings = std::move(parsed);
    acts().deadZone = deadZone;
    acts().states.clear();
    ++acts().generation;
    return true;
}

void InputActions::useDefaultBindings() {
    std::map<std::string, Binding> parsed;
    float deadZone = 0.1f;
    const bool ok = parseBindings(DEFAULT_BINDINGS, "built-in bindings", parsed, deadZone);
    (void)ok;
    // Injected values are left alone, so they stay in force under the new bindings.
    acts().bindings = std::move(parsed);
    acts().deadZone = deadZone;
    acts().states.clear();
    ++acts().generation;
}

void InputActions::setInjectedAxis(const std::string& action, float value) {
    if (!std::isfinite(value)) {
        Log::warningf("InputActions: ignoring non-finite value for \"{}\"", action);
        return;
    }
    // An unknown name is stored all the same, and takes effect if later bindings define it.
    if (!hasAction(action) && warnOnce(action)) Log::warningf("InputActions: unknown action \"{}\"", action);
    // insert_or_assign returns true only for a new entry. That must raise the generation, because
    // caches still hold null for it; overwriting leaves the entry in place, so cached addresses
    // stay right. Out of range values are clamped, 2.5 becoming 1.
    if (acts().injectedAxis.insert_or_assign(action, std::clamp(value, -1.0f, 1.0f)).second) ++acts().generation;
}

void InputActions::setInjectedButton(const std::string& action, bool held) {
    if (!hasAction(action) && warnOnce(action)) Log::warningf("InputActions: unknown action \"{}\"", action);
    if (acts().injectedButton.insert_or_assign(action, held).second) ++acts().generation;
}

void InputActions::setInjectedAxis(Id action, float value) {
    IdEntry* e = resolved(action.index_);
    if (!e) return;
    if (!std::isfinite(value)) {
        Log::warningf("InputActions: ignoring non-finite value for \"{}\"", e->name);
        return;
    }
    if (!e->bound && warnOnce(e->name)) Log::warningf("InputActions: unknown action \"{}\"", e->name);
    // Writes straight into the map's entry, whose address the action's state also holds, so update
    // sees the new value without a generation step.
    if (e->injectedAxis) *e->injectedAxis = std::clamp(value, -1.0f, 1.0f);
    else setInjectedAxis(e->name, value);  // the first time: makes the entry
}

void InputActions::setInjectedButton(Id action, bool held) {
    IdEntry* e = resolved(action.index_);
    if (!e) return;
    if (!e->bound && warnOnce(e->name)) Log::warningf("InputActions: unknown action \"{}\"", e->name);
    // Once the name form has made the entry and raised the generation, the next call finds the
    // pointer and takes this short way.
    if (e->injectedButton) *e->injectedButton = held;
    else setInjectedButton(e->name, held);  // the first time: makes the entry
}

void InputActions::clearInjected() {
    acts().injectedAxis.clear();
    acts().injectedButton.clear();
    // The pointers cached in states and ids now refer to freed entries; the new number makes both
    // look again before using them.
    ++acts().generation;
}

void InputActions::update() {
    Actions& a = acts();
    // A file whose "actions" object is empty loads without error and leaves no bindings; the
    // built-in ones step in here.
    if (a.bindings.empty()) useDefaultBindings();
    // The states hold only bound names and sort as the bindings do: walk both
    // together instead of looking each name up (once per action per frame).
    // Every state's name is bound, so as many states as bindings are the same names.
    const bool aligned = a.states.size() == a.bindings.size();
    auto next = a.states.begin();
    for (const auto& [name, b] : a.bindings) {
        // Both maps sort by name, so a mismatch means this name has no state yet and next is the
        // right place to insert it. On a first update next stays at the end, and the 6 built-in
        // actions take the generation from 1 to 7.
        if (!aligned && (next == a.states.end() || next->first != name)) {
            next = a.states.emplace_hint(next, name, ActionState{});
            ++a.generation;
        }
        ActionState& s = (next++)->second;
        // Compared after the insertion above, which may just have raised the number. States looked
        // up earlier in such a walk refresh on the next update; their pointers hold until then, as
        // adding a state moves no injected value.
        if (s.injectedAt != a.generation) {
            s.injectedAxis = findIn(a.injectedAxis, name);
            s.injectedButton = findIn(a.injectedButton, name);
            s.injectedAt = a.generation;
        }
        // Taken before s is overwritten, as the edges below need last update's answer.
        const bool wasHeld = s.held;
        float value = 0.0f;
        bool held = false;
        if (b.isAxis) {
            strongest(value, keyAxis(b.negativeKeys, b.positiveKeys));
            strongest(value, padButtonAxis(b.negativePadButtons, b.positivePadButtons));
            for (PadAxis ax : b.padAxes) {
                const float v = Input::GetPadAxis(ax);
                // At or above the dead zone the value passes unscaled: with 0.1, a stick at 0.05
                // gives 0 and one at 0.12 stays 0.12.
                strongest(value, std::fabs(v) < a.deadZone ? 0.0f : v);
            }
            // Injected values skip the dead zone and compete with the devices, so an injected 0
            // does not hold back a pressed key.
            if (s.injectedAxis) strongest(value, *s.injectedAxis);
            // The exact comparison works because small stick readings were already set to 0.
            held = value != 0.0f;
        } else {
            for (KeyCode k : b.keys) held = held || keyHeld(k);
            for (PadButton p : b.padButtons) held = held || Input::GetPadButton(p);
            // An injected false likewise adds nothing and cannot release a button that a key or
            // pad holds.
            if (s.injectedButton) held = held || *s.injectedButton;
            // A button can also be driven by an injected axis value (non-zero = held).
            if (s.injectedAxis) held = held || *s.injectedAxis != 0.0f;
            value = held ? 1.0f : 0.0f;
        }
        s.value = value;
        s.held = held;
        // An axis that jumps from -1 to 1 between updates stays held throughout, so neither down
        // nor up is set.
        s.down = held && !wasHeld;
        s.up = !held && wasHeld;
    }
}

void InputActions::reset() {
    useDefaultBindings();
    clearInjected();
    acts().warned.clear();
    // An Id warns only when it is resolved again, so forgetting the warnings goes with a new
    // generation. The Id list itself is kept, and Ids handed out earlier go on working.
    ++acts().generation;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration inputActionsStatics("InputActions", &InputActions::reset);
}  // namespace
