#pragma once
// How the game's windows are put together from widgets, in one place so every
// window looks alike: a canvas 720 units high whatever the window's shape, dark
// panels, near-white labels that shrink to fit, and buttons that show focus
// with a bright frame for pad and keyboard play.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/widgets/LayoutMath.h"

class AnimatedPanel;
class Button;
class GameObject;
class IconShape;
class Image;
class StarShape;
class Text;

namespace UiKit {

/// Canvas units of the layout's height; the width follows the window's shape
/// (960 at 4:3, 1280 at 16:9, 1680 at 21:9).
inline constexpr float CANVAS_HEIGHT = 720.0f;
/// Narrowest canvas a window must fit: 4:3, less a margin each side (units).
inline constexpr float NARROWEST_WIDTH = 960.0f;

// Colours. Text on backings stays above 4.5:1 contrast (about 15:1 here).
inline constexpr Color INK{0.95f, 0.96f, 1.0f, 1.0f};
inline constexpr Color INK_DIM{0.78f, 0.81f, 0.9f, 1.0f};
inline constexpr Color BACKING{0.07f, 0.08f, 0.12f, 1.0f};
inline constexpr Color BUTTON{0.16f, 0.18f, 0.26f, 1.0f};
inline constexpr Color BUTTON_PRESSED{0.26f, 0.29f, 0.4f, 1.0f};
/// The earned stars and the new best: a pale gold, apart from the player's warm yellow.
inline constexpr Color ACCENT{1.0f, 0.89f, 0.55f, 1.0f};
/// The frame of the focused button: near-white, the brightest thing on a window.
inline constexpr Color FOCUS = INK;
/// The dim over the level behind a window.
inline constexpr Color OVERLAY{0.0f, 0.0f, 0.02f, 0.6f};

/// A root canvas scaled to CANVAS_HEIGHT units high, drawn at sortingOrder.
GameObject* makeCanvas(const std::string& name, int sortingOrder);
/// A child object with a rect pinned at the parent's centre, offset (y down) and sized in units.
GameObject* makeRect(GameObject* parent, const std::string& name, Vector2 centreOffset, Vector2 size);
/// A dark panel with an AnimatedPanel (pop and fade in, fade out).
AnimatedPanel* makePanel(GameObject* parent, const std::string& name, Vector2 size);
/// A near-white label that shrinks its font to fit its rect.
Text* makeLabel(GameObject* parent, const std::string& name, Vector2 centreOffset, Vector2 size, float fontSize,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = INK);
/// A button with a label; its frame lights up while it has focus or the pointer is over it.
Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 centreOffset,
                   Vector2 size);
/// The face colours of a button made by makeButton (at rest, and while pressed).
void setButtonColors(Button* button, Color face, Color pressed);
/// The text of a button made by makeButton.
Text* buttonLabel(Button* button);
/// A drawn star (filled, or an outline).
StarShape* makeStar(GameObject* parent, const std::string& name, Vector2 centreOffset, float size, bool outline);
/// A drawn pictogram (a padlock or a bulb), size units high, in color.
IconShape* makeIcon(GameObject* parent, const std::string& name, Vector2 centreOffset, float size, int kind,
                    Color color);

/// A grid of equal buttons, filled row by row, centred across; the first row's
/// centre at firstY (units, y down). Returns each cell's centre offset.
struct Grid {
    int columns = 1;
    Vector2 cell;       ///< button size, units
    Vector2 step;       ///< centre-to-centre distance across and down, units
    float firstY = 0.0f;

    Vector2 at(int index) const;
    /// The y of the row after the last of count buttons.
    float yAfter(int count) const;
};
/// Pad and keyboard navigation over buttons laid out by grid: arrows move by row and
/// column; down from the last row (or right from the end) reaches below, up from below
/// returns to the grid's last button. below may be null.
void navigateGrid(const std::vector<Button*>& buttons, const Grid& grid, Button* below);

/// Pad and keyboard navigation between these buttons only, left-right (horizontal)
/// or up-down, so focus never leaves the window for what lies behind it.
void chain(const std::vector<Button*>& buttons, bool horizontal);
/// A full-screen image under parent.
Image* makeFullScreen(GameObject* parent, const std::string& name, Color color);

}  // namespace UiKit
