/*
 * Keeps one process-wide message with its kind, plus a flag that stays set once saving is reported
 * off; each report replaces the message and raises the hook, and a successful save clears only a
 * write failure.
 */
#include "progress/SaveStatus.h"

namespace {
struct State {
    std::string current;
    SaveStatus::Kind kind = SaveStatus::Kind::Notice;
    bool disabled = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

const std::string& SaveStatus::Current() { return state().current; }
bool SaveStatus::SavingDisabled() { return state().disabled; }

void SaveStatus::Report(const std::string& message, Kind kind) {
    State& s = state();
    s.current = message;
    s.kind = kind;
    s.disabled = s.disabled || kind == Kind::SavingOff;
    if (OnNotice) OnNotice(message);
}

void SaveStatus::SaveSucceeded() {
    if (state().kind == Kind::WriteFailed) state().current.clear();
}

void SaveStatus::ResetForTests() { state() = State{}; }
