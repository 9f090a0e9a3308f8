#pragma once
// A fresh engine per test with a 1280 × 720 screen and helpers to build widget trees.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        Screen::reset();
        Screen::setSize(1280, 720);
    }
    void TearDown() override { FrameLoop::instance().resetForTests(); }

    /// A root canvas scaled for a 1280 × 720 reference (scale 1 on this screen).
    Canvas* makeCanvas(const std::string& name = "Canvas", Vector2 reference = {1280, 720}, float match = 0.5f) {
        GameObject* go = GameObject::Create(name);
        auto* canvas = go->addComponent<Canvas>();
        auto* scaler = go->addComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        return canvas;
    }

    /// A child widget with a rect transform, centred at a point of the parent (from its centre).
    static RectTransform* makeWidget(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().setParent(&parent.transform(), false);
        auto* rt = go->addComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    static EventSystem* makeEventSystem() {
        GameObject* go = GameObject::Create("EventSystem");
        auto* es = go->addComponent<EventSystem>();
        es->readPlatformInput = false;
        return es;
    }

    /// Screen point (pixels, y up) at the centre of a widget.
    static Vector2 centreOf(RectTransform* rt) { return rt->screenRect().center(); }
    static Vector2 centreOf(Component* c) { return centreOf(c->gameObject().getComponent<RectTransform>()); }
};
