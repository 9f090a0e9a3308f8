#pragma once
// Program start of the progress layer, in the order the pieces need:
// store mode and build profile, merge types, the save file, then the object
// kept for the whole run that carries Helper (delayed calls), SceneController
// (first-run check) and, on desktop, the save file's per-frame driver.
//
//   ProgressStartup::StartDesktop();           // after DataDirectory::Set(--data-dir)
//   ProgressStartup::CreatePersistentObject();  // once the frame loop runs
#include "platform/core/GameObject.h"
#include "progress/Helper.h"

class ProgressStartup {
public:
    /// Wrapper mode with the save file PellimoreSave.local in DataDirectory::Get(),
    /// the build profile (desktop unless --profile chose another), the merge types registered.
    static void StartDesktop(const Helper::BuildProfile& profile = Helper::BuildProfile::Desktop());
    /// Pass-through mode on the engine's preference file (the phone build's way).
    static void StartPassThrough();
    /// Creates "Progress" (kept across scene loads) with Helper, SceneController
    /// and, in wrapper mode, StandaloneUpdater. Returns it.
    static GameObject* CreatePersistentObject();
};
