// A press moves the player in the frame it is polled in: the key, button or
// touch event of frame N shows in the player's velocity after frame N's physics
// step, also for the first key after start or after touch play (when the
// control scheme switches in that same frame).
#include "LevelTestWorld.h"

#include "platform/input/InputActions.h"

namespace {

enum class Before { Nothing, KeyboardPlay, TouchPlay };
enum class Press { RunKey, JumpKey, PadRight, JumpTouch };
struct PressCase {
    const char* name;
    Before before;
    Press press;
};

class SameFrameInputTest : public LevelTestWorld, public ::testing::WithParamInterface<PressCase> {
protected:
    void SetUp() override {
        LevelTestWorld::SetUp();
        ASSERT_TRUE(InputActions::loadBindings(std::string(PELLIMORE_ASSETS_DIR) + "/input/bindings.json"));
    }
};

TEST_P(SameFrameInputTest, APressActsInThePhysicsStepOfTheFrameItArrives) {
    const PressCase& c = GetParam();
    {
        playLevel(flatLevel());
        frames(30);  // standing on the floor, nothing pressed yet
        if (c.before == Before::KeyboardPlay) {
            touches.next.push_back([] { InputFeed::key(KeyCode::A, true); });
            frame();
            touches.next.push_back([] { InputFeed::key(KeyCode::A, false); });
            frames(30);  // standing still again, keys in use
        } else if (c.before == Before::TouchPlay) {
            touches.next.push_back([] { InputFeed::fingerDown(1, {100.0f, 200.0f}); });
            frame();
            touches.next.push_back([] { InputFeed::fingerUp(1, {100.0f, 200.0f}); });
            frames(30);
            ASSERT_TRUE(InputController::CurrentControlSchemeIsTouch);
        }
        ASSERT_NEAR(vel().x, 0.0f, 1e-3f);
        ASSERT_NEAR(vel().y, 0.0f, 1e-3f);
        switch (c.press) {
        case Press::RunKey: touches.next.push_back([] { InputFeed::key(KeyCode::RightArrow, true); }); break;
        case Press::JumpKey: touches.next.push_back([] { InputFeed::key(KeyCode::Space, true); }); break;
        case Press::PadRight:
            touches.next.push_back([] {
                InputFeed::padConnected(7);
                InputFeed::padButton(7, PadButton::DpadRight, true);
            });
            break;
        case Press::JumpTouch: {
            const Vector2 jumpArea{0.75f * static_cast<float>(Screen::width()), 0.25f * static_cast<float>(Screen::height())};
            touches.next.push_back([jumpArea] { InputFeed::fingerDown(2, jumpArea); });
            break;
        }
        }
        frame();  // frame N: the event is polled, then the physics step runs
        if (c.press == Press::JumpKey || c.press == Press::JumpTouch) EXPECT_GT(vel().y, 0.0f);
        else EXPECT_GT(vel().x, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SameFrameInputTest,
    ::testing::Values(PressCase{"RunKeyInKeyboardPlay", Before::KeyboardPlay, Press::RunKey},
                      PressCase{"JumpKeyInKeyboardPlay", Before::KeyboardPlay, Press::JumpKey},
                      PressCase{"FirstKeyAfterStart", Before::Nothing, Press::RunKey},
                      PressCase{"FirstJumpKeyAfterStart", Before::Nothing, Press::JumpKey},
                      PressCase{"FirstKeyAfterTouchPlay", Before::TouchPlay, Press::RunKey},
                      PressCase{"FirstPadButtonAfterTouchPlay", Before::TouchPlay, Press::PadRight},
                      PressCase{"TouchOnTheJumpArea", Before::Nothing, Press::JumpTouch}),
    [](const ::testing::TestParamInfo<PressCase>& param) { return std::string(param.param.name); });

}  // namespace
