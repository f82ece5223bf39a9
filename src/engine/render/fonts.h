#pragma once
// Fonts: the game's two faces (DejaVu Sans and DejaVu Sans Bold) opened at the pixel sizes text is drawn at,
// and a cache of rendered lines kept as white coverage textures that the renderer tints, so a label drawn
// every frame is rasterised once.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace Engine {

struct FontMetrics {
    int height = 0;    // ascent + descent, in pixels
    int ascent = 0;
    int lineSkip = 0;  // recommended distance between baselines
};

class Fonts {
public:
    // The faces' files: the content's own copy (content/fonts/DejaVuSans.ttf, DejaVuSans-Bold.ttf) when it
    // ships one, else what fontconfig finds for DejaVu Sans (regular, bold). Empty when neither has it.
    static std::string FindFontFile(bool bold);
    // Largest pixel size a line is rasterised at; bigger text is drawn scaled up from it.
    static constexpr int MAX_PIXEL_SIZE = 384;

    // Other faces (tests, a port that ships its own files). Drops everything cached.
    static void SetFontFiles(std::string regular, std::string bold);
    // Whether text can be drawn at all (the faces opened); logs once when not.
    static bool Available();

    static FontMetrics Metrics(bool bold, int pixelSize);
    static int LineWidth(const std::string& utf8, bool bold, int pixelSize);
    // A white coverage image of one line. With outlinePx > 0, the outline ring instead, larger by outlinePx on
    // every side. Empty text gives an invalid texture.
    static Texture Line(const std::string& utf8, bool bold, int pixelSize, int outlinePx = 0);
    // Breaks text into lines at '\n' and, with wrapPixels > 0, between words that would pass that width.
    static std::vector<std::string> Layout(const std::string& utf8, bool bold, int pixelSize, float wrapPixels);

    static size_t CachedLines();
    static constexpr size_t MAX_CACHED_LINES = 768;
    // Closes the faces and empties the caches.
    static void Shutdown();
};

}  // namespace Engine
