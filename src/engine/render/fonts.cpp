/*
 * Measures text, breaks it into lines and renders lines to white textures, loading fonts on first
 * use. Line, Metrics and LineWidth ask Font for an opened font; Font caches these and has LoadFace
 * read each face's file once. Layout decides its breaks with LineWidth. All of them share one
 * State, which Shutdown empties so that the next call loads again. When a font cannot be had, the
 * error is logged and callers get an empty or zero result.
 */
#include "engine/render/fonts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "engine/core/paths.h"

namespace Engine {

namespace {

struct LineEntry {
    Texture texture;
    uint64_t lastUse = 0;
};

// In the arrays, index 0 is the regular face and 1 the bold one. The fonts read their glyphs
// straight from data, so those bytes must stay in place as long as any font is open.
struct State {
    std::string files[2];
    bool filesChosen = false;  // by SetFontFiles; else found on first use
    std::vector<char> data[2];
    bool loaded[2] = {false, false};
    bool failed[2] = {false, false};
    bool ttfStarted = false;
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts;
    std::map<std::tuple<std::string, bool, int, int>, LineEntry> lines;
    uint64_t useCounter = 0;
};

State& S() {
    static State s;
    return s;
}

// Both outcomes are remembered: a loaded face returns at once, and a failed one is neither retried
// nor logged again until Shutdown. If the library itself does not start, both faces are marked as
// failed.
bool LoadFace(bool bold) {
    auto& s = S();
    int i = bold ? 1 : 0;
    if (s.loaded[i]) return true;
    if (s.failed[i]) return false;
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            spdlog::error("Text is off: the font library did not start ({})", TTF_GetError());
            s.failed[0] = s.failed[1] = true;
            return false;
        }
        s.ttfStarted = true;
    }
    // Files given through SetFontFiles are never replaced by a search, so an empty name there ends
    // in the error below.
    if (!s.filesChosen && s.files[i].empty()) s.files[i] = Fonts::FindFontFile(bold);
    if (s.files[i].empty()) {
        spdlog::error("Text is off: no DejaVu Sans{} font was found (install fonts-dejavu-core)", bold ? " Bold" : "");
        s.failed[i] = true;
        return false;
    }
    std::ifstream in(s.files[i], std::ios::binary);
    if (!in) {
        spdlog::error("Text is off: cannot open the font file {} (install fonts-dejavu-core)", s.files[i]);
        s.failed[i] = true;
        return false;
    }
    s.data[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.loaded[i] = true;
    return true;
}

// The outline width is a setting of the opened font, so it is part of the key and each width gets
// a font of its own.
TTF_Font* Font(bool bold, int px, int outline) {
    auto& s = S();
    px = std::clamp(px, 1, Fonts::MAX_PIXEL_SIZE);
    auto key = std::make_tuple(bold, px, outline);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    if (!LoadFace(bold)) return nullptr;
    auto& bytes = S().data[bold ? 1 : 0];
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The argument 1 hands rw over to SDL_ttf, which closes it; the bytes behind it still belong
    // to State.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) {
        spdlog::error("Cannot open the {} face at {} px: {}", bold ? "bold" : "regular", px, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    s.fonts[key] = f;
    return f;
}

// Byte length of the UTF-8 sequence starting with c.
size_t Utf8Length(unsigned char c) {
    // Stray continuation bytes and invalid lead bytes count as one byte, so a caller stepping
    // through text always advances. A lead byte of 0xC3 shifted right by 5 is 0x6, meaning two
    // bytes.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

void Fonts::SetFontFiles(std::string regular, std::string bold) {
    // Shutdown must come first: it drops fonts and lines made from the old files and clears the
    // flags that would keep the new ones from loading.
    Shutdown();
    S().files[0] = std::move(regular);
    S().files[1] = std::move(bold);
    S().filesChosen = true;
}

// A font in the content folder wins over the system's. Fontconfig returns its closest match, so
// the file found may belong to another family when DejaVu Sans is not installed.
std::string Fonts::FindFontFile(bool bold) {
    std::error_code ec;
    const auto own = Paths::Content(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    if (std::filesystem::is_regular_file(own, ec)) return own.string();
    if (!FcInit()) return {};
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

bool Fonts::Available() { return LoadFace(false); }

FontMetrics Fonts::Metrics(bool bold, int px) {
    TTF_Font* f = Font(bold, px, 0);
    if (!f) return {};
    return {TTF_FontHeight(f), TTF_FontAscent(f), TTF_FontLineSkip(f)};
}

// Without a font the width is 0, so Layout then breaks only at newlines.
int Fonts::LineWidth(const std::string& utf8, bool bold, int px) {
    if (utf8.empty()) return 0;
    TTF_Font* f = Font(bold, px, 0);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

Texture Fonts::Line(const std::string& utf8, bool bold, int px, int outline) {
    if (utf8.empty()) return {};
    auto& s = S();
    // Clamped before the key is built, so sizes 0 and 1 share one cache entry.
    px = std::clamp(px, 1, MAX_PIXEL_SIZE);
    auto key = std::make_tuple(utf8, bold, px, outline);
    if (auto it = s.lines.find(key); it != s.lines.end()) {
        it->second.lastUse = ++s.useCounter;
        return it->second.texture;
    }
    TTF_Font* f = Font(bold, px, outline);
    if (!f) return {};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return {};
    // Gives the pixels the byte order R, G, B, A on every platform. Rows may be padded, which is
    // why the pitch is passed along below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return {};
    SDL_LockSurface(rgba);
    Texture t = Texture::FromStraightRGBA(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (s.lines.size() >= MAX_CACHED_LINES) {
        // Drop the least recently drawn half; labels on screen are drawn every frame and stay.
        std::vector<uint64_t> uses;
        for (auto& [k, e] : s.lines) uses.push_back(e.lastUse);
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        // Each use has its own counter value, so the median splits the entries cleanly, and it
        // goes too: with uses 1 to 10 the cut is 6, six lines are dropped and four stay. The new
        // line is added afterwards and cannot be dropped here.
        uint64_t cut = uses[uses.size() / 2];
        for (auto it = s.lines.begin(); it != s.lines.end();) {
            it = it->second.lastUse <= cut ? s.lines.erase(it) : std::next(it);
        }
    }
    s.lines[key] = {t, ++s.useCounter};
    return t;
}

// Splits at newlines first, then fills each line with as many words as fit. A wrap of 0 or less
// turns wrapping off.
std::vector<std::string> Fonts::Layout(const std::string& text, bool bold, int px, float wrap) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes the end of the text so that empty text gives one empty line, and "a\n"
    // gives "a" and an empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrap <= 0 || LineWidth(para, bold, px) <= wrap) {
            out.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                // Two spaces in a row produce an empty word, which adds its space back, so double
                // spaces inside a line survive.
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && LineWidth(candidate, bold, px) > wrap) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                // A single word wider than the box is broken between characters.
                while (LineWidth(line, bold, px) > wrap && line.size() > 1) {
                    // fit ends as the longest prefix, in whole characters, that is no wider than
                    // the box. If four letters fit, "abcdefghij" gives "abcd" and "efgh", and "ij"
                    // stays open for the next word.
                    size_t cut = 0, fit = 0;
                    while (cut < line.size()) {
                        size_t next = cut + Utf8Length(static_cast<unsigned char>(line[cut]));
                        if (LineWidth(line.substr(0, next), bold, px) > wrap) break;
                        cut = next;
                        fit = cut;
                    }
                    // At least one character is taken even if it is too wide, otherwise the loop
                    // would never end.
                    if (fit == 0) fit = Utf8Length(static_cast<unsigned char>(line[0]));
                    out.push_back(line.substr(0, fit));
                    line = line.substr(fit);
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

size_t Fonts::CachedLines() { return S().lines.size(); }

// Fonts are closed before their bytes are cleared and before TTF_Quit, because they depend on
// both. The file names and filesChosen stay, so the next use reloads the same faces, and cleared
// failure flags allow another try.
void Fonts::Shutdown() {
    auto& s = S();
    s.lines.clear();
    for (auto& [k, f] : s.fonts) TTF_CloseFont(f);
    s.fonts.clear();
    for (int i = 0; i < 2; ++i) {
        s.data[i].clear();
        s.loaded[i] = s.failed[i] = false;
    }
    if (s.ttfStarted) {
        TTF_Quit();
        s.ttfStarted = false;
    }
}

}  // namespace Engine
