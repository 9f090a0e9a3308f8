#include "app/GalleryContactSheet.h"

#include <algorithm>

#include "platform/render/RenderDevice.h"
#include "platform/render/TextDrawer.h"

namespace {

/// The label band's height as a share of the frame's: 1/12 of 720 px is 60 px,
/// 15 px on the sheet, the text in it 11 px tall there: small but sharp.
constexpr float BAND_SHARE = 1.0f / 12.0f;
/// The label's size as a share of the band's height.
constexpr float TEXT_SHARE = 0.75f;
/// The label's left margin in band heights.
constexpr float TEXT_MARGIN_SHARE = 0.3f;
/// The band: near-black at 85 % cover, under white text far above 7:1 on any sky.
constexpr Color BAND_COLOUR{0.02f, 0.02f, 0.04f, 0.85f};
/// Pixels between cells and around the sheet, and their colour (a dark grey
/// that no level's sky uses, so the cells' edges show).
constexpr int GAP = 8;
constexpr std::uint8_t GAP_GREY = 40;
constexpr int CHANNELS = 4;  // RGBA

}  // namespace

bool GalleryContactSheet::add(RenderDevice& device, const std::string& label, int world) {
    const auto w = static_cast<float>(device.targetWidth()), h = static_cast<float>(device.targetHeight());
    const float band = h * BAND_SHARE;
    device.fillRect(DeviceRect(0, h - band, w, band), BAND_COLOUR);
    TextRun run;
    run.text = label;
    run.sizePx = band * TEXT_SHARE;
    run.color = Color::white();
    run.origin = {band * TEXT_MARGIN_SHARE, h - band + (band - run.sizePx) / 2};
    device.drawText(run);

    std::vector<std::uint8_t> frame;
    int fw = 0, fh = 0;
    if (!device.readPixels(frame, fw, fh)) return false;

    Cell cell;
    cell.width = fw / SHRINK;
    cell.height = fh / SHRINK;
    if (cell.width <= 0 || cell.height <= 0) return false;
    // A box average of SHRINK × SHRINK pixels per cell pixel: no aliasing of
    // the thin spikes and ground edges a point sample would drop.
    cell.rgba.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height) * CHANNELS, 0);
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            for (int c = 0; c < CHANNELS; ++c) {
                int sum = 0;
                for (int dy = 0; dy < SHRINK; ++dy)
                    for (int dx = 0; dx < SHRINK; ++dx)
                        sum += frame[(static_cast<size_t>(y * SHRINK + dy) * static_cast<size_t>(fw) +
                                      static_cast<size_t>(x * SHRINK + dx)) * CHANNELS + static_cast<size_t>(c)];
                cell.rgba[(static_cast<size_t>(y) * static_cast<size_t>(cell.width) + static_cast<size_t>(x)) * CHANNELS +
                          static_cast<size_t>(c)] =
                    c == CHANNELS - 1 ? 255 : static_cast<std::uint8_t>(sum / (SHRINK * SHRINK));  // opaque
            }

    if (world != lastWorld_ || nextColumn_ == COLUMNS) {
        ++nextRow_;
        nextColumn_ = 0;
        lastWorld_ = world;
    }
    cell.column = nextColumn_++;
    cell.row = nextRow_;
    cells_.push_back(std::move(cell));
    return true;
}

std::vector<std::uint8_t> GalleryContactSheet::compose(int& width, int& height) const {
    width = height = 0;
    if (cells_.empty()) return {};
    int cellW = 0, cellH = 0, columns = 0, rows = 0;
    for (const Cell& c : cells_) {
        cellW = std::max(cellW, c.width);
        cellH = std::max(cellH, c.height);
        columns = std::max(columns, c.column + 1);
        rows = std::max(rows, c.row + 1);
    }
    width = GAP + columns * (cellW + GAP);
    height = GAP + rows * (cellH + GAP);
    std::vector<std::uint8_t> sheet(static_cast<size_t>(width) * static_cast<size_t>(height) * CHANNELS, GAP_GREY);
    for (size_t i = CHANNELS - 1; i < sheet.size(); i += CHANNELS) sheet[i] = 255;  // opaque
    for (const Cell& c : cells_) {
        const int left = GAP + c.column * (cellW + GAP), top = GAP + c.row * (cellH + GAP);
        for (int y = 0; y < c.height; ++y)
            std::copy_n(c.rgba.begin() + static_cast<std::ptrdiff_t>(y) * c.width * CHANNELS, c.width * CHANNELS,
                        sheet.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left) * CHANNELS);
    }
    return sheet;
}
