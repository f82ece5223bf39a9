#pragma once
// Network reachability as the platform reports it: whether some network (carrier data or a local network)
// is up. Nothing is sent; it only says whether trying makes sense. Safe to ask from any thread.
namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    Network() = delete;

    static NetworkReachability Reachability();
    // Either kind of connection counts.
    static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }

    // The desktop has no radio to ask: it is on a local network unless told otherwise (--offline, the ads
    // policy "offline", tests).
    static void SetReachability(NetworkReachability reachability);
    static void SetReachable(bool reachable) {
        SetReachability(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable);
    }
};

}  // namespace Engine
