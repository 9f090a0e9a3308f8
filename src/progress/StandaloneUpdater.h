#pragma once
// Drives the desktop save file from the frame loop: put one on an object kept
// across scene loads. It runs before every other component's update, so a
// save requested anywhere in frame N is written in frame N + 1; at quit a
// pending save is written.
#include "platform/core/Component.h"

class StandaloneUpdater : public Component {
public:
    static constexpr int EXECUTION_ORDER = -10000;
    int executionOrder() const override { return EXECUTION_ORDER; }
    void update() override;
    void onApplicationQuit() override;
};
