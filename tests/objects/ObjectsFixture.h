#pragma once
// The level test world with helpers for level objects: level time, an event
// recorder, and objects made in code the way their map classes make them.
#include <string>
#include <vector>

#include "level/LevelTestWorld.h"
#include "app/LevelClassList.h"
#include "app/LevelScenes.h"
#include "levelfiles/LevelFile.h"
#include "objects/SceneEvent.h"

class ObjectsWorld : public LevelTestWorld {
protected:
    struct Fired {
        std::string name;
        float at;  ///< level time, seconds
    };
    std::vector<Fired> fired;

    static float levelTime() {
        return LevelController::Instance ? Time::time() - LevelController::Instance->levelStartedAt : 0.0f;
    }
    /// An action for an event list that records its name and level time.
    void record(SceneEvent& event, const std::string& name) {
        event.actions.push_back([this, name] { fired.push_back({name, levelTime()}); });
    }
    std::string firedNames() const {
        std::string out;
        for (const Fired& f : fired) out += (out.empty() ? "" : ",") + f.name;
        return out;
    }
};
