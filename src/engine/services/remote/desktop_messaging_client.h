#pragma once
// The desktop stand-in for push messaging: the registration token is an id made on this machine (kept in
// the save store, so it stays the same from run to run), and a message is a JSON file dropped into the
// inbox folder (the data dir's inbox/), read about once a second:
//   {"from": "studio", "messageId": "m1", "title": "...", "body": "...", "data": {"key": "value"}}
// Only "from" is required. The files come from outside the game: only regular files ending in .json and
// at most MAX_MESSAGE_BYTES are read; a delivered file is removed, one that cannot be read is renamed to
// NAME.bad with a log line saying why, so it is neither lost nor read again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ads/ad_worker.h"
#include "engine/services/remote/messaging.h"

namespace Engine {

struct DesktopMessagingOptions {
    std::filesystem::path inbox;
    bool lockstep = false;
    // Keeps the token in Storage::Main() under TOKEN_KEY.
    bool keepTokenInSaveStore = true;
};

class DesktopMessagingClient final : public IMessagingClient {
public:
    static constexpr const char* TOKEN_KEY = "messaging_token";
    static constexpr size_t MAX_MESSAGE_BYTES = 16 * 1024;
    static constexpr double INBOX_POLL_SECONDS = 1.0;

    explicit DesktopMessagingClient(DesktopMessagingOptions options);
    ~DesktopMessagingClient() override;

    void OnTokenListenerAdded() override;
    const std::string& Token() const { return _token; }

    // Reads one message file; empty with `problem` set when it is not one.
    static std::optional<MessagingMessage> ReadMessageFile(const std::filesystem::path& file, std::string& problem);
    // Delivers every message waiting in the inbox now (the frame loop calls this about once a second).
    void ReadInbox();

private:
    static std::string MakeToken();

    DesktopMessagingOptions _options;
    std::string _token;
    std::unique_ptr<AdWorker> _worker;
    int _phaseHandler = 0;
    double _nextPoll = 0;
};

}  // namespace Engine
