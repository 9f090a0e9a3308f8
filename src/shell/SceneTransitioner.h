#pragma once
// The block-grid scene transition. Only its running flag exists so far: no
// transition is ever running, so a level comes in on its own three frames
// after it was created.
class SceneTransitioner {
public:
    /// A transition is running (the level session then waits for its reveal).
    static inline bool IsTransitioning = false;
};
