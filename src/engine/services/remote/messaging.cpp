#include "engine/services/remote/messaging.h"

namespace Engine {
namespace {

class SilentMessagingClient final : public IMessagingClient {};

std::shared_ptr<IMessagingClient>& CurrentSlot() {
    static std::shared_ptr<IMessagingClient> current = std::make_shared<SilentMessagingClient>();
    return current;
}

}  // namespace

namespace Messaging {

IMessagingClient& Current() { return *CurrentSlot(); }

std::shared_ptr<IMessagingClient> Set(std::shared_ptr<IMessagingClient> client) {
    if (!client) client = std::make_shared<SilentMessagingClient>();
    std::shared_ptr<IMessagingClient> previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(client);
    return previous;
}

}  // namespace Messaging
}  // namespace Engine
