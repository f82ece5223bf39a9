#pragma once
// The push-messaging client as the game sees it: a token event when the device's registration token is
// known, and a message event for each message that arrives. Both are raised on the client's own thread;
// game code hands its work to the main thread (MainThread::Post).
//
// One client is current for the process. Until one is installed the current one raises nothing.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/ads/sdk_event.h"

namespace Engine {

struct MessagingMessage {
    std::string from;
    std::string messageId;
    // Optional visible part.
    std::string title;
    std::string body;
    // The message's key -> value payload.
    nlohmann::json data = nlohmann::json::object();
};

class IMessagingClient {
public:
    virtual ~IMessagingClient() = default;
    // The token is raised once to the listeners present when it becomes known, and again to each one
    // added later, as real clients do for a late subscriber.
    SdkEvent<const std::string&> tokenReceived;
    SdkEvent<const MessagingMessage&> messageReceived;
    // Call after adding a token listener, so the known token reaches it.
    virtual void OnTokenListenerAdded() {}
};

namespace Messaging {

// The client currently installed (never null). Main thread only.
IMessagingClient& Current();
// Installs a client, or the silent one for nullptr, and hands back the one it replaces.
std::shared_ptr<IMessagingClient> Set(std::shared_ptr<IMessagingClient> client);

}  // namespace Messaging
}  // namespace Engine
