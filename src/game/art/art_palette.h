#pragma once
// What every drawing of the game's art shares: colours written as 0xRRGGBB, the navy outline ink, and a
// top-to-bottom gradient.
#include <cstdint>

#include "engine/render/renderer.h"

namespace GameArt {

inline Engine::Color H(uint32_t rgb, float a = 1) {
    Engine::Color c = Engine::Color::FromRGBA((rgb << 8) | 0xFF);
    c.a = a;
    return c;
}

inline const Engine::Color INK = H(0x2B2D42);  // outlines
inline const Engine::Color WHITE = H(0xFFFFFF);

inline Engine::Paint Vertical(float top, float bottom, Engine::Color a, Engine::Color b) {
    return Engine::Paint::Linear({0, top}, {0, bottom}, a, b);
}

}  // namespace GameArt
