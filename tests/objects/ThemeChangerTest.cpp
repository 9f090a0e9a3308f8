// World colour themes: the shipped colours keep interface text readable in
// every world, and every theme changer follows the world-theme event.
#include <unistd.h>
#include <gtest/gtest.h>

#include "../hostile/HostileFile.h"
#include "platform/core/FileRead.h"

#include <filesystem>
#include <fstream>

#include "objects/ThemeChanger.h"
#include "objects/ThemeSetting.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/ColorContrast.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/EventListeners.h"

namespace {

// Checks colour themes at two levels. The first tests load settings files, measure the contrast of
// the colours they hold, and expect broken or unreadable files to be refused with an error that
// starts with the file's path. The fixture tests run live ThemeChanger components in a headless
// frame loop: they build buttons, step the driver so that the buttons take their colours, fire the
// world event, and compare image and label with the expected theme. The world number, the event
// receivers and the frame loop outlive a single test, so the fixture resets them before and after
// each one.
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(ThemeSettingFile, TheShippedColoursKeepTextReadableAndTheHighlightVisibleInEveryWorld) {
    ThemeSetting t;
    std::string error;
    // A failed load has to end the test here, because the loops below dereference the colours
    // without a null check.
    ASSERT_TRUE(ThemeSetting::Load(std::string(PELLIMORE_ASSETS_DIR) + "/worlds/ThemeSetting.json", t, error)) << error;
    for (int w = 1; w <= 3; ++w) {
        for (bool selected : {false, true}) {
            // Interface text: 4.5:1 on its button, as every other text of the game.
            EXPECT_GE(ColorContrast::contrastRatio(*t.text(w, selected), *t.background(w, selected)), 4.5f) << w << selected;
        }
        // The focused button differs by value, not hue alone, for every colour vision.
        EXPECT_GE(ColorContrast::contrastRatio(*t.background(w, true), *t.background(w, false)), 1.5f) << w;
    }
    // World 1 wears world 1's ground and edge colours.
    EXPECT_TRUE(SameColor(t.backgroundColor1, {0x34 / 255.0f, 0x3f / 255.0f, 0x6e / 255.0f, 1.0f}));
    // Worlds count from 1 to 3; a number just past either end, 4 or 0, gives null and not the
    // nearest world's colour.
    EXPECT_EQ(t.background(4, false), nullptr);
    EXPECT_EQ(t.text(0, true), nullptr);
}

TEST(ThemeSettingFile, ABrokenFileNamesTheFieldAtFault) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("pellimore-theme-test-" + std::to_string(::getpid()) + ".json");
    struct Case { const char* json; const char* fault; };
    // Each case gets one stage further: the wrong top-level type, then an object without its first
    // section, then a section whose value is not a colour.
    const Case cases[] = {
        {"[1]", "not a JSON object"},
        {"{}", "\"Background Image\" is missing"},
        {R"({"Background Image": {"backgroundColor1": "blue"}, "Text Control": {}})", "\"backgroundColor1\" needs a colour"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(path) << c.json;
        ThemeSetting t;
        std::string error;
        EXPECT_FALSE(ThemeSetting::Load(path.string(), t, error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(path.string(), 0), 0u) << error;
    }
    std::filesystem::remove(path);
    // A packager's or modder's file may be anything: it is refused before it is read.
    for (const HostileFile::Case& c : {HostileFile::Case{"a FIFO nobody writes", HostileFile::Kind::Fifo, ""},
                                       HostileFile::Case{"one byte over the limit", HostileFile::Kind::Oversize, ""}}) {
        HostileFile::make(path.string(), c, FileRead::MAX_SETTINGS_BYTES);
        ThemeSetting t;
        std::string error;
        // A plain blocking open of a FIFO waits for a writer, so a loader that lost its check
        // would hang here instead of failing the expectation.
        EXPECT_FALSE(ThemeSetting::Load(path.string(), t, error)) << c.name;
        EXPECT_EQ(error.rfind(path.string(), 0), 0u) << error;
    }
    std::filesystem::remove(path);
}

class Themes : public ::testing::Test {
protected:
    // Receivers are cleared before Register so that the changers' own registration survives, and
    // WorldNo is set before any button exists because new changers start from it.
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        EventListeners::clearReceivers();
        ThemeChanger::Register();
        ThemeChanger::WorldNo = 1;
        theme = ThemeSetting::Shipped();
    }
    void TearDown() override {
        FrameLoop::instance().resetForTests();
        EventListeners::clearReceivers();
        ThemeChanger::WorldNo = 1;
    }
    // Builds a button with its label on a child object. The targets are wired after the changer is
    // added, so step the driver once before reading colours.
    ThemeChanger* button(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* img = go->addComponent<Image>();
        GameObject* labelObj = GameObject::Create(std::string(name) + " label");
        labelObj->transform().setParent(&go->transform(), false);
        auto* label = labelObj->addComponent<Text>();
        auto* c = go->addComponent<ThemeChanger>();
        c->imgBackground = img;
        c->texts = {label, nullptr};  // an empty entry is skipped
        return c;
    }
    static Color background(ThemeChanger* c) { return c->imgBackground->color; }
    static Color text(ThemeChanger* c) { return c->texts[0]->color; }
    ThemeSetting theme;
    HeadlessDriver driver;
};

TEST_F(Themes, EveryChangerFollowsTheWorldEventAndLaterOnesStartWithIt) {
    ThemeChanger* a = button("A");
    driver.step();
    EXPECT_TRUE(SameColor(background(a), theme.backgroundColor1));
    EXPECT_TRUE(SameColor(text(a), theme.textColor1));

    // No step follows: changers that already exist must be recoloured before the event call
    // returns.
    EventListeners::WorldThemeChanged(2);
    EXPECT_TRUE(SameColor(background(a), theme.backgroundColor2));
    ThemeChanger* b = button("B");  // made after the change
    driver.step();
    EXPECT_TRUE(SameColor(background(b), theme.backgroundColor2));
    EXPECT_TRUE(SameColor(text(b), theme.textColor2));

    // A world without colours is refused: nothing changes, and changers made later agree.
    LogCapture log;
    EventListeners::WorldThemeChanged(4);
    EXPECT_TRUE(log.contains(LogKind::Warning, "world 4 has no colours"));
    EXPECT_EQ(ThemeChanger::WorldNo, 2);
    ThemeChanger* c = button("C");
    driver.step();
    EXPECT_TRUE(SameColor(background(a), theme.backgroundColor2));
    EXPECT_TRUE(SameColor(background(c), theme.backgroundColor2));
    EXPECT_EQ(ThemeChanger::ThemeChangers().size(), 3u);
    // The list is read again only after a step, by which time the destroyed changer must have left
    // it, taking the count from 3 to 2.
    GameObject::Destroy(&c->gameObject());
    driver.step();
    EXPECT_EQ(ThemeChanger::ThemeChangers().size(), 2u);
}

TEST_F(Themes, FocusHighlightsAndAPinnedTabStaysHighlightedUntilReleased) {
    ThemeChanger* tab = button("Tab");
    driver.step();
    tab->OnSelect();
    EXPECT_TRUE(SameColor(background(tab), theme.backgroundHightlightColor1));
    EXPECT_TRUE(SameColor(text(tab), theme.textHighlightColor1));
    tab->OnDeselect();
    EXPECT_TRUE(SameColor(background(tab), theme.backgroundColor1));

    tab->setAsSelected(true);
    tab->OnDeselect();  // the focus moves on; the shown world's tab stays lit
    EXPECT_TRUE(SameColor(background(tab), theme.backgroundHightlightColor1));
    EventListeners::WorldThemeChanged(3);
    EXPECT_TRUE(SameColor(background(tab), theme.backgroundHightlightColor3));
    // Focus has already gone, so releasing the pin drops straight to the plain colour, and to
    // world 3's, since the theme changed while the tab was pinned.
    tab->setAsSelected(false);
    EXPECT_TRUE(SameColor(background(tab), theme.backgroundColor3));
}

}  // namespace
