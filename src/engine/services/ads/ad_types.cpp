/*
 * Ties each viewer policy to its text name, with one switch that gives the spelling and one list
 * that parsing and the help text walk.
 */
#include "engine/services/ads/ad_types.h"

#include <array>

namespace Engine {
namespace {
// Must hold each enumerator: one left out would still get a name from the switch but could be
// neither parsed nor listed in the help text.
constexpr std::array<AdViewerPolicy, 4> ALL_POLICIES = {AdViewerPolicy::Watch, AdViewerPolicy::CloseEarly,
                                                        AdViewerPolicy::NotReady, AdViewerPolicy::Offline};
}  // namespace

std::string_view AdViewerPolicyName(AdViewerPolicy policy) {
    switch (policy) {
        case AdViewerPolicy::Watch: return "watch";
        case AdViewerPolicy::CloseEarly: return "close-early";
        case AdViewerPolicy::NotReady: return "not-ready";
        case AdViewerPolicy::Offline: return "offline";
    }
    return "?";
}

std::optional<AdViewerPolicy> ParseAdViewerPolicy(std::string_view name) {
    for (AdViewerPolicy policy : ALL_POLICIES) {
        if (AdViewerPolicyName(policy) == name) return policy;
    }
    return std::nullopt;
}

std::string AdViewerPolicyNames() {
    std::string out;
    for (AdViewerPolicy policy : ALL_POLICIES) {
        if (!out.empty()) out += '|';
        out += AdViewerPolicyName(policy);
    }
    return out;
}

}  // namespace Engine
