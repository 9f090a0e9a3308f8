#include "platform/sdl/text/SdlTextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace {

/// Textures kept per device; the least recently drawn go first.
constexpr size_t MAX_CACHED_TEXTURES = 2048;
/// Atlas pages are square, this many pixels a side; at most MAX_ATLAS_PAGES per device.
constexpr int ATLAS_PAGE_SIZE = 1024;
constexpr int MAX_ATLAS_PAGES = 4;
/// Runs larger than this (either side, pixels) keep a texture of their own.
constexpr int MAX_ATLAS_RUN = 512;
/// Transparent pixels between runs on a page, so filtering never reaches a neighbour.
constexpr int ATLAS_GAP = 1;

/// Runs of these characters only (a timer, an attempt counter) are drawn glyph by
/// glyph: their shapes do not join, and the fonts give digits one width.
bool drawnGlyphWise(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',' || c == '/' || c == '-' || c == ' ')) return false;
    return true;
}

int pixelSizeOf(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

bool breaksAnywhere(Script s) { return s == Script::Han; }

/// Thai vowels and tone marks drawn on, above or below the consonant before them.
bool isThaiFollower(char32_t cp) { return cp == 0x0E31 || (cp >= 0x0E33 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E); }
/// Thai vowels written before the consonant they belong to.
bool isThaiLeader(char32_t cp) { return cp >= 0x0E40 && cp <= 0x0E44; }

/// Splits text into clusters a line may break between: a character with its
/// marks, never after a Thai leading vowel.
std::vector<std::string> clustersOf(const std::string& text) {
    std::vector<std::string> out;
    bool glueNext = false;
    for (size_t pos = 0; pos < text.size();) {
        size_t at = pos;
        char32_t cp = ScriptRuns::DecodeUtf8(text, pos);
        bool attaches = ScriptRuns::ScriptOf(cp) == Script::Inherited || isThaiFollower(cp) || glueNext;
        if (out.empty() || !attaches) out.emplace_back();
        out.back().append(text, at, pos - at);
        glueNext = isThaiLeader(cp);
    }
    return out;
}

}  // namespace

/// An unbreakable piece of a line: a word with its trailing spaces, one CJK
/// character, or a line break.
struct SdlTextEngine::Piece {
    std::string text;
    FontFace face = FontFace::Sans;
    Script script = Script::Latin;
    float size = 0.0f;
    Color color;
    bool lineBreak = false;
    Vector2 extent;  ///< measured width and line height, canvas units
    float ascent = 0.0f;
};

SdlTextEngine::SdlTextEngine(std::vector<std::string> fontDirectories) : fonts_(std::move(fontDirectories)) {}

SdlTextEngine::~SdlTextEngine() { uninstall(); }

std::unique_ptr<SdlTextEngine> SdlTextEngine::create() {
    auto engine = std::make_unique<SdlTextEngine>();
    if (!engine->fonts().ready()) return nullptr;
    engine->install();
    return engine;
}

void SdlTextEngine::install() {
    TextEngine::setCurrent(this);
    TextDrawer::setCurrent(this);
    installed_ = true;
}

void SdlTextEngine::uninstall() {
    if (!installed_) return;
    if (TextEngine::current() == this) TextEngine::setCurrent(nullptr);
    if (TextDrawer::current() == this) TextDrawer::setCurrent(nullptr);
    installed_ = false;
}

std::vector<FontRun> SdlTextEngine::fontRuns(std::string_view utf8, std::string_view language, int* missing) {
    std::string lang(language.empty() ? std::string_view(defaultLanguage_) : language);
    auto runs = ScriptRuns::SplitIntoFontRuns(
        utf8, lang, [this](FontFace f, char32_t cp) { return fonts_.covers(f, cp); }, missing);
    // A face that is not there at all hands its run to the first face that is.
    for (FontRun& r : runs) {
        if (fonts_.available(r.face)) continue;
        for (int i = 0; i < FONT_FACE_COUNT; ++i)
            if (fonts_.available(static_cast<FontFace>(i))) { r.face = static_cast<FontFace>(i); break; }
    }
    return runs;
}

Vector2 SdlTextEngine::measure(const std::string& text, FontFace face, Script script, int pixelSize) {
    TTF_Font* f = fonts_.font(face, pixelSize);
    if (!f) return {};
    int w = 0, h = 0;
    TTF_SetFontScriptName(f, ScriptRuns::ShapingTag(script));
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

std::vector<SdlTextEngine::Piece> SdlTextEngine::piecesOf(const RichTextSpan& span, const std::string& language,
                                                         int& missing) {
    std::vector<Piece> pieces;
    int px = pixelSizeOf(span.size);
    int spanMissing = 0;
    for (const FontRun& run : fontRuns(span.text, language, &spanMissing)) {
        std::string_view text(span.text.data() + run.begin, run.end - run.begin);
        Piece cur{};
        auto push = [&] {
            if (cur.text.empty()) return;
            pieces.push_back(cur);
            cur.text.clear();
        };
        cur.face = run.face;
        cur.script = run.script;
        cur.size = span.size;
        cur.color = span.color;
        size_t pos = 0;
        bool sawSpace = false;
        while (pos < text.size()) {
            size_t at = pos;
            char32_t cp = ScriptRuns::DecodeUtf8(text, pos);
            std::string_view bytes = text.substr(at, pos - at);
            if (cp == '\r') {
                // CR LF (and a lone CR) end a line once.
                size_t peek = pos;
                if (peek < text.size() && ScriptRuns::DecodeUtf8(text, peek) == '\n') continue;
                cp = '\n';
            }
            if (cp < 0x20 && cp != '\n' && cp != '\t') continue;  // other controls draw nothing
            if (cp == '\n') {
                push();
                Piece br = cur;
                br.text.clear();
                br.lineBreak = true;
                pieces.push_back(br);
                sawSpace = false;
                continue;
            }
            bool space = cp == ' ' || cp == '\t' || cp == 0x3000;
            // A new word starts after spaces; CJK characters stand alone.
            if ((sawSpace && !space) || (breaksAnywhere(ScriptRuns::ScriptOf(cp)) && !cur.text.empty()))
                push();
            if (cp == '\t') cur.text += ' ';
            else cur.text.append(bytes);
            sawSpace = space;
            if (breaksAnywhere(ScriptRuns::ScriptOf(cp)) && pos < text.size()) {
                // Let closing punctuation stick to the character before it.
                size_t peek = pos;
                char32_t next = ScriptRuns::DecodeUtf8(text, peek);
                if (ScriptRuns::ScriptOf(next) != Script::Common) push();
            }
        }
        push();
    }
    missing += spanMissing;
    for (Piece& p : pieces) {
        if (p.lineBreak) {
            Vector2 m = measure("", p.face, p.script, px);
            p.extent = {0.0f, m.y};
        } else {
            p.extent = measure(p.text, p.face, p.script, px);
        }
        TTF_Font* f = fonts_.font(p.face, px);
        p.ascent = f ? static_cast<float>(TTF_FontAscent(f)) : 0.0f;
        // Pieces are measured at whole pixels; scale back to the span's exact size.
        float k = span.size / static_cast<float>(px);
        p.extent = p.extent * k;
        p.ascent *= k;
    }
    return pieces;
}

TextLayout SdlTextEngine::layout(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings) {
    TextLayout out;
    if (!fonts_.ready()) return out;
    std::vector<Piece> pieces;
    int missing = 0;
    for (const RichTextSpan& s : spans) {
        auto p = piecesOf(s, settings.language, missing);
        pieces.insert(pieces.end(), p.begin(), p.end());
    }
    out.missingGlyphs = missing;
    if (pieces.empty()) return out;

    const bool wrap = settings.wrap && settings.boxWidth > 0.0f;
    if (wrap) {
        // A word wider than the box (or Thai, written without spaces) breaks
        // between characters rather than running out of the box.
        std::vector<Piece> fitted;
        for (Piece& p : pieces) {
            if (p.lineBreak || p.extent.x <= settings.boxWidth) {
                fitted.push_back(p);
                continue;
            }
            int px = pixelSizeOf(p.size);
            float k = p.size / static_cast<float>(px);
            for (const std::string& c : clustersOf(p.text)) {
                Piece q = p;
                q.text = c;
                q.extent.x = measure(c, p.face, p.script, px).x * k;
                fitted.push_back(q);
            }
        }
        pieces.swap(fitted);
    }

    // Greedy line filling.
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        size_t runsEnd = 0;  ///< one past the line's last run in out.runs
    };
    std::vector<Line> lines(1);
    for (Piece& p : pieces) {
        if (p.lineBreak) {
            if (lines.back().pieces.empty()) lines.back().pieces.push_back(p);  // keeps the empty line's height
            lines.emplace_back();
            continue;
        }
        if (wrap && !lines.back().pieces.empty() && lines.back().width + p.extent.x > settings.boxWidth) {
            // Spaces at the end of a line that wrapped do not count.
            lines.emplace_back();
        }
        lines.back().width += p.extent.x;
        lines.back().pieces.push_back(p);
    }
    if (lines.back().pieces.empty() && lines.size() > 1) {
        // A trailing line break still adds a line of the last style's height.
        Piece last = pieces.back();
        last.text.clear();
        last.lineBreak = true;
        lines.back().pieces.push_back(last);
    }

    float y = 0.0f;
    float widest = 0.0f;
    const float spacing = settings.lineSpacing > 0.0f ? settings.lineSpacing : 1.0f;
    for (Line& line : lines) {
        // Merge neighbours of one style so shaping sees whole words and phrases.
        std::vector<Piece> merged;
        for (Piece& p : line.pieces) {
            if (p.lineBreak && !merged.empty()) continue;
            if (!merged.empty() && !merged.back().lineBreak && !p.lineBreak && merged.back().face == p.face &&
                merged.back().script == p.script && merged.back().size == p.size && merged.back().color == p.color) {
                merged.back().text += p.text;
                continue;
            }
            merged.push_back(p);
        }
        float width = 0.0f, height = 0.0f, ascent = 0.0f;
        for (Piece& p : merged) {
            if (!p.lineBreak) {
                int px = pixelSizeOf(p.size);
                // Trailing spaces of the last piece take no room at the line's end.
                std::string shown = p.text;
                if (&p == &merged.back() && wrap)
                    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                p.extent.x = measure(shown, p.face, p.script, px).x * (p.size / static_cast<float>(px));
            }
            width += p.lineBreak ? 0.0f : p.extent.x;
            height = std::max(height, p.extent.y);
            ascent = std::max(ascent, p.ascent);
        }
        line.width = width;
        widest = std::max(widest, width);
        float x = 0.0f;
        for (Piece& p : merged) {
            if (p.lineBreak || p.text.empty()) continue;
            TextLayoutRun run;
            run.text = p.text;
            run.face = static_cast<int>(p.face);
            run.script = static_cast<int>(p.script);
            run.size = p.size;
            run.color = p.color;
            run.position = {x, y + (ascent - p.ascent)};
            run.extent = p.extent;
            out.runs.push_back(run);
            x += p.extent.x;
        }
        line.runsEnd = out.runs.size();  // to align the line's runs below
        y += height * spacing;
    }
    // Align each line inside the box (or inside the widest line without a box).
    const float box = settings.boxWidth > 0.0f ? settings.boxWidth : widest;
    const float fx = AnchorFractionX(settings.alignment);
    size_t runIndex = 0;
    for (const Line& line : lines) {
        const float shift = (box - line.width) * fx;
        for (; runIndex < line.runsEnd; ++runIndex) out.runs[runIndex].position.x += shift;
    }
    out.size = {widest, y};
    out.lineCount = static_cast<int>(lines.size());
    return out;
}

const SdlTextEngine::CachedTexture* SdlTextEngine::texture(RenderDevice& device, const std::string& text,
                                                           FontFace face, Script script, int pixelSize) {
    if (device.serial() != cacheDevice_) {
        // Ids of another device mean nothing here (that device may be gone).
        cache_.clear();
        lru_.clear();
        pages_.clear();
        atlasRefused_ = false;
        cacheDevice_ = device.serial();
    }
    ++useTick_;
    // "face:script:size:text", built in a buffer kept between calls: every label
    // and every timer glyph looks itself up here on every frame.
    std::string& key = keyScratch_;
    key.clear();
    auto appendNumber = [&key](int v) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        key.append(digits, end);
        key += ':';
    };
    appendNumber(static_cast<int>(face));
    appendNumber(static_cast<int>(script));
    appendNumber(pixelSize);
    key += text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        if (it->second.page >= 0) pages_[static_cast<size_t>(it->second.page)].lastUse = useTick_;
        return &it->second;
    }
    TTF_Font* f = fonts_.font(face, pixelSize);
    if (!f) return nullptr;
    TTF_SetFontScriptName(f, ScriptRuns::ShapingTag(script));
    auto remember = [&](CachedTexture t) -> const CachedTexture* {
        if (cache_.size() >= MAX_CACHED_TEXTURES) {
            const std::string& oldest = lru_.back();
            if (auto it = cache_.find(oldest); it != cache_.end()) {
                // A run on a page leaves its space until the whole page is reclaimed.
                if (it->second.texture && it->second.page < 0) device.destroyTexture(it->second.texture);
                cache_.erase(it);
            }
            lru_.pop_back();
        }
        lru_.push_front(key);
        t.lru = lru_.begin();
        return &cache_.emplace(key, t).first->second;
    };
    int advance = 0;
    if (text.size() == 1) TTF_SizeUTF8(f, text.c_str(), &advance, nullptr);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        CachedTexture none;
        none.advance = advance;
        return remember(none);
    }  // e.g. only spaces: nothing to draw, and nothing to redo
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        Log::errorf("SdlTextEngine: cannot convert rendered text: {}", SDL_GetError());
        return nullptr;
    }
    // Only the inked box is kept: the empty rows above and below the glyphs
    // would otherwise be blended for nothing on every frame.
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    for (int row = 0; row < rgba->h; ++row) {
        const std::uint8_t* line = base + static_cast<size_t>(row) * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            if (line[col * 4 + 3] == 0) continue;
            x0 = std::min(x0, col);
            x1 = std::max(x1, col);
            y0 = std::min(y0, row);
            y1 = std::max(y1, row);
        }
    }
    CachedTexture t;
    t.advance = advance;
    if (x1 < 0) {
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return remember(t);  // nothing visible (a space): only its advance
    }
    t.offsetX = x0;
    t.offsetY = y0;
    t.width = x1 - x0 + 1;
    t.height = y1 - y0 + 1;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(t.width) * t.height * 4);
    for (int row = 0; row < t.height; ++row)
        std::memcpy(pixels.data() + static_cast<size_t>(row) * t.width * 4,
                    base + static_cast<size_t>(row + y0) * rgba->pitch + static_cast<size_t>(x0) * 4,
                    static_cast<size_t>(t.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (placeInAtlas(device, t, pixels.data())) {
        ++rasterised_;
        pages_[static_cast<size_t>(t.page)].keys.push_back(key);
        return remember(t);
    }
    t.texture = device.createTexture(t.width, t.height, pixels.data());
    if (t.texture == 0) return nullptr;
    ++rasterised_;
    return remember(t);
}

bool SdlTextEngine::placeInAtlas(RenderDevice& device, CachedTexture& t, const std::uint8_t* pixels) {
    if (atlasRefused_ || !device.updatesTextureRegions() || t.width > MAX_ATLAS_RUN || t.height > MAX_ATLAS_RUN) return false;
    const int w = t.width + ATLAS_GAP;
    const int h = t.height + ATLAS_GAP;
    // A shelf at most a quarter taller than the run (and 4 pixels), else a new shelf.
    auto findSpot = [&](AtlasPage& page, int& x, int& y) {
        for (Shelf& s : page.shelves) {
            if (s.height < h || s.height > h + std::max(4, h / 4) || s.nextX + w > ATLAS_PAGE_SIZE) continue;
            x = s.nextX;
            y = s.y;
            s.nextX += w;
            return true;
        }
        if (page.nextShelfY + h > ATLAS_PAGE_SIZE) return false;
        page.shelves.push_back({page.nextShelfY, h, w});
        x = 0;
        y = page.nextShelfY;
        page.nextShelfY += h;
        return true;
    };
    int x = 0, y = 0, pageIndex = -1;
    for (size_t i = 0; i < pages_.size() && pageIndex < 0; ++i)
        if (findSpot(pages_[i], x, y)) pageIndex = static_cast<int>(i);
    if (pageIndex < 0 && static_cast<int>(pages_.size()) < MAX_ATLAS_PAGES) {
        AtlasPage page;
        page.texture = device.createTexture(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, nullptr);
        if (page.texture == 0) {
            atlasRefused_ = true;
            return false;
        }
        pages_.push_back(std::move(page));
        pageIndex = static_cast<int>(pages_.size()) - 1;
        findSpot(pages_.back(), x, y);
    }
    if (pageIndex < 0) {
        pageIndex = reclaimPage(device);
        if (pageIndex < 0 || !findSpot(pages_[static_cast<size_t>(pageIndex)], x, y)) return false;
    }
    AtlasPage& page = pages_[static_cast<size_t>(pageIndex)];
    if (!device.updateTextureRegion(page.texture, RectInt{x, y, t.width, t.height}, pixels)) {
        // (Logged by the device.) This run keeps a texture of its own; a page it
        // was to open goes again, and without any page the atlas is given up.
        if (page.keys.empty() && pageIndex + 1 == static_cast<int>(pages_.size())) {
            device.destroyTexture(page.texture);
            pages_.pop_back();
        }
        if (pages_.empty()) atlasRefused_ = true;
        return false;
    }
    const float size = static_cast<float>(ATLAS_PAGE_SIZE);
    t.texture = page.texture;
    t.page = pageIndex;
    t.uv = DeviceRect(static_cast<float>(x) / size, static_cast<float>(y) / size, static_cast<float>(t.width) / size,
                      static_cast<float>(t.height) / size);
    page.lastUse = useTick_;
    return true;
}

int SdlTextEngine::reclaimPage(RenderDevice& device) {
    if (pages_.empty()) return -1;
    size_t oldest = 0;
    for (size_t i = 1; i < pages_.size(); ++i)
        if (pages_[i].lastUse < pages_[oldest].lastUse) oldest = i;
    AtlasPage& page = pages_[oldest];
    for (const std::string& key : page.keys) {
        auto it = cache_.find(key);
        // The run may have been dropped and made again on another page since.
        if (it == cache_.end() || it->second.page != static_cast<int>(oldest)) continue;
        lru_.erase(it->second.lru);
        cache_.erase(it);
    }
    page.keys.clear();
    page.shelves.clear();
    page.nextShelfY = 0;
    // Clear it, so the gaps between the next runs are transparent again.
    std::vector<std::uint8_t> clear(static_cast<size_t>(ATLAS_PAGE_SIZE) * ATLAS_PAGE_SIZE * 4, 0);
    device.updateTexture(page.texture, clear.data());
    return static_cast<int>(oldest);
}

void SdlTextEngine::draw(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale, Color tint) {
    drawScaled(device, layout, topLeft, scale, scale, tint);
}

void SdlTextEngine::drawScaled(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale,
                               float rasterScale, Color tint) {
    if (!(scale > 0.0f)) return;
    if (!(rasterScale > 0.0f)) rasterScale = scale;
    for (const TextLayoutRun& run : layout.runs) {
        const int exactPx = pixelSizeOf(run.size * scale);
        const int px = pixelSizeOf(run.size * rasterScale);
        // 1 when the raster is the size drawn; else the resting raster stretched.
        const float stretch = px == exactPx ? 1.0f : run.size * scale / static_cast<float>(px);
        Color c{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a};
        if (c.a <= 0.0f) continue;
        const auto face = static_cast<FontFace>(run.face);
        const auto script = static_cast<Script>(run.script);
        const Vector2 origin{topLeft.x + run.position.x * scale, topLeft.y + run.position.y * scale};
        if (drawnGlyphWise(run.text)) {
            drawGlyphWise(device, run, face, script, px, origin, c, stretch);
            continue;
        }
        const CachedTexture* t = texture(device, run.text, face, script, px);
        if (!t || t->texture == 0) continue;
        DeviceRect dst;
        if (stretch == 1.0f) {
            // Rounded to whole pixels: glyphs rasterised for the pixel grid stay sharp.
            dst = DeviceRect{std::round(origin.x) + static_cast<float>(t->offsetX),
                             std::round(origin.y) + static_cast<float>(t->offsetY), static_cast<float>(t->width),
                             static_cast<float>(t->height)};
        } else {
            dst = DeviceRect{origin.x + static_cast<float>(t->offsetX) * stretch,
                             origin.y + static_cast<float>(t->offsetY) * stretch,
                             static_cast<float>(t->width) * stretch, static_cast<float>(t->height) * stretch};
        }
        device.drawTexture(t->texture, dst, t->uv, c);
    }
}

void SdlTextEngine::drawGlyphWise(RenderDevice& device, const TextLayoutRun& run, FontFace face, Script script,
                                  int px, Vector2 origin, Color color, float stretch) {
    const bool exact = stretch == 1.0f;
    const float x0 = exact ? std::round(origin.x) : origin.x;
    const float y0 = exact ? std::round(origin.y) : origin.y;
    int pen = 0;  // raster pixels from the run's start
    std::string glyph(1, ' ');
    for (char ch : run.text) {
        glyph[0] = ch;
        const CachedTexture* t = texture(device, glyph, face, script, px);
        if (!t) return;
        if (t->texture != 0) {
            DeviceRect dst{x0 + static_cast<float>(pen + t->offsetX) * stretch,
                           y0 + static_cast<float>(t->offsetY) * stretch, static_cast<float>(t->width) * stretch,
                           static_cast<float>(t->height) * stretch};
            device.drawTexture(t->texture, dst, t->uv, color);
        }
        pen += t->advance;
    }
}

float SdlTextEngine::drawText(RenderDevice& device, const TextRun& run) {
    TextLayout l = layoutString(run.text, run.sizePx, run.color, run.language, false);
    draw(device, l, run.origin, 1.0f, Color::white());
    return l.size.x;
}

Vector2 SdlTextEngine::measureText(const TextRun& run) {
    return layoutString(run.text, run.sizePx, run.color, run.language, false).size;
}
