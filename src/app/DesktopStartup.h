#pragma once
// Program start and end of the windowed game around the progress layer.
//
//   DesktopStartup::begin({...});   // before the first scene is loaded
//   frontEnd->run(...);
//   DesktopStartup::end();          // while the engine systems are still there
//
// With the save file, the whole preference store lives in
// <data directory>/PellimoreSave.local: read at start, rewritten on the frame
// after every save, and written once more at quit when a save is still pending.
#include <optional>
#include <string>

#include "progress/Helper.h"

namespace DesktopStartup {

struct Options {
    /// --data-dir DIR; empty keeps the default ($XDG_DATA_HOME/pellimore, else
    /// ~/.local/share/pellimore).
    std::string dataDirectory;
    /// false: the store stays in memory and no file is read or written.
    bool useSaveFile = true;
    /// --cloud-dir DIR: the folder shared with the player's other computers
    /// (remembered in the settings; "" forgets it). Not given: the remembered one.
    std::optional<std::string> cloudDir = std::nullopt;
    /// --profile desktop|phone|tv.
    Helper::BuildProfile profile = Helper::BuildProfile::Desktop();
};

/// The data directory, the store in wrapper mode with the desktop build profile
/// and the merge types, the screen size from the window, the save file read
/// (so the first scene already sees the player's progress), then the object
/// kept for the whole run (delayed calls, first-run check, save file driver,
/// the platform services: the cloud folder when one is chosen, whose first
/// synchronisation merges it into the progress).
void begin(const Options& options);

/// Quit and destroy callbacks of every object (the frame loop's shutdown), then
/// the store is written: a pending save into the save file in wrapper mode, the
/// engine's preference file in pass-through mode.
void end();

}  // namespace DesktopStartup
