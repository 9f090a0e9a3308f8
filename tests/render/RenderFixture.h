/*
 * Resets the engine's shared singletons around each test and gives RenderSystem a device that
 * keeps draw calls as data. A test then adds objects, draws a frame and reads the calls back.
 */
#pragma once
// A fresh engine with a recording drawing device and a 1280 × 720 screen.
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/Camera.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        Screen::reset();
        SortingLayers::reset();
        RenderSystem::instance().reset();
        RenderSystem::instance().setDevice(&device);
    }
    // Runs while the device member still exists, so RenderSystem lets go of its pointer before
    // that device is destroyed.
    void TearDown() override {
        FrameLoop::instance().resetForTests();
        RenderSystem::instance().reset();
    }

    /// A main camera at (x, y) looking at the plane, orthographic size halfHeight.
    Camera* makeCamera(float x, float y, float halfHeight, bool mirrored = false) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        // The mirrored camera stands on the other side of the plane and is turned half round about
        // y, so it still faces it.
        go->transform().setPosition({x, y, mirrored ? 10.0f : -10.0f});
        if (mirrored) go->transform().setLocalEulerAngles({0, 180, 0});
        auto* cam = go->addComponent<Camera>();
        cam->setOrthographicSize(halfHeight);
        return cam;
    }

    RecordingRenderDevice device{1280, 720};
    HeadlessDriver driver;
};

// Plain average of the vertex positions; needs at least one vertex, as their count is the divisor.
inline Vector2 centroid(const RecordingRenderDevice::DrawCall& c) {
    Vector2 sum;
    for (const auto& v : c.vertices) sum += v.position;
    return sum / static_cast<float>(c.vertices.size());
}
