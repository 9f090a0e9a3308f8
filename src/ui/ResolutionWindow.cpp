/*
 * Lays out one button for each entry of Sizes() and a Close button after them. A press passes the
 * size to SettingsWindow and hides the window; focusTarget goes the other way, from the current
 * width to a button. Both rest on buttons having the same order and count as Sizes(), which the
 * single loop in Build ensures.
 */
#include "ui/ResolutionWindow.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "shell/SettingsWindow.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"

namespace {
// Layout, canvas units: two columns of four.
constexpr Vector2 PANEL_SIZE{620.0f, 480.0f};
constexpr UiKit::Grid GRID{2, {260.0f, 56.0f}, {280.0f, 72.0f}, -110.0f};
}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<ResolutionWindow::Size>& ResolutionWindow::Sizes() {
    static const std::vector<Size> sizes = {{1920, 1080}, {1600, 900}, {1376, 774}, {1280, 720},
                                            {1024, 576},  {960, 540},  {864, 486},  {800, 450}};
    return sizes;
}

ResolutionWindow* ResolutionWindow::Build(GameObject* canvas) {
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Resolution", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    auto* w = p->addComponent<ResolutionWindow>();
    Instance = w;
    UiKit::makeLabel(p, "Title", {0, -PANEL_SIZE.y * 0.5f + 40.0f}, {500, 56}, 40)->text = UiTerms::text("Resolution");
    // The listeners test this Ref first, so a press does nothing once the window is gone.
    Ref<ResolutionWindow> ref(w);
    std::vector<Button*> grid;
    for (std::size_t i = 0; i < Sizes().size(); ++i) {
        const Size s = Sizes()[i];
        Button* b = UiKit::makeButton(p, std::to_string(s.width) + "x" + std::to_string(s.height),
                                      std::to_string(s.width) + " x " + std::to_string(s.height),
                                      GRID.at(static_cast<int>(i)), GRID.cell);
        b->onClick.addListener([ref, s] {
            if (!ref) return;
            SettingsWindow::SetResolution(s.width, s.height);
            ref->hide(false);
        });
        w->buttons.emplace_back(b);
        grid.push_back(b);
    }
    w->btnClose = UiKit::makeButton(p, "Close", UiTerms::text("Close"),
                                    {0, GRID.yAfter(static_cast<int>(Sizes().size()))}, GRID.cell);
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide(false);
    });
    UiKit::navigateGrid(grid, GRID, w->btnClose.get());
    w->bindPanel(panel);
    return w;
}

void ResolutionWindow::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Compares widths alone, which is enough because no two entries share one: 1280 gives index 3, the
// 1280x720 button.
Selectable* ResolutionWindow::focusTarget() {
    const int width = SettingsWindow::GetResolution().width;
    for (std::size_t i = 0; i < Sizes().size(); ++i)
        if (Sizes()[i].width == width) return buttons[i].get();
    return nullptr;
}
