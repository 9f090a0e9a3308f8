#pragma once
// Step 1 of the frame: asks the back end to deliver its events to InputFeed, then
// finishes the frame's input state and named actions.
#include "platform/core/EngineSystem.h"

/// The back end's event pump (SDL, or the headless driver's scripted input).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Deliver pending events through InputFeed. false = the player asked to quit.
    virtual bool poll() = 0;
};

class InputSystem : public EngineSystem {
public:
    static InputSystem& instance();
    /// Not owned; nullptr = no events (state still advances: Began → Stationary, etc.).
    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    int systemOrder() const override { return -100; }
    bool pollEvents() override;

private:
    InputSource* source_ = nullptr;
};
