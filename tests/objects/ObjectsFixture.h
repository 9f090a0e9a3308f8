#pragma once
// The level test world with helpers for level objects: level time, an event
// recorder, and objects made in code the way their map classes make them.
#include <memory>
#include <string>
#include <vector>

#include "app/LevelClassList.h"
#include "app/LevelScenes.h"
#include "level/LevelTestWorld.h"
#include "levelfiles/LevelFile.h"
#include "objects/SceneEvent.h"

/// A one-layer test map `widthTiles` wide and 60 high, one unit a tile, with
/// star times of 20 and 10 s, holding `objects` (Tiled's object elements).
inline std::string testMap(int widthTiles, const std::string& objects) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width=")" +
           std::to_string(widthTiles) +
           R"(" height="60" tilewidth="1" tileheight="1" infinite="0" nextobjectid="1000">
 <properties><property name="secondStarTime" type="float" value="20"/><property name="thirdStarTime" type="float" value="10"/></properties>
 <objectgroup id="1" name="Level">
)" + objects +
           R"(
 </objectgroup>
</map>)";
}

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
    /// Loads a map written out in a test (`fileName` names it in errors) and
    /// plays it; fails the test, and plays nothing, when the map is refused.
    void playMapText(const std::string& text, const std::string& fileName) {
        LevelFileResult r = loadLevelFileFromString(text, fileName);
        ASSERT_TRUE(r.level) << r.error->text();
        auto file = std::make_shared<LevelFile>(*r.level);
        playLevel([file] { LevelScenes::build(*file); });
    }
    std::string firedNames() const {
        std::string out;
        for (const Fired& f : fired) out += (out.empty() ? "" : ",") + f.name;
        return out;
    }
};
