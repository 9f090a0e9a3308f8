#pragma once
// The gallery's contact sheet: the start frame of every shipped level, each
// shrunk to a quarter of the window's size and labelled with its level, in one
// grid picture, so a designer sees the whole catalogue's variety (and whether
// every start reads: player, hazards, goal) at a glance. Each world begins a
// new row.
#include <cstdint>
#include <string>
#include <vector>

class RenderDevice;

class GalleryContactSheet {
public:
    /// Cells per row: ten quarter-size frames of a 1280-pixel window make a
    /// 3,200-pixel sheet, about what an image viewer shows at once when zoomed out.
    static constexpr int COLUMNS = 10;
    /// Each frame is shrunk by this factor on each side (a 2 × 2… 4 × 4 box
    /// average): at 1280 × 720 a cell is 320 × 180, the player about 5 px.
    static constexpr int SHRINK = 4;

    /// Labels the frame the device has just drawn (a dark band along its bottom
    /// with the level's name, in the game's own font, large enough to read
    /// after shrinking) and keeps a shrunk copy. world starts a new row when it
    /// differs from the last frame's. false when the frame cannot be read back.
    bool add(RenderDevice& device, const std::string& label, int world);

    int count() const { return static_cast<int>(cells_.size()); }

    /// The grid: RGBA rows, top down; a gap of the backdrop colour between
    /// cells. Empty (0 × 0) without any frame.
    std::vector<std::uint8_t> compose(int& width, int& height) const;

private:
    struct Cell {
        int column = 0, row = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Cell> cells_;
    int lastWorld_ = 0;
    int nextColumn_ = 0, nextRow_ = -1;
};
