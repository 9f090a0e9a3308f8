/*
 * Each update gathers the frame's movement in one local position, first from the axes and then
 * from a drag, and stores it before clampToBounds reads it back and limits it. Jump effects come
 * last and work without a puff.
 */
#include "DemoMover.h"

#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

void DemoMover::update() {
    Transform& t = transform();
    const Vector2 axes{InputActions::getAxisRaw("Horizontal"), InputActions::getAxisRaw("Vertical")};
    Vector3 p = t.position();
    // At the default speed of 9, a full axis over a 1/60 s frame moves 0.15 units.
    p.x += axes.x * speed * Time::deltaTime();
    p.y += axes.y * speed * Time::deltaTime();

    // A drag moves the square by as much world as the finger covered.
    if (const Camera* cam = Camera::main()) {
        for (const Touch& touch : Input::touches()) {
            if (touch.phase != TouchPhase::Moved) continue;
            const Vector3 now = cam->screenToWorldPoint({touch.position.x, touch.position.y, 0});
            // The touch's earlier point goes through the same camera, so only the distance between
            // the two counts.
            const Vector2 before2 = touch.position - touch.deltaPosition;
            const Vector3 before = cam->screenToWorldPoint({before2.x, before2.y, 0});
            p.x += now.x - before.x;
            p.y += now.y - before.y;
            // One moving touch is enough; a second finger must not add to the movement.
            break;
        }
    }
    t.setPosition(p);
    clampToBounds();

    if (InputActions::getButtonDown("Jump")) {
        if (puff) puff->emit(24);
        AudioService::instance().playSound("Jump");
    }
}

void DemoMover::clampToBounds() {
    Vector3 p = transform().position();
    p.x = Mathf::Clamp(p.x, boundsMin.x, boundsMax.x);
    p.y = Mathf::Clamp(p.y, boundsMin.y, boundsMax.y);
    transform().setPosition(p);
}
