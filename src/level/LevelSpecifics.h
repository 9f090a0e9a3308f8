#pragma once
// The level's own settings, one per level scene.
#include "level/LevelController.h"
#include "level/TutorialController.h"
#include "platform/core/Component.h"

class LevelSpecifics : public Component {
public:
    /// The current level's settings; null outside a level.
    static LevelSpecifics* Instance;

    TutorialController::Type tutorialType = TutorialController::Type::None;
    bool showLeftHandedMsg = false;
    float secondStarTime = 0.0f;           ///< seconds
    float thirdStarTime = 0.0f;            ///< seconds
    float secondStarTimeLandscape = 0.0f;  ///< seconds; 0 = use secondStarTime
    float thirdStarTimeLandscape = 0.0f;   ///< seconds; 0 = use thirdStarTime
    /// The player never reaches its extra top speed in this level.
    bool maxSpeedDisabled = false;
    LevelController::World worldType = LevelController::World::First;

    /// Star times used by the landscape view (seconds).
    float getSecondStarTime() const;
    float getThirdStarTime() const;

    void awake() override;
    void onDestroy() override;
};
