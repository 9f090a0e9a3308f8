#pragma once
// The player's eyes, drawn on its body: two eyes on the side it runs towards,
// whose pupils look along its motion (ahead while running, up while rising,
// down while falling). They show exactly while the body's sprite does. Purely
// a look: it reads the body's velocity and writes nothing back.
#include "platform/render/Renderer.h"

class Rigidbody2D;
class SpriteRenderer;

class PlayerEyes : public Renderer {
public:
    /// Side of the square body, world units.
    float bodySize = 1.0f;
    /// Speeds (units/s) at which the pupils reach the rim of the eye: run and jump speed.
    float fullGazeSpeedX = 30.0f;
    float fullGazeSpeedY = 30.0f;
    Color white{1, 1, 1, 1};
    Color pupil{0, 0, 0, 1};

    /// Which way the eyes face: +1 right, -1 left (the last horizontal motion).
    float facing() const { return facing_; }
    /// Where the pupils point, each axis in [-1, 1].
    Vector2 gaze() const { return gaze_; }

    void awake() override;
    void lateUpdate() override;
    void draw(WorldDrawContext& ctx) override;

private:
    Rigidbody2D* body_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    float facing_ = 1.0f;
    Vector2 gaze_{1.0f, 0.0f};
};
