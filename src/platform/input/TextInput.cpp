/*
 * Keeps one frame's typed text and backspace count in a single static state that TextInput reads
 * and TextInputFeed writes. beginFrame empties both; text and backspace then add to them only
 * while a field is open.
 */
#include "TextInput.h"
#include "platform/core/StaticState.h"

namespace {
/// Longest text one frame takes in (bytes): far more than a person types in 1/60 s.
constexpr std::size_t MAX_FRAME_TEXT = 256;

struct State {
    int fields = 0;
    std::string typed;
    int backspaces = 0;
};

State& st() {
    static State s;
    return s;
}
}  // namespace

void TextInput::begin() { ++st().fields; }

void TextInput::end() {
    // An unmatched end stops at 0; a negative count would swallow the next begin.
    if (st().fields > 0) --st().fields;
    if (st().fields == 0) {
        st().typed.clear();
        st().backspaces = 0;
    }
}

bool TextInput::active() { return st().fields > 0; }
const std::string& TextInput::typedThisFrame() { return st().typed; }
int TextInput::backspacesThisFrame() { return st().backspaces; }

bool TextInput::typesCharacter(KeyCode key) {
    // Relies on KeyCode order: A to Alpha9 and BackQuote to Slash must stay unbroken runs.
    return (key >= KeyCode::A && key <= KeyCode::Alpha9) || key == KeyCode::Space ||
           (key >= KeyCode::BackQuote && key <= KeyCode::Slash);
}

void TextInput::reset() { st() = State{}; }

void TextInputFeed::beginFrame() {
    st().typed.clear();
    st().backspaces = 0;
}

void TextInputFeed::text(const std::string& utf8) {
    State& s = st();
    // A piece that does not fit is dropped whole, so no UTF-8 character is cut: with 250 bytes
    // held, 10 more are refused but 6 still fit.
    if (s.fields == 0 || s.typed.size() + utf8.size() > MAX_FRAME_TEXT) return;
    s.typed += utf8;
}

void TextInputFeed::backspace() {
    if (st().fields > 0) ++st().backspaces;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration textInputStatics("TextInput", &TextInput::reset);
}  // namespace
