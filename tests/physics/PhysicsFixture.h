#pragma once
// A fresh engine and physics world per test, with a few named layers, and a
// component that writes down every contact and trigger callback it gets.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

constexpr int LAYER_ENV = 8;
constexpr int LAYER_PLAYER = 9;
constexpr int LAYER_GHOST = 10;  ///< collides with nothing

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        PhysicsSettings s = PhysicsSettings::Defaults();
        s.layerNames[LAYER_ENV] = "Environment";
        s.layerNames[LAYER_PLAYER] = "Player";
        s.layerNames[LAYER_GHOST] = "Ghost";
        for (int i = 0; i < PhysicsSettings::LAYER_COUNT; ++i) s.setCollision(LAYER_GHOST, i, false);
        s.gravity = {0.0f, -10.0f};
        Physics2D::ApplySettings(s);
    }
    void TearDown() override { FrameLoop::instance().resetForTests(); }

public:

    /// A box collider of size at pos; no body (static) unless asked.
    static GameObject* box(const std::string& name, Vector2 pos, Vector2 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->setLayer(layer);
        go->transform().setPosition(pos);
        go->addComponent<BoxCollider2D>()->setSize(size);
        return go;
    }
    static Rigidbody2D* body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->addComponent<Rigidbody2D>();
        rb->setBodyType(type);
        return rb;
    }
    /// Frames of exactly one fixed step each.
    static void frames(int n) { FrameLoop::instance().runFrames(n, Time::fixedDeltaTime()); }
};

/// Writes "<kind> <other object>" for every physics callback.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<ContactPoint2D> lastContacts;
    Rigidbody2D* lastRigidbody = nullptr;
    Collider2D* lastOtherCollider = nullptr;

    void onCollisionEnter2D(const Collision2D& c) override { note("enter", c); }
    void onCollisionStay2D(const Collision2D& c) override { note("stay", c); }
    void onCollisionExit2D(const Collision2D& c) override { note("exit", c); }
    void onTriggerEnter2D(Collider2D& other) override { events.push_back("trigger-enter " + other.gameObject().name()); }
    void onTriggerStay2D(Collider2D& other) override { events.push_back("trigger-stay " + other.gameObject().name()); }
    void onTriggerExit2D(Collider2D& other) override { events.push_back("trigger-exit " + other.gameObject().name()); }

    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    /// The events with runs of the same event folded into one: "a", "b×3" -> "a", "b".
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (out.empty() || out.back() != e) out.push_back(e);
        return out;
    }

private:
    void note(const char* kind, const Collision2D& c) {
        events.push_back(std::string(kind) + " " + c.gameObject->name());
        lastContacts = c.contacts;
        lastRigidbody = c.rigidbody;
        lastOtherCollider = c.otherCollider;
    }
};
