// The dialogs on the always-there canvas, focus for pad and keys, and the
// back-button stack across nested windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "app/DesktopStartup.h"
#include "app/ProgramState.h"
#include "level/CrossPlatformInputManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextEngine.h"
#include "shell/GameController.h"
#include "ui/AlertWindow.h"
#include "ui/AllTimeCanvas.h"
#include "ui/BlockingMSGWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/DialogPanel.h"
#include "ui/UiKit.h"
#include "ui/WindowHelper.h"

namespace {

// Fixed step of game time. The frames(30) used below is half a second, enough for a panel to
// finish coming in or going out.
constexpr float FRAME = 1.0f / 60.0f;

/// Every byte 10 units wide, lines 20 high, wrapped at the box's width.
class FixedTextEngine : public TextEngine {
public:
    // Makes sizes predictable without fonts. 100 bytes are 1000 units; in a box 580 wide that is
    // ceil(1.72) = 2 lines, so the size is 580 by 40. Without wrapping the width is the full 1000
    // on one line. An empty text still counts as one line, and line breaks in the text are not
    // looked at.
    TextLayout layout(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& s) override {
        TextLayout l;
        float x = 0;
        for (const auto& sp : spans) x += 10.0f * static_cast<float>(sp.text.size());
        l.lineCount = s.wrap && s.boxWidth > 0 ? std::max(1, static_cast<int>(std::ceil(x / s.boxWidth))) : 1;
        l.size = {std::min(x, s.wrap && s.boxWidth > 0 ? s.boxWidth : x), 20.0f * static_cast<float>(l.lineCount)};
        return l;
    }
    // The tests read sizes and state only, so nothing has to be drawn.
    void draw(RenderDevice&, const TextLayout&, Vector2, float, Color) override {}
};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramState::Reset();
        Screen::setSize(1280, 720);
        DesktopStartup::Options options;
        options.useSaveFile = false;
        DesktopStartup::begin(options);
        // Set before the canvas is made, so the dialogs are measured by this engine from their
        // first layout.
        TextEngine::setCurrent(&text_);
        AllTimeCanvas::Init();
        ASSERT_TRUE(AlertWindow::Instance);
        ASSERT_TRUE(ConfirmWindow::Instance);
    }
    void TearDown() override {
        DesktopStartup::end();
        ProgramState::Reset();
        // The current engine is a plain pointer to a member of this fixture, so it is cleared
        // before the fixture goes away, and only after the shutdown above.
        TextEngine::setCurrent(nullptr);
    }
    FixedTextEngine text_;
    static void frames(int n) { FrameLoop::instance().runFrames(n, FRAME); }
    /// One frame in which back is pressed.
    static void back() {
        // Held for exactly one frame; left set, the following frames would see back pressed as
        // well.
        CrossPlatformInputManager::_IsPressingCancelButton = true;
        frames(1);
        CrossPlatformInputManager::_IsPressingCancelButton = false;
    }
    // btnModal is the catcher behind the dialogs that receives taps outside them.
    static bool modalShown() { return AllTimeCanvas::Instance->btnModal->gameObject().activeSelf(); }
    static GameObject* selected() { return EventSystem::current()->currentSelectedGameObject(); }
};

}  // namespace

TEST_F(Dialogs, AlertTranslatesOnlyTheExactOkayAndFocusesItsButtonAfterComingIn) {
    AlertWindow::ShowMsg("Saved.", "Title", "Okay", {});
    DialogPanel* d = AlertWindow::Instance->dialog.get();
    EXPECT_EQ(UiKit::buttonLabel(d->btnOkay.get())->text, "Okay");  // the term's own English
    // The focus arrives only once the panel has come in, so it is checked after the animation.
    frames(30);
    EXPECT_EQ(selected(), &d->btnOkay->gameObject());
    d->btnOkay->press();
    frames(30);
    EXPECT_FALSE(AlertWindow::Instance->isOpen());
    AlertWindow::ShowMsg("m", "t", "okay", {});
    // A label that differs only in case must be shown as passed in, not turned into "Okay".
    EXPECT_EQ(UiKit::buttonLabel(d->btnOkay.get())->text, "okay");
}

TEST_F(Dialogs, NonDismissableAlertStaysAndTheNextAlertCanBeClosedAgain) {
    int presses = 0;
    // The final true makes the alert non-dismissable: answering it runs the callback but leaves it
    // open.
    AlertWindow::ShowMsg("Update", "New version", "Download", [&] { ++presses; }, true);
    frames(30);
    AlertWindow::Instance->dialog->btnOkay->press();
    back();
    AllTimeCanvas::Instance->btnModal->press();  // a tap outside
    // The button, back and the tap outside each run the callback once.
    EXPECT_EQ(presses, 3);
    EXPECT_TRUE(AlertWindow::Instance->isOpen());

    // A later ordinary alert is not stuck open by the earlier notice.
    AlertWindow::ShowMsg("Saved.", "", "Okay", {});
    // This alert was shown while the first was still open. One press must undo both, leaving no
    // catcher and no back callback behind, or the game below would stay blocked.
    AlertWindow::Instance->dialog->btnOkay->press();
    frames(30);
    EXPECT_FALSE(AlertWindow::Instance->isOpen());
    EXPECT_FALSE(modalShown());
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 0);
}

TEST_F(Dialogs, TapOutsideAndBackAnswerCancelOnAConfirmation) {
    int okay = 0, cancel = 0;
    // Asked twice, once for each way out. The callbacks count, so an answer given twice or sent to
    // the wrong side shows up in the totals.
    auto ask = [&] { ConfirmWindow::ShowMsg("Sure?", "", "Yes", "Cancel", [&] { ++okay; }, [&] { ++cancel; }); };
    ask();
    frames(30);
    AllTimeCanvas::Instance->btnModal->press();
    frames(30);
    ask();
    frames(30);
    back();
    frames(30);
    EXPECT_EQ(okay, 0);
    EXPECT_EQ(cancel, 2);
    EXPECT_FALSE(ConfirmWindow::Instance->isOpen());
    EXPECT_EQ(UiKit::buttonLabel(ConfirmWindow::Instance->dialog->btnCancel.get())->text, "Cancel");
}

TEST_F(Dialogs, CatcherStaysWhileAnyDialogIsOpen) {
    BlockingMSGWindow::ShowMsg("Loading");
    AlertWindow::ShowMsg("Saved.", "", "Okay", {});
    // Closing takes effect on the catcher at once, so no frames are run in this test.
    AlertWindow::Instance->okay();
    EXPECT_TRUE(modalShown());  // the blocking message is still up
    BlockingMSGWindow::HideMsg();
    EXPECT_FALSE(modalShown());
    BlockingMSGWindow::HideMsg();  // not showing: nothing changes
    // The catcher is counted, one for each open dialog. A hide with nothing showing must not take
    // the count below zero, or the next dialog would open without a catcher.
    EXPECT_EQ(AllTimeCanvas::Instance->modalCount(), 0);
}

TEST_F(Dialogs, PanelGrowsWithItsMessage) {
    AlertWindow::ShowMsg("one line", "", "Okay", {});
    frames(2);
    DialogPanel* d = AlertWindow::Instance->dialog.get();
    auto height = [d] { return d->gameObject().getComponent<RectTransform>()->sizeDelta.y; };
    const float oneLine = height();
    // The test engine measures this line as 20, yet 24 is expected: the message area never gets
    // lower than one line of its font. Longer messages use the measured height, as the six lines
    // below do with 120.
    EXPECT_NEAR(oneLine, 24.0f + DialogPanel::CHROME_HEIGHT, 0.01f);  // one line of the 24-unit message font
    d->txtMsg->text = std::string(300, 'x');  // 3000 units: six lines of 580
    // The text was changed directly, without ShowMsg, so the panel has to notice it and resize
    // within a frame.
    frames(1);
    EXPECT_NEAR(height(), 6 * 20.0f + DialogPanel::CHROME_HEIGHT, 0.01f);
}

TEST_F(Dialogs, BackRunsOnlyTheUpperWindowAndSkipsWindowsThatAreGone) {
    int lower = 0, upper = 0;
    // Passed as the owner of the topmost callback, which must be dropped once this object is
    // destroyed.
    GameObject* gone = GameObject::Create("Closed Window");
    GameController::StackBackButtonCallback([&] { ++lower; });
    GameController::StackBackButtonCallback([&] {
        ++upper;
        // Removes the top entry. The destroyed window's entry must already be off the stack by
        // now, or this would remove that one and the next back would run upper again.
        GameController::RemoveBackButtonCallback();
    });
    GameController::StackBackButtonCallback([] { ADD_FAILURE() << "a destroyed window answered back"; }, gone);
    GameObject::Destroy(gone);
    // Lets the destruction take effect before back is pressed.
    frames(1);
    back();
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    back();
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 1);  // the lower one pops itself when it closes
    GameController::RemoveBackButtonCallback();
    GameController::RemoveBackButtonCallback();  // empty: nothing
    back();                                      // no main menu here: nothing happens
    EXPECT_FALSE(ConfirmWindow::Instance->isOpen());
}

TEST_F(Dialogs, FocusComesBackAfterFourFramesUnlessSomethingElseTookIt) {
    GameObject* root = UiKit::makeCanvas("Menu", 0);
    Button* a = UiKit::makeButton(root, "A", "A", {-200, 0}, {150, 50});
    Button* b = UiKit::makeButton(root, "B", "B", {200, 0}, {150, 50});
    // Asks for A after four frames. B is selected in the meantime, and the six frames run below go
    // past that point.
    WindowHelper::SetFocusOnButton(a, 4);
    EventSystem::current()->setSelectedGameObject(&b->gameObject());
    frames(6);
    EXPECT_EQ(selected(), &b->gameObject());  // not taken back to A
    EXPECT_EQ(WindowHelper::GetSelectedButton(), b);

    // A click on empty space loses the focus; it comes back to the last button.
    EventSystem::current()->setSelectedGameObject(nullptr);
    frames(6);
    EXPECT_EQ(selected(), &b->gameObject());
    // Unlike clearing the selection by hand, this also forgets the button to return to, so the
    // focus stays empty.
    WindowHelper::SetFocusToNothing();
    frames(6);
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(Dialogs, ASecondCanvasRemovesItself) {
    AllTimeCanvas* first = AllTimeCanvas::Instance;
    GameObject* extra = UiKit::makeCanvas("Another", 0);
    extra->addComponent<AllTimeCanvas>();
    frames(1);
    EXPECT_EQ(AllTimeCanvas::Instance, first);
    // The newcomer's whole object goes, not just its component, and the first canvas stays the
    // Instance.
    EXPECT_EQ(GameObject::Find("Another"), nullptr);
}

TEST_F(Dialogs, BlockingMessageIsHiddenOnlyByTheOwnerOfTheMessageShowing) {
    const int loading = BlockingMSGWindow::ShowMsg("Loading");
    // Each message gets its own non-zero id, which its owner passes to HideMsg later.
    ASSERT_NE(loading, 0);
    // Replacing the text is not a second opening: one hide with the new id is enough to release
    // the catcher.
    const int saving = BlockingMSGWindow::ShowMsg("Saving");  // replaces the text: the first owner owns nothing now
    EXPECT_NE(saving, loading);
    // An outdated id is ignored, so a slow load that ends late cannot close a message that someone
    // else put up. HideMsg without an id closes whichever message is showing.
    BlockingMSGWindow::HideMsg(loading);
    EXPECT_TRUE(BlockingMSGWindow::Instance->isOpen());
    // The ad service's failed load closes its own message through the hook the start-up sets, no other.
    ASSERT_TRUE(AdsController::HideBlockingMessage);
    AdsController::HideBlockingMessage(loading);
    EXPECT_TRUE(BlockingMSGWindow::Instance->isOpen());
    AdsController::HideBlockingMessage(saving);
    EXPECT_FALSE(BlockingMSGWindow::Instance->isOpen());
    EXPECT_FALSE(modalShown());
    BlockingMSGWindow::HideMsg(saving);  // already hidden: nothing changes
    EXPECT_EQ(AllTimeCanvas::Instance->modalCount(), 0);
}
