/*
 * Builds the tutorial window as a tree of widgets under a canvas and fills in the
 * TutorialController that drives it. Build creates the controller's own object first, then the
 * panel, and inside the panel a stage with three demonstrations, the direction text, the toggle
 * row and the close button. Each demonstration is a holder with an animation state and a motion
 * component: the motion reads the state's normalized time every update and places the square from
 * it. Holders and panel are left inactive, and the controller receives pointers to them.
 */
#include "ui/TutorialWindow.h"

#include <cmath>
#include <string>

#include "level/TutorialAnimState.h"
#include "level/TutorialController.h"
#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"

namespace {
// Layout, canvas units.
constexpr Vector2 PANEL_SIZE{720.0f, 520.0f};
// The motion formulas and the widget placement both derive from these sizes, so a change here
// moves floor, walls and square together.
constexpr Vector2 STAGE_SIZE{440.0f, 180.0f};
constexpr float SQUARE = 36.0f;
/// The demonstration's square: the player's warm yellow (#ffc83d).
constexpr Color PLAYER{1.0f, 0.784f, 0.239f, 1.0f};
constexpr Color GROUND{0.42f, 0.46f, 0.58f, 1.0f};
/// The toggle row while it has focus: lighter than a button face, the label still above 4.5:1.
constexpr Color ROW_FOCUSED{0.3f, 0.34f, 0.48f, 1.0f};
constexpr float GROUND_HEIGHT = 14.0f;
constexpr float WALL_WIDTH = 18.0f;
/// How far the square travels and how high it hops in a demonstration, canvas units.
constexpr float RUN_SPAN = 150.0f;
constexpr float HOP_HEIGHT = 80.0f;

// Picks the path the square follows; WallJump also gives the holder its two walls.
enum class Demo { Move, Jump, WallJump };

/// Moves the demonstration's square along its move, following the state's normalized time.
class DemoMotion : public Component {
public:
    // demoHolder sets these three after adding the component; until square and state are set,
    // update does nothing.
    Demo demo = Demo::Move;
    RectTransform* square = nullptr;
    TutorialAnimState* state = nullptr;
    void update() override {
        if (!square || !state) return;
        const float t = state->normalizedTime();
        // Height at which the square rests on the ground, measured from the stage's centre with y
        // up: -90 + 14 + 18 = -58. Its lower edge is then at -76, the top of the ground strip.
        const float floorY = -STAGE_SIZE.y * 0.5f + GROUND_HEIGHT + SQUARE * 0.5f;
        Vector2 p{0.0f, floorY};
        switch (demo) {
            case Demo::Move:  // left to right and back
                // The cosine starts and ends at the left, so a repeat has no jump: x is -150 at t
                // = 0, 150 at t = 0.5 and -150 again at t = 1.
                p.x = -RUN_SPAN * std::cos(2.0f * Mathf::PI * t);
                break;
            case Demo::Jump:  // run and hop once in the middle
                // Linear from -150 to 150. The hop peaks at t = 0.5, where the sine is 1 and y is
                // -58 + 80 = 22, and it meets the floor height again at both ends of its window.
                p.x = -RUN_SPAN + 2.0f * RUN_SPAN * t;
                // The hop takes the middle 40 % of the run.
                if (t > 0.3f && t < 0.7f) p.y += HOP_HEIGHT * std::sin(Mathf::PI * (t - 0.3f) / 0.4f);
                break;
            case Demo::WallJump: {  // from wall to wall, up and down
                // Farthest the centre may go before the square touches a wall: 220 - 18 - 18 =
                // 184, which puts its outer edge at 202, the wall's inner face.
                const float half = STAGE_SIZE.x * 0.5f - WALL_WIDTH - SQUARE * 0.5f;
                // Folds time into a trip out and back: leg rises from 0 to 1 by t = 0.5 and falls
                // to 0 again. At t = 0.25 leg is 0.5, so the square is midway between the walls at
                // the top of its arc.
                const float leg = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
                p.x = -half + 2.0f * half * leg;
                p.y += HOP_HEIGHT * std::sin(Mathf::PI * leg);
                break;
            }
        }
        // Written straight to the rect, where y points up, unlike the y-down offsets given to
        // makeRect.
        square->anchoredPosition = p;
    }
};

// Builds one demonstration filling the stage and returns it switched off, so that the three
// holders stacked in the same place do not show together.
GameObject* demoHolder(GameObject* stage, const std::string& name, Demo demo) {
    GameObject* holder = UiKit::makeRect(stage, name, {}, STAGE_SIZE);
    if (demo == Demo::WallJump) {
        for (float side : {-1.0f, 1.0f}) {
            // Centres each wall 211 units from the middle, so its outer side lies flush with the
            // stage's edge.
            GameObject* wall = UiKit::makeRect(holder, "Wall", {side * (STAGE_SIZE.x - WALL_WIDTH) * 0.5f, 0},
                                               {WALL_WIDTH, STAGE_SIZE.y});
            wall->addComponent<Image>()->color = GROUND;
        }
    }
    GameObject* square = UiKit::makeRect(holder, "Square", {}, {SQUARE, SQUARE});
    square->addComponent<Image>()->color = PLAYER;
    // State and motion sit on the holder, not on the square, so both go inactive with it.
    auto* state = holder->addComponent<TutorialAnimState>();
    auto* motion = holder->addComponent<DemoMotion>();
    motion->demo = demo;
    motion->square = square->getComponent<RectTransform>();
    motion->state = state;
    holder->setActive(false);
    return holder;
}
}  // namespace

namespace TutorialWindow {

TutorialController* Build(GameObject* canvas) {
    // The controller lives on its own object beside the panel, so deactivating the panel at the
    // end does not deactivate the controller.
    GameObject* holder = GameObject::Create("Tutorial");
    holder->transform().setParent(&canvas->transform(), false);
    auto* tutorial = holder->addComponent<TutorialController>();
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Tutorial Window", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    tutorial->tutorialWindow = panel;
    // Offsets count down from the panel's centre: with a half height of 260, -215 places the title
    // near the top and 190 places the bottom row.
    tutorial->txtTitle = UiKit::makeLabel(p, "Title", {0, -215}, {640, 50}, 38);

    GameObject* stage = UiKit::makeRect(p, "Stage", {0, -80}, STAGE_SIZE);
    stage->addComponent<Image>()->color = {0.12f, 0.14f, 0.2f, 1.0f};
    // Offset 83 down from the stage's centre, which leaves the strip flush with the stage's lower
    // edge.
    GameObject* ground = UiKit::makeRect(stage, "Ground", {0, (STAGE_SIZE.y - GROUND_HEIGHT) * 0.5f},
                                         {STAGE_SIZE.x, GROUND_HEIGHT});
    ground->addComponent<Image>()->color = GROUND;
    tutorial->moveHolder = demoHolder(stage, "Move Demo", Demo::Move);
    tutorial->jumpHolder = demoHolder(stage, "Jump Demo", Demo::Jump);
    tutorial->wallJumpHolder = demoHolder(stage, "Wall Jump Demo", Demo::WallJump);

    tutorial->txtDirection = UiKit::makeLabel(p, "Direction", {0, 60}, {640, 70}, 24);
    // The three directions are looked up once, while the window is built, and stored as finished
    // texts.
    tutorial->moveDirection = UiTerms::text("Move Direction");
    tutorial->jumpDirection = UiTerms::text("Jump Direction");
    tutorial->wallJumpDirection = UiTerms::text("Wall Jump Direction");

    // "Do not show again": a box that fills when on, with its label; the whole row takes the press.
    GameObject* row = UiKit::makeRect(p, "Dont Show", {-130, 190}, {320, 50});
    // This image covers the whole row, while the box and check are small children of it; its
    // colour is what the focus listener changes.
    auto* rowImage = row->addComponent<Image>();
    rowImage->color = UiKit::BUTTON;
    GameObject* box = UiKit::makeRect(row, "Box", {-135, 0}, {30, 30});
    box->addComponent<Image>()->color = UiKit::INK_DIM;
    GameObject* check = UiKit::makeRect(box, "Check", {}, {18, 18});
    auto* checkImage = check->addComponent<Image>();
    checkImage->color = UiKit::BUTTON;
    UiKit::makeLabel(row, "Label", {20, 0}, {260, 40}, 22, TextAnchor::MiddleLeft)->text =
        UiTerms::text("Do not show again");
    auto* toggle = row->addComponent<Toggle>();
    // The check is the graphic the toggle shows or hides; the surrounding box stays visible in
    // both states.
    toggle->setGraphic(checkImage);
    // Focus and hover light the row up (a dark face cannot be tinted brighter).
    toggle->transition = Selectable::Transition::None;
    // The listener holds a Ref rather than a bare pointer, so it can test whether the image still
    // exists before it colours it.
    Ref<Image> rowRef(rowImage);
    toggle->stateChanged.addListener([rowRef](Selectable::SelectionState st) {
        using S = Selectable::SelectionState;
        if (rowRef) rowRef->color = (st == S::Selected || st == S::Highlighted || st == S::Pressed) ? ROW_FOCUSED : UiKit::BUTTON;
    });
    // Starts the box empty without raising the toggle's change event.
    toggle->setIsOnWithoutNotify(false);
    tutorial->tglDontShow = toggle;

    GameObject* closeHolder = UiKit::makeRect(p, "Close Holder", {190, 190}, {240, 60});
    tutorial->tutorialWindowCloseButtonHolder = closeHolder;
    Button* close = UiKit::makeButton(closeHolder, "Close", UiTerms::text("Okay"), {}, {240, 60});
    tutorial->btnTutorialWindowClose = close;
    // Explicit links join the two controls sideways: right from the toggle reaches the close
    // button, and left from there returns.
    toggle->navigation.mode = Navigation::Mode::Explicit;
    toggle->navigation.selectOnRight = Ref<Selectable>(close);
    close->navigation.mode = Navigation::Mode::Explicit;
    close->navigation.selectOnLeft = Ref<Selectable>(toggle);
    p->setActive(false);
    return tutorial;
}

}  // namespace TutorialWindow
