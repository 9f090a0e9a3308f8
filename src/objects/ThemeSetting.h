#pragma once
// The interface colours of the three worlds: a background and a text colour
// per world, each in a normal and a highlighted (selected) variant. Shipped in
// assets/worlds/ThemeSetting.json; the field names are the asset's own
// ("Hightlight" in the background fields, "Highlight" in the text fields).
#include <string>

#include "platform/core/Math.h"

struct ThemeSetting {
    // "Background Image"
    Color backgroundColor1, backgroundHightlightColor1;
    Color backgroundColor2, backgroundHightlightColor2;
    Color backgroundColor3, backgroundHightlightColor3;
    // "Text Control"
    Color textColor1, textHighlightColor1;
    Color textColor2, textHighlightColor2;
    Color textColor3, textHighlightColor3;

    /// The colours of world 1, 2 or 3; nullptr for any other world.
    const Color* background(int worldNo, bool selected) const;
    const Color* text(int worldNo, bool selected) const;

    /// Reads a theme file; false with error naming the file and the field at fault.
    static bool Load(const std::string& path, ThemeSetting& out, std::string& error);
    /// The shipped theme, read once. A broken file is reported and leaves
    /// near-white text on a dark grey, readable in every world.
    static const ThemeSetting& Shipped();
};
