/*
 * Turns label markup into styled text spans in one left-to-right pass. Parse gathers plain
 * characters in a buffer and asks readTag about each '<'; a recognised opening or closing tag
 * first flushes the buffer under the style in force, then pushes to or pops from the size or
 * colour stack. Whatever readTag refuses goes into the buffer as text. StripTags runs the same
 * parser and joins the span texts, so both agree on what counts as a tag.
 */
#include "platform/widgets/RichText.h"

#include <charconv>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { OpenSize, OpenColor, CloseSize, CloseColor };

struct Tag {
    TagKind kind;
    size_t length = 0;      ///< characters consumed, '<' to '>' inclusive
    char sizeSign = 0;      ///< '+', '-' or 0 for an absolute size
    float sizeValue = 0.0f;
    Color color;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The whole string must be a number from 0 to 10000: "12px" fails because end stops at the 'p',
// and the negated comparison also turns down NaN.
std::optional<float> parseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !(v >= 0.0f) || v > 10000.0f) return std::nullopt;
    return v;
}

/// Reads a tag starting at markup[pos] == '<'; nullopt when it is not one we know.
std::optional<Tag> readTag(std::string_view markup, size_t pos) {
    size_t close = markup.find('>', pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = markup.substr(pos + 1, close - pos - 1);
    // A '<' inside means the first '<' was literal.
    if (body.find('<') != std::string_view::npos) return std::nullopt;
    Tag tag{};
    // With "<size=+4>" at pos 0, close is 8 and length is 9, the amount Parse skips.
    tag.length = close - pos + 1;
    if (equalsIgnoreCase(body, "/size")) { tag.kind = TagKind::CloseSize; return tag; }
    if (equalsIgnoreCase(body, "/color")) { tag.kind = TagKind::CloseColor; return tag; }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = body.substr(0, eq);
    std::string_view value = body.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (equalsIgnoreCase(name, "size")) {
        tag.kind = TagKind::OpenSize;
        // The sign is cut off before parsing, so "--5" leaves "-5", which parseNumber rejects, and
        // the tag stays text.
        if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
            tag.sizeSign = value[0];
            value.remove_prefix(1);
        }
        auto n = parseNumber(value);
        if (!n) return std::nullopt;
        tag.sizeValue = *n;
        return tag;
    }
    if (equalsIgnoreCase(name, "color")) {
        tag.kind = TagKind::OpenColor;
        auto c = RichText::ParseHexColor(value);
        if (!c) return std::nullopt;
        tag.color = *c;
        return tag;
    }
    return std::nullopt;
}

struct Style {
    float size;
    Color color;
};

}  // namespace

namespace RichText {

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    for (char c : hex)
        if (hexDigit(c) < 0) return std::nullopt;
    auto byteAt = [&](size_t i) { return static_cast<float>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])) / 255.0f; };
    // Multiplying by 17 repeats the digit: '8' gives 8 * 17 = 136, the same as "88" in the long
    // form.
    auto nibbleAt = [&](size_t i) { return static_cast<float>(hexDigit(hex[i]) * 17) / 255.0f; };
    switch (hex.size()) {
        case 6: return Color{byteAt(0), byteAt(2), byteAt(4), 1.0f};
        case 8: return Color{byteAt(0), byteAt(2), byteAt(4), byteAt(6)};
        case 3: return Color{nibbleAt(0), nibbleAt(1), nibbleAt(2), 1.0f};
        case 4: return Color{nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3)};
        default: return std::nullopt;
    }
}

std::vector<RichTextSpan> Parse(std::string_view markup, float baseSize, Color baseColor) {
    std::vector<RichTextSpan> spans;
    // Two stacks so that </size> and </color> each close their own kind even
    // when tags of the two kinds interleave.
    std::vector<float> sizes{baseSize};
    // The bottom entry of each stack is the base style and is never popped, so back() is always
    // valid.
    std::vector<Color> colors{baseColor};
    std::string pending;

    // Must run before a stack changes, because pending text belongs to the style it was read
    // under. In "a<color=#fff></color>b" the second flush finds nothing pending and the last one
    // merges 'b' into the span of 'a'.
    auto flush = [&] {
        if (pending.empty()) return;
        Style s{sizes.back(), colors.back()};
        if (!spans.empty() && spans.back().size == s.size && spans.back().color == s.color)
            spans.back().text += pending;
        else
            spans.push_back({pending, s.size, s.color});
        pending.clear();
    };

    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            pending += markup[i++];
            continue;
        }
        auto tag = readTag(markup, i);
        if (!tag) {
            // Only the '<' becomes text and scanning resumes right after it, so in "a <
            // <size=20>b" the second '<' is still tried as a tag.
            pending += markup[i++];
            continue;
        }
        switch (tag->kind) {
            case TagKind::OpenSize: {
                // An unsigned value replaces the size; a signed one is relative to the innermost
                // open size. Inside <size=20>, +4 gives 24 and -30 gives -10, which the MIN_SIZE
                // floor below raises to 1.
                float next = tag->sizeValue;
                if (tag->sizeSign == '+') next = sizes.back() + tag->sizeValue;
                if (tag->sizeSign == '-') next = sizes.back() - tag->sizeValue;
                flush();
                sizes.push_back(std::max(next, MIN_SIZE));
                break;
            }
            case TagKind::OpenColor:
                flush();
                colors.push_back(tag->color);
                break;
            case TagKind::CloseSize:
                // Only the base entry is left, so the tag is kept as text; the style does not
                // change and no flush is needed.
                if (sizes.size() == 1) { pending.append(markup.substr(i, tag->length)); break; }
                flush();
                sizes.pop_back();
                break;
            case TagKind::CloseColor:
                if (colors.size() == 1) { pending.append(markup.substr(i, tag->length)); break; }
                flush();
                colors.pop_back();
                break;
        }
        i += tag->length;
    }
    flush();
    return spans;
}

std::string StripTags(std::string_view markup) {
    std::string out;
    for (const auto& s : Parse(markup, 10.0f, Color::white())) out += s.text;
    return out;
}

}  // namespace RichText
