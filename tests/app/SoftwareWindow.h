#pragma once
// A fresh program drawing into a software-rendered window that SDL's dummy
// driver never shows, started as the game starts but keeping its progress in
// memory only: what the picture tests read pixels from.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/DesktopStartup.h"
#include "app/ProgramState.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/InputSystem.h"
#include "platform/sdl/SdlFrontEnd.h"

inline std::unique_ptr<SdlFrontEnd> startSoftwareWindow(int width, int height, std::string& whyNot) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ProgramState::Reset();
    FrameLoop::instance().addSystem(&InputSystem::instance());
    SdlFrontEnd::Options fo;
    fo.window.width = width;
    fo.window.height = height;
    fo.window.allowWindowless = true;
    fo.sound = false;
    auto frontEnd = SdlFrontEnd::start(fo, whyNot);
    if (!frontEnd) return frontEnd;
    DesktopStartup::Options startup;
    startup.useSaveFile = false;
    DesktopStartup::begin(startup);
    return frontEnd;
}
