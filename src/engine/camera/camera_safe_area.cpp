/*
 * Reads a safe area from JSON by clearing all four margins, filling in the sides that are named,
 * then checking each opposite pair together.
 */
#include "engine/camera/camera_safe_area.h"

#include <string>

namespace Engine {

void FieldCodec<CameraSafeArea>::Read(const nlohmann::json& v, CameraSafeArea& out, const ReadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected {\"left\", \"right\", \"top\", \"bottom\"} fractions of the view, got " + v.dump());
    out = CameraSafeArea{};
    for (auto it = v.begin(); it != v.end(); ++it) {
        ReadContext item = ctx;
        item.field = ctx.field + "." + it.key();
        float* side = it.key() == "left"     ? &out.left
                      : it.key() == "right"  ? &out.right
                      : it.key() == "top"    ? &out.top
                      : it.key() == "bottom" ? &out.bottom
                                             : nullptr;
        if (!side) item.Fail("unknown side '" + it.key() + "' (expected left, right, top or bottom)");
        FieldCodec<float>::Read(it.value(), *side, item);
        // The range test is negated so that a NaN, which fails both comparisons, is refused too.
        if (!(*side >= 0 && *side < 1)) item.Fail("a side is a fraction of the view from 0 up to 1, got " + it.value().dump());
    }
    // Sides that pass alone can still fail as a pair: left 0.6 and right 0.5 sum to 1.1, which
    // would give HalfExtents a negative width.
    if (out.left + out.right >= 1) ctx.Fail("left and right leave nothing of the view (" + v.dump() + ")");
    if (out.top + out.bottom >= 1) ctx.Fail("top and bottom leave nothing of the view (" + v.dump() + ")");
}

}  // namespace Engine
