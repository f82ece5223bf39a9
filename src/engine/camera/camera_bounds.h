#pragma once
// CameraBounds: the numeric limits of a level that a camera view must stay inside — left, right, top and
// bottom, each with its own use flag, so a level can be open on some sides.
#include <nlohmann/json.hpp>

#include "engine/content/field_codec.h"
#include "engine/core/math.h"

namespace Engine {

struct CameraBounds {
    bool useLeft = false;
    bool useRight = false;
    bool useTop = false;
    bool useBottom = false;
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    bool AnyUsed() const { return useLeft || useRight || useTop || useBottom; }

    // Moves a view of the given half extents, centred at `centre`, so that it lies inside the used bounds.
    // When the view is wider (or taller) than a pair of used bounds it is centred between them, so a zoomed
    // out camera shows the whole level evenly instead of favouring one edge.
    Vec2 Clamp(Vec2 centre, float halfWidth, float halfHeight) const;
};

// {"left": -20, "right": 40, "top": 12, "bottom": -3, "useTop": false}: a bound that is given is used
// unless its use flag says otherwise; missing bounds are not used.
template <>
struct FieldCodec<CameraBounds> {
    static void Read(const nlohmann::json& v, CameraBounds& out, const ReadContext& ctx);
};

}  // namespace Engine
