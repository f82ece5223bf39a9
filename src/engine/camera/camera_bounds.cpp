/*
 * Keeps a camera view inside optional limits and reads those limits from JSON. Clamp treats the
 * two axes separately through ClampAxis, and an unused side never restricts the view. Read fills
 * the values first, then works out which sides are used, and then checks the order of opposite
 * sides.
 */
#include "engine/camera/camera_bounds.h"

namespace Engine {

namespace {

float ClampAxis(float centre, float half, bool useLow, float low, bool useHigh, float high) {
    // Tested first because no centre satisfies both sides here: with low 0, high 10 and half 8 the
    // view needs 16 units, so it sits at 5.
    if (useLow && useHigh && high - low < 2.0f * half) return (low + high) * 0.5f;
    if (useLow && centre - half < low) return low + half;
    if (useHigh && centre + half > high) return high - half;
    return centre;
}

}  // namespace

Vec2 CameraBounds::Clamp(Vec2 centre, float halfWidth, float halfHeight) const {
    return {ClampAxis(centre.x, halfWidth, useLeft, left, useRight, right),
            ClampAxis(centre.y, halfHeight, useBottom, bottom, useTop, top)};
}

void FieldCodec<CameraBounds>::Read(const nlohmann::json& v, CameraBounds& out, const ReadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected {\"left\", \"right\", \"top\", \"bottom\"} bounds, got " + v.dump());
    struct Side {
        const char* name;
        const char* flag;
        float* value;
        bool* use;
    };
    const Side sides[] = {{"left", "useLeft", &out.left, &out.useLeft},
                          {"right", "useRight", &out.right, &out.useRight},
                          {"top", "useTop", &out.top, &out.useTop},
                          {"bottom", "useBottom", &out.bottom, &out.useBottom}};
    out = CameraBounds{};
    for (auto it = v.begin(); it != v.end(); ++it) {
        ReadContext item = ctx;
        item.field = ctx.field + "." + it.key();
        bool known = false;
        for (const Side& s : sides) {
            if (it.key() == s.name) {
                FieldCodec<float>::Read(it.value(), *s.value, item);
                known = true;
            } else if (it.key() == s.flag) {
                FieldCodec<bool>::Read(it.value(), *s.use, item);
                known = true;
            }
        }
        if (!known) item.Fail("unknown bound '" + it.key() + "' (expected left, right, top, bottom or their use flags)");
    }
    for (const Side& s : sides) {
        // Runs after the loop because the flag may come before or after its value. An explicit
        // flag wins: a top of 12 with useTop false keeps the 12 but leaves that side open.
        if (v.contains(s.name) && !v.contains(s.flag)) *s.use = true;
    }
    if (out.useLeft && out.useRight && out.right < out.left) {
        ctx.Fail("right bound " + std::to_string(out.right) + " lies left of the left bound " + std::to_string(out.left));
    }
    if (out.useBottom && out.useTop && out.top < out.bottom) {
        ctx.Fail("top bound " + std::to_string(out.top) + " lies below the bottom bound " + std::to_string(out.bottom));
    }
}

}  // namespace Engine
