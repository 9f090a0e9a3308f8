/*
 * Records the object's position once per frame and redraws the line from the newest sample back to
 * the older ones.
 */
#include "level/PlayerTrail.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

void PlayerTrail::start() {
    trans = &transform();
    q.assign(MAX_QUEUE, trans->position());
    if (lr) lr->setPositionCount(LINE_POSITION_COUNT);
}

void PlayerTrail::lateUpdate() {
    if (!trans) trans = &transform();
    // The size is tested before the push, so the queue settles at 101 samples, of which the line
    // reads the newest 100.
    if (static_cast<int>(q.size()) > MAX_QUEUE) q.pop_front();
    q.push_back(trans->position());
    positions.assign(q.begin(), q.end());  // oldest first
    if (!lr) return;
    const int newest = static_cast<int>(positions.size()) - 1;
    for (int i = 0; i < LINE_POSITION_COUNT && newest - i >= 0; ++i) {
        Vector3 p = positions[newest - i];
        p.x += speed / 100.0f * static_cast<float>(i);
        lr->setPosition(i, p);
    }
}
