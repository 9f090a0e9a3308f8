/*
 * Decodes a whole PNG in memory and counts its colours in stages: the chunk walk verifies the file
 * and gathers palette and compressed data, zlib inflates that into filtered rows, unfilter
 * restores the bytes, and a set of packed RGBA values gives the count. Each stage relies on the
 * checks before it, so their order matters. The first failure ends the work with an error and
 * leaves the size and count at zero. blankReason then turns either result into a message.
 */
#include "app/PngColours.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>

namespace PngColours {
namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// Largest side we read (pixels): the window's own limit, so a damaged header
/// cannot ask for gigabytes.
constexpr std::uint32_t MAX_SIDE = 16384;

enum ColourType : std::uint8_t { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGBA = 6 };

// Puts the most significant byte first whatever the machine's own order: 00 00 01 00 gives 256.
// The caller must make sure four bytes are there.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

/// Bytes per pixel at 8 bits per channel; 0 for a colour type PNG does not have.
int bytesPerPixel(std::uint8_t type) {
    switch (type) {
        case GREY: return 1;
        case RGB: return 3;
        // One byte here is an index into the palette, not a colour.
        case PALETTE: return 1;
        case GREY_ALPHA: return 2;
        case RGBA: return 4;
        default: return 0;
    }
}

// Picks whichever of left (a), above (b) and above-left (c) lies nearest to a + b - c; ties go to
// a, then b, as the format demands. With a = 10, b = 20, c = 12 the target is 18, the distances
// are 8, 2 and 6, and b wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

/// Undoes the row filters in place; false on an unknown filter type.
bool unfilter(std::vector<std::uint8_t>& data, std::size_t rows, std::size_t rowBytes, std::size_t bpp) {
    // A filter byte stands before the pixels of every row.
    const std::size_t stride = rowBytes + 1;
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = &data[y * stride + 1];
        const std::uint8_t* up = y > 0 ? &data[(y - 1) * stride + 1] : nullptr;
        const std::uint8_t filter = data[y * stride];
        // Runs left to right and top to bottom because each prediction needs neighbours that are
        // already restored. Going back bpp bytes reaches the same channel of the pixel before;
        // neighbours outside the picture count as 0.
        for (std::size_t x = 0; x < rowBytes; ++x) {
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int b = up ? up[x] : 0;
            const int c = (up && x >= bpp) ? up[x - bpp] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                // The sum is taken as int, so 200 and 100 average to 150 instead of wrapping
                // first.
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = paeth(a, b, c); break;
                default: return false;
            }
            // Wraps modulo 256 on purpose: 250 plus a prediction of 10 gives 4.
            row[x] = static_cast<std::uint8_t>(row[x] + predicted);
        }
    }
    return true;
}

}  // namespace

Count count(const std::string& path) {
    Count out;
    auto fail = [&](const std::string& what) {
        out.error = fmt::format("{}: {}", path, what);
        return out;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.size() < SIGNATURE.size() || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), file.begin()))
        return fail("is not a PNG file (no PNG signature)");

    std::uint32_t width = 0, height = 0;
    std::uint8_t type = 0;
    bool header = false, end = false;
    std::vector<std::uint8_t> compressed;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::size_t at = SIGNATURE.size();
    while (!end) {
        // An empty chunk still takes 12 bytes: length, type and checksum, four each. Here at never
        // passes the file's end, so the subtraction cannot wrap.
        if (file.size() - at < 12) return fail("ends inside a chunk (the file is cut short)");
        const std::uint32_t length = be32(&file[at]);
        if (length > file.size() - at - 12) return fail("ends inside a chunk (the file is cut short)");
        const std::uint8_t* chunkType = &file[at + 4];
        const std::uint8_t* data = &file[at + 8];
        const std::uint32_t crc = be32(data + length);
        // The checksum covers the type and the data but not the length field, hence length + 4.
        if (crc32(0, chunkType, length + 4) != crc)
            return fail(fmt::format("chunk at byte {} fails its checksum (the file is damaged)", at));
        const std::string name(reinterpret_cast<const char*>(chunkType), 4);
        if (name == "IHDR") {
            if (length != 13) return fail("has a header of the wrong length");
            width = be32(data);
            height = be32(data + 4);
            const std::uint8_t depth = data[8];
            type = data[9];
            if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
                return fail(fmt::format("is {} x {} pixels; 1 to {} a side is read", width, height, MAX_SIDE));
            if (depth != 8 || bytesPerPixel(type) == 0)
                return fail(fmt::format("has bit depth {} and colour type {}; only 8 bits per channel is read",
                                        depth, type));
            if (data[12] != 0) return fail("is interlaced; only non-interlaced pictures are read");
            header = true;
        } else if (!header) {
            return fail("does not start with its header chunk");
        } else if (name == "PLTE") {
            for (std::uint32_t i = 0; i + 2 < length; i += 3) palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (name == "IDAT") {
            // One zlib stream may be split over several chunks, so the pieces are joined before
            // inflating.
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            end = true;
        }
        // Chunks of other kinds are stepped over, though their checksums were still verified.
        at += 12 + std::size_t{length};
    }
    if (type == PALETTE && palette.empty()) return fail("has a palette colour type but no palette");

    const auto bpp = static_cast<std::size_t>(bytesPerPixel(type));
    const std::size_t rowBytes = width * bpp;
    // The exact inflated size, filter bytes included: a 2 x 2 RGB picture needs 2 * (6 + 1) = 14
    // bytes.
    std::vector<std::uint8_t> pixels(std::size_t{height} * (rowBytes + 1));
    uLongf size = static_cast<uLongf>(pixels.size());
    const int z = uncompress(pixels.data(), &size, compressed.data(), static_cast<uLong>(compressed.size()));
    // Z_OK with a smaller size means too few bytes; Z_BUF_ERROR covers data that does not fit the
    // buffer.
    if (z != Z_OK || size != pixels.size())
        return fail(z == Z_OK || z == Z_BUF_ERROR ? "holds the wrong amount of picture data"
                                                  : "holds picture data that does not decompress");
    if (!unfilter(pixels, height, rowBytes, bpp)) return fail("uses a row filter PNG does not have");

    std::unordered_set<std::uint32_t> colours;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = &pixels[y * (rowBytes + 1) + 1];
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * bpp;
            // Alpha stays 255 for the types whose pixels carry none.
            std::uint8_t r = 0, g = 0, b = 0, a = 255;
            switch (type) {
                case GREY: r = g = b = p[0]; break;
                case GREY_ALPHA: r = g = b = p[0]; a = p[1]; break;
                case RGB: r = p[0]; g = p[1]; b = p[2]; break;
                case RGBA: r = p[0]; g = p[1]; b = p[2]; a = p[3]; break;
                case PALETTE:
                    if (p[0] >= palette.size()) return fail("uses a colour its palette does not have");
                    r = palette[p[0]][0]; g = palette[p[0]][1]; b = palette[p[0]][2];
                    break;
                default: break;
            }
            // Packs the four channels into one key, so opaque red becomes 0xFF0000FF and pixels
            // differing only in alpha count separately.
            colours.insert((std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a);
        }
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.colours = colours.size();
    return out;
}

std::string blankReason(const Count& c) {
    // Must come first: a failed read has zero colours and would otherwise be reported as blank.
    if (!c.error.empty()) return c.error;
    if (c.colours >= MIN_COLOURS) return "";
    return fmt::format("{} colour{} only; a drawn frame has at least {} (is the picture blank?)", c.colours,
                       c.colours == 1 ? "" : "s", MIN_COLOURS);
}

}  // namespace PngColours
