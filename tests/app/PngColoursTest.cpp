// The gallery's read-back check of a screenshot: colours counted through every
// PNG row filter, a one-colour (blank) picture refused, damaged files named.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "app/PngColours.h"

namespace {

// PNG stores its integers with the most significant byte first, so 40 becomes 0, 0, 0, 40 whatever
// the machine's own byte order.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts the data alone, while the checksum covers the type and the data. That is
// why both are joined in `body` first. `type` must have at least four characters, as exactly four
// are read.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Picks whichever of left (a), above (b) and above left (c) is nearest to a + b - c. With a = 10,
// b = 20, c = 15 the estimate is 15, so c wins. Ties go to a, then b; a decoder settles them in
// the same order, so changing it would corrupt the rows.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

/// An 8-bit RGB or RGBA PNG of pixels (row by row), every row written with filter.
std::vector<std::uint8_t> encode(int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                                 int filter) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // At 8 bits a channel, one pixel takes as many bytes as it has channels, so stepping back
    // `bpp` bytes reaches the same channel of the pixel to the left.
    const auto bpp = static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Every row starts with a byte naming its filter, so `raw` holds rowBytes + 1 bytes for
        // each row.
        raw.push_back(static_cast<std::uint8_t>(filter));
        const std::uint8_t* row = &pixels[static_cast<std::size_t>(y) * rowBytes];
        const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t x = 0; x < rowBytes; ++x) {
            // Neighbours are taken from the unfiltered pixels, which is what a decoder has rebuilt
            // by then. Those outside the picture, left of the first pixel or above the first row,
            // count as 0.
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int b = up ? up[x] : 0;
            const int c = up && x >= bpp ? up[x - bpp] : 0;
            // The average is worked out in int, so 200 and 100 give 150 instead of wrapping at 256
            // before the division.
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
            // The difference is kept modulo 256: a pixel of 5 predicted as 10 is stored as 251,
            // and adding 10 back gives 5 again.
            raw.push_back(static_cast<std::uint8_t>(row[x] - predicted));
        }
    }
    // `size` goes in as the room available, enough for the worst case, and comes back as the
    // length really used, to which the buffer is then trimmed.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    packed.resize(size);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

/// width × height pixels with `colours` distinct values, in a pattern that
/// makes every filter predict something different from the pixel.
std::vector<std::uint8_t> picture(int width, int height, int channels, int colours) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The second channel, 255 - i, alone keeps the values apart, so `colours` may be at
            // most 256. The picture must also be large enough for i to reach every value below
            // `colours`.
            const int i = (x * 7 + y * 13) % colours;
            px.push_back(static_cast<std::uint8_t>(i * 37));
            px.push_back(static_cast<std::uint8_t>(255 - i));
            px.push_back(static_cast<std::uint8_t>(i / 2));
            // Alpha is constant, so it adds no colours and both channel counts expect the same
            // total.
            if (channels == 4) px.push_back(255);
        }
    return px;
}

class PngColoursTest : public ::testing::Test {
protected:
    // The process id and test name keep tests running at the same time out of each other's
    // folders, which TearDown deletes whole.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("png-colours-" + std::to_string(::getpid()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is handed out. Writing the same name again replaces the old
        // content.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(PngColoursTest, CountsEveryColourThroughEachRowFilter) {
    for (int channels : {3, 4})
        for (int filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE("channels " + std::to_string(channels) + ", filter " + std::to_string(filter));
            const std::string path = write("p.png", encode(40, 30, channels, picture(40, 30, channels, 100), filter));
            const PngColours::Count c = PngColours::count(path);
            EXPECT_EQ(c.error, "");
            EXPECT_EQ(c.width, 40);
            EXPECT_EQ(c.height, 30);
            EXPECT_EQ(c.colours, 100u);
            EXPECT_EQ(PngColours::blankReason(c), "");
        }
}

TEST_F(PngColoursTest, RefusesAPictureWithFewerColoursThanADrawnFrame) {
    struct Case {
        int colours;
        bool blank;
    };
    // 63 and 64 sit on either side of the limit: 64 colours is the smallest count accepted as a
    // drawn picture.
    for (const Case& k : {Case{1, true}, Case{63, true}, Case{64, false}}) {
        SCOPED_TRACE(k.colours);
        const std::string path = write("p.png", encode(64, 64, 4, picture(64, 64, 4, k.colours), 4));
        const PngColours::Count c = PngColours::count(path);
        EXPECT_EQ(c.colours, static_cast<std::size_t>(k.colours));
        EXPECT_EQ(PngColours::blankReason(c).empty(), !k.blank) << PngColours::blankReason(c);
    }
}

TEST_F(PngColoursTest, NamesTheFileAndWhatIsWrong) {
    const std::vector<std::uint8_t> good = encode(8, 8, 3, picture(8, 8, 3, 64), 0);
    // The last 20 bytes are the 12-byte IEND chunk, the 4-byte IDAT checksum and 4 bytes of image
    // data, so the file ends inside IDAT.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 20);
    std::vector<std::uint8_t> damaged = good;
    // The signature takes 8 bytes and IHDR 25, so IDAT starts at 33 and its data at 41, after
    // length and type. Byte 45 is the fifth of that data.
    damaged[45] ^= 0xff;  // inside the image data: its checksum no longer matches
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"text.png", {'h', 'e', 'l', 'l', 'o'}, "not a PNG file"},
        {"cut.png", cut, "cut short"},
        {"damaged.png", damaged, "checksum"},
    };
    for (const Case& k : cases) {
        const std::string path = write(k.name, k.bytes);
        const PngColours::Count c = PngColours::count(path);
        EXPECT_NE(c.error.find(path), std::string::npos) << c.error;
        EXPECT_NE(c.error.find(k.says), std::string::npos) << c.error;
        // When a file could not be read, the blank check passes on the read error itself, not a
        // verdict on colours.
        EXPECT_EQ(PngColours::blankReason(c), c.error);
    }
    EXPECT_NE(PngColours::count((dir / "missing.png").string()).error.find("cannot be opened"), std::string::npos);
}

}  // namespace
