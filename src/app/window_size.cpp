/*
 * Turns text such as 1280x720 into a width and height, each a whole number from 64 to 16384.
 */
#include <charconv>

#include "app/app_options.h"

namespace App {

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    constexpr int MIN_SIDE = 64, MAX_SIDE = 16384;
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto side = [&](size_t from, size_t to) -> std::optional<int> {
        int v = 0;
        auto r = std::from_chars(text.data() + from, text.data() + to, v);
        // The end check refuses leftovers: 800x600x2 splits at the first x, and reading 600x2
        // stops early at its x.
        if (from == to || r.ec != std::errc{} || r.ptr != text.data() + to || v < MIN_SIDE || v > MAX_SIDE)
            return std::nullopt;
        return v;
    };
    auto w = side(0, x), h = side(x + 1, text.size());
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

}  // namespace App
