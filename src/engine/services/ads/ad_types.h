#pragma once
// The plain values the ads SDK works with: the request configuration applied once at start, the request sent
// with every load, the errors its failure events carry, the reward a rewarded ad grants, and the desktop
// stand-in's viewer policies.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Applied before initialisation; holds for every later request.
struct AdRequestConfiguration {
    // The device identifier of simulators and emulators, always accepted as a test device.
    static constexpr const char* SIMULATOR_DEVICE_ID = "SIMULATOR";

    // Unset leaves the network's own default; the game states it explicitly.
    std::optional<bool> tagForChildDirectedTreatment;
    // Devices that are served test ads only (so developers never click real ones).
    std::vector<std::string> testDeviceIds;

    bool operator==(const AdRequestConfiguration&) const = default;
};

// What a single load asks the network for.
struct AdRequest {
    std::vector<std::string> keywords;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
    bool operator==(const AdRequest&) const = default;
};

// Why a load or a show failed.
struct AdError {
    enum Code {
        INTERNAL_ERROR = 0,
        INVALID_REQUEST = 1,
        NETWORK_ERROR = 2,
        NO_FILL = 3,
        NOT_READY = 4,        // shown before it loaded, or shown twice
        ALREADY_SHOWING = 5,  // another full-screen ad is on screen
    };
    int code = INTERNAL_ERROR;
    std::string message;
};

// What the viewer of a rewarded ad earned.
struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdInitializationStatus {
    // Whether the SDK could reach its network while starting; ads still load later when it could not.
    bool networkReachable = true;
};

// What the automatic viewer of the desktop stand-in does with every ad (headless runs, scripted checks):
//   watch        watches each ad to the end (a rewarded ad grants its reward), then closes it
//   close-early  closes each ad before its timer ends (a rewarded ad grants nothing)
//   not-ready    the network never fills a request: no ad is ever loaded
//   offline      no network: reachability is off and every load fails
enum class AdViewerPolicy { Watch, CloseEarly, NotReady, Offline };

std::string_view AdViewerPolicyName(AdViewerPolicy policy);
// Accepts the names above ("watch", "close-early", "not-ready", "offline"); empty for anything else.
std::optional<AdViewerPolicy> ParseAdViewerPolicy(std::string_view name);
// "watch|close-early|not-ready|offline", for help texts.
std::string AdViewerPolicyNames();

}  // namespace Engine
