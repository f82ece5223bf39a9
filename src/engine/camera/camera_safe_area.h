#pragma once
// CameraSafeArea: the part of a camera's view that nothing on screen covers, given as the fraction of the
// view height (top, bottom) or width (left, right) that controls or panels take along each edge.
#include <nlohmann/json.hpp>

#include "engine/content/field_codec.h"
#include "engine/core/math.h"

namespace Engine {

struct CameraSafeArea {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    bool Any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
    // Centre of the safe part relative to the view's centre, for a view of the given half extents.
    Vec2 CentreOffset(float halfWidth, float halfHeight) const {
        return {halfWidth * (left - right), halfHeight * (bottom - top)};
    }
    // Half extents of the safe part of such a view.
    Vec2 HalfExtents(float halfWidth, float halfHeight) const {
        return {halfWidth * (1 - left - right), halfHeight * (1 - top - bottom)};
    }
};

// {"bottom": 0.3, "top": 0.15}: each side a fraction in [0, 1); opposite sides together leave some view.
template <>
struct FieldCodec<CameraSafeArea> {
    static void Read(const nlohmann::json& v, CameraSafeArea& out, const ReadContext& ctx);
};

}  // namespace Engine
