#pragma once
// A line that trails behind its own object and drifts sideways with age.
#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class LineRenderer;

class PlayerTrail : public Component {
public:
    static constexpr int MAX_QUEUE = 100;
    static constexpr int LINE_POSITION_COUNT = 100;

    Ref<LineRenderer> lr;
    /// Sideways drift of the oldest point, units.
    float speed = 0.0f;
    std::deque<Vector3> q;
    std::vector<Vector3> positions;
    Transform* trans = nullptr;

    void start() override;
    void lateUpdate() override;
};
