/*
 * Keeps the reachability in one atomic, initially a local network; relaxed order suffices because
 * no other data is published with the value.
 */
#include "engine/services/network.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
}  // namespace

NetworkReachability Network::Reachability() { return g_reachability.load(std::memory_order_relaxed); }

void Network::SetReachability(NetworkReachability reachability) {
    g_reachability.store(reachability, std::memory_order_relaxed);
}

}  // namespace Engine
