#pragma once
// What the player must be told about the save file, on screen: a save that
// exists but cannot be read (progress is then kept in memory only), a save that
// was damaged, another game using the same data directory, a save that failed.
// The save file's logic reports here; whatever window or heads-up display is
// showing subscribes to OnNotice or reads Current(). Each problem is reported
// once when it arises, not on every frame or every retry. Main thread only.
#include <functional>
#include <string>

class SaveStatus {
public:
    /// Raised with the player's message each time a new problem is reported.
    static inline std::function<void(const std::string&)> OnNotice;

    /// The message standing now ("" when saving works), for screens opened later.
    static const std::string& Current();
    /// Whether saving is off for this run (the message says why and what to do).
    static bool SavingDisabled();

    enum class Kind {
        Notice,       ///< something the player should know; saving works (a damaged save was copied)
        WriteFailed,  ///< a write failed; the next save tries again
        SavingOff,    ///< progress will not be written this run
    };
    /// A new problem: becomes Current() and is raised through OnNotice.
    static void Report(const std::string& message, Kind kind);
    /// A save succeeded: a standing write failure is over.
    static void SaveSucceeded();

    /// Back to "no problem", hook kept (tests).
    static void ResetForTests();
};
