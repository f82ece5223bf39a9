/*
 * Turns layer names into bit masks, relying on the name table that Physics2D owns, so a first
 * lookup here can cause the project's layer file to be read. The two routes differ in strictness:
 * GetMask skips a name it can't find, while the content codec reports it as an error.
 */
#include "engine/physics/layer_mask.h"

#include "engine/physics/physics2d.h"

namespace Engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    return GetMask(std::vector<std::string>(layerNames));
}

LayerMask LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    uint32_t bits = 0;
    for (const auto& name : layerNames) {
        int layer = Physics2D::NameToLayer(name);
        if (layer >= 0) bits |= 1u << layer;
    }
    return LayerMask(bits);
}

std::string LayerMask::LayerToName(int layer) { return Physics2D::LayerName(layer); }
int LayerMask::NameToLayer(const std::string& name) { return Physics2D::NameToLayer(name); }

void FieldCodec<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, const ReadContext& ctx) {
    auto layerBit = [&ctx](const nlohmann::json& item) -> uint32_t {
        if (!item.is_string()) ctx.Fail("expected a layer name, got " + item.dump());
        int layer = Physics2D::NameToLayer(item.get<std::string>());
        if (layer < 0) ctx.Fail("unknown layer " + item.dump());
        // Relies on Fail not returning, since a layer of -1 can't be shifted.
        return 1u << layer;
    };
    if (v.is_number_integer()) {
        long long bits = ReadInteger<long long>(v, ctx);
        // -1 is the usual way of writing "everything".
        if (bits < -1 || bits > 0xFFFFFFFFll) ctx.Fail("layer mask out of range: " + v.dump());
        // The conversion wraps, so -1 becomes 0xFFFFFFFF with all 32 bits set.
        out = LayerMask(static_cast<uint32_t>(bits));
        return;
    }
    if (v.is_string()) {
        out = LayerMask(layerBit(v));
        return;
    }
    if (v.is_array()) {
        // With Ground as 6 and Wall as 7 this gives 64 | 128 = 192; an empty list gives an empty
        // mask.
        uint32_t bits = 0;
        for (const auto& item : v) bits |= layerBit(item);
        out = LayerMask(bits);
        return;
    }
    ctx.Fail("expected a list of layer names or a number, got " + v.dump());
}

}  // namespace Engine
