#pragma once
// A piece of behaviour attached to a GameObject. The frame loop calls the
// virtual callbacks below; override what the component needs.
//
// Order guarantees (see FrameLoop.h for the frame itself):
//  - awake then onEnable run when the component is added (if its object is
//    active in the hierarchy), in creation order. A component added while its
//    object is inactive gets awake on the first activation.
//  - start runs once, before the component's first update, fixedUpdate or lateUpdate.
//    A component added during a pass joins from the next pass of the frame on.
//  - fixedUpdate, update and lateUpdate run only while active and enabled, sorted
//    by executionOrder() (lower first), then by creation order.
//  - onDisable runs when the component or its object stops being active and enabled;
//    onDestroy runs once when it (or its object) is destroyed, after onDisable.
//  - Contact and trigger callbacks run after each physics step, on every component
//    of both objects (including disabled ones, as in the engine the game was written for).
#include <functional>
#include <string>
#include <type_traits>

#include "Collision2D.h"
#include "Object.h"
#include "Routine.h"

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Lower runs first in fixedUpdate/update/lateUpdate. Constant per type.
    virtual int executionOrder() const { return 0; }

    // Life cycle.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    /// Every frame right after the events are polled, before the fixed steps
    /// (input components): what they read acts in this frame's physics instead
    /// of the next one's. Execution order as for update.
    virtual void earlyUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// paused = true when the application loses focus or is sent to the background.
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}

    // Physics (delivered by the physics layer after each step).
    virtual void onCollisionEnter2D(const Collision2D& collision) {}
    virtual void onCollisionStay2D(const Collision2D& collision) {}
    virtual void onCollisionExit2D(const Collision2D& collision) {}
    virtual void onTriggerEnter2D(Collider2D& other) {}
    virtual void onTriggerStay2D(Collider2D& other) {}
    virtual void onTriggerExit2D(Collider2D& other) {}
    /// Whether the class overrides any of the six callbacks above: the physics
    /// layer calls only components that do (the others would do nothing).
    bool hearsContacts() const { return (passes_ & CONTACT_CALLBACKS) != 0; }

    // Named delayed calls on game time. They keep running while the object is
    // inactive and die with the component. Several calls may share a name.
    void invoke(const std::string& name, std::function<void()> fn, float delaySeconds);
    /// First call after delaySeconds, then every repeatSeconds (> 0).
    void invokeRepeating(const std::string& name, std::function<void()> fn, float delaySeconds, float repeatSeconds);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    // Routines: stop when the object is deactivated or the component destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class FrameLoop;
    static constexpr unsigned char FIXED_PASS = 1, UPDATE_PASS = 2, LATE_PASS = 4, EARLY_PASS = 8,
                                   CONTACT_CALLBACKS = 16, ALL_PASSES = 31;
    /// The passes class T overrides, known when the type is (a callback T cannot
    /// name from outside counts as overridden).
    template <class T>
    static constexpr unsigned char passesOf() {
        unsigned char m = 0;
        if constexpr (requires { &T::fixedUpdate; }) {
            if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= FIXED_PASS;
        } else {
            m |= FIXED_PASS;
        }
        if constexpr (requires { &T::update; }) {
            if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= UPDATE_PASS;
        } else {
            m |= UPDATE_PASS;
        }
        if constexpr (requires { &T::lateUpdate; }) {
            if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= LATE_PASS;
        } else {
            m |= LATE_PASS;
        }
        if constexpr (requires { &T::earlyUpdate; }) {
            if (!std::is_same_v<decltype(&T::earlyUpdate), void (Component::*)()>) m |= EARLY_PASS;
        } else {
            m |= EARLY_PASS;
        }
        using OnCollision = void (Component::*)(const Collision2D&);
        using OnTrigger = void (Component::*)(Collider2D&);
        bool contacts = false;
        if constexpr (requires {
                          &T::onCollisionEnter2D;
                          &T::onCollisionStay2D;
                          &T::onCollisionExit2D;
                      }) {
            contacts = contacts || !std::is_same_v<decltype(&T::onCollisionEnter2D), OnCollision> ||
                       !std::is_same_v<decltype(&T::onCollisionStay2D), OnCollision> ||
                       !std::is_same_v<decltype(&T::onCollisionExit2D), OnCollision>;
        } else {
            contacts = true;
        }
        if constexpr (requires {
                          &T::onTriggerEnter2D;
                          &T::onTriggerStay2D;
                          &T::onTriggerExit2D;
                      }) {
            contacts = contacts || !std::is_same_v<decltype(&T::onTriggerEnter2D), OnTrigger> ||
                       !std::is_same_v<decltype(&T::onTriggerStay2D), OnTrigger> ||
                       !std::is_same_v<decltype(&T::onTriggerExit2D), OnTrigger>;
        } else {
            contacts = true;
        }
        if (contacts) m |= CONTACT_CALLBACKS;
        return m;
    }
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    // Life-cycle bookkeeping owned by the frame loop.
    bool awoken_ = false;
    bool started_ = false;
    /// The per-frame callbacks (FIXED_PASS, UPDATE_PASS, LATE_PASS, EARLY_PASS bits) and
    /// contact callbacks (CONTACT_CALLBACKS) the class overrides: the loop and the
    /// physics layer call only those. All by default.
    unsigned char passes_ = ALL_PASSES;
    bool enabledCalled_ = false;  ///< onEnable delivered and onDisable not yet
    std::uint64_t creationIndex_ = 0;
};
