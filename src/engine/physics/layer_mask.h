#pragma once
// LayerMask: a set of physics layers as bits (bit i = layer i), used to pick what casts and overlap
// queries can hit. Content writes it as a list of layer names or as the plain bit number.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/content/field_codec.h"

namespace Engine {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT: masks are written as plain bits too
    constexpr operator uint32_t() const { return value; }

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

    // The mask of the named layers; names that are not layers add nothing.
    static LayerMask GetMask(std::initializer_list<std::string> layerNames);
    static LayerMask GetMask(const std::vector<std::string>& layerNames);
    static std::string LayerToName(int layer);
    static int NameToLayer(const std::string& name);
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
};

// ["Ground", "Wall"], a single "Ground", or the bit number 192. An unknown layer name is a content error.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& v, LayerMask& out, const ReadContext& ctx);
};

}  // namespace Engine
