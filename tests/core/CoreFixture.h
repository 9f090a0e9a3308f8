#pragma once
// Shared test set-up: a fresh engine per test and a component that writes
// every callback it receives into a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessDriver.h"

using Journal = std::vector<std::string>;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::instance().resetForTests(); }
    void TearDown() override { FrameLoop::instance().resetForTests(); }
    /// Outlives the objects: their onDestroy still writes here during TearDown.
    Journal j;
    HeadlessDriver driver;
};

/// Records "<label>.<callback>" for each life-cycle callback.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label, int order = 0)
        : journal_(&journal), label_(std::move(label)), order_(order) {}
    int executionOrder() const override { return order_; }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    std::function<void(Recorder&)> onUpdate;  ///< extra work inside update

private:
    void note(const char* what) { journal_->push_back(label_ + "." + what); }
    Journal* journal_;
    std::string label_;
    int order_;
};

/// Entries of the journal that start with prefix, in order.
inline Journal only(const Journal& j, const std::string& prefix) {
    Journal out;
    for (const auto& e : j)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}
