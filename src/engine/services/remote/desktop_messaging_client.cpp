/*
 * Stands in for a push-messaging service on the desktop, with a locally made token and messages
 * read from JSON files in an inbox folder. An input-phase handler polls the folder at intervals;
 * each valid file is deleted and its message posted to the worker, which raises messageReceived. A
 * file that fails validation is logged and renamed. The token is announced through the same worker
 * whenever a token listener is added.
 */
#include "engine/services/remote/desktop_messaging_client.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/json_parse.h"
#include "engine/core/time.h"
#include "engine/storage/key_value_store.h"

namespace Engine {
namespace {

// An absent field gives empty text, while a present one of another type, null included, throws.
// The wording continues the warning in ReadInbox, after the file's name.
std::string OptionalText(const nlohmann::json& message, const char* field) {
    auto it = message.find(field);
    if (it == message.end()) return {};
    if (!it->is_string()) throw std::runtime_error(std::string("has a field '") + field + "' that is not text");
    return it->get<std::string>();
}

}  // namespace

DesktopMessagingClient::DesktopMessagingClient(DesktopMessagingOptions options)
    : _options(std::move(options)),
      _worker(std::make_unique<AdWorker>(_options.lockstep ? AdWorker::Pacing::Lockstep
                                                           : AdWorker::Pacing::RealTime)) {
    if (_options.keepTokenInSaveStore) {
        try {
            if (auto kept = Storage::Main().Get(TOKEN_KEY)) _token = *kept;
        } catch (const StorageError& e) {
            spdlog::warn("messaging: the kept token cannot be read: {}", e.what());
        }
    }
    // Reached with an empty token when none was kept or the store could not be read. A token that
    // cannot be stored still serves this run.
    if (_token.empty()) {
        _token = MakeToken();
        if (_options.keepTokenInSaveStore) {
            try {
                Storage::Main().Set(TOKEN_KEY, _token);
            } catch (const StorageError& e) {
                spdlog::warn("messaging: the token cannot be kept: {}", e.what());
            }
        }
    }
    _worker->Release(Time::unscaledTime());
    _nextPoll = Time::unscaledTime() + INBOX_POLL_SECONDS;
    _phaseHandler = Application::AddPhaseHandler(FramePhase::Input, [this] {
        if (Time::unscaledTime() >= _nextPoll) {
            _nextPoll = Time::unscaledTime() + INBOX_POLL_SECONDS;
            ReadInbox();
        }
        // Comes after ReadInbox, so messages posted in this frame are already queued when a
        // lockstep worker is given the frame's time.
        if (_worker->pacing() == AdWorker::Pacing::Lockstep) _worker->Release(Time::unscaledTime());
    });
}

DesktopMessagingClient::~DesktopMessagingClient() {
    // The handler goes before the worker because it uses _worker on each input phase.
    Application::RemovePhaseHandler(_phaseHandler);
    _worker.reset();
}

std::string DesktopMessagingClient::MakeToken() {
    // Not the game's seeded randomness: the token must differ between machines, not repeat with --seed.
    std::random_device device;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating null. Zero padding keeps the parts equal in width
        // (255 becomes 000000ff), so four of them make a token of 32 characters.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", device());
        out << part;
    }
    return out.str();
}

void DesktopMessagingClient::OnTokenListenerAdded() {
    // Posted rather than raised here, so the listener is not called from inside its own
    // registration; the task carries its own copy of the token.
    _worker->Post(0, [this, token = _token] { tokenReceived.Invoke(token); });
}

std::optional<MessagingMessage> DesktopMessagingClient::ReadMessageFile(const std::filesystem::path& file,
                                                                        std::string& problem) {
    std::error_code ec;
    // symlink_status does not follow links, so a link in the inbox is refused even when it points
    // to a regular file.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        problem = "is not a regular file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, which bounds the memory one file can take; a file of
    // exactly MAX_MESSAGE_BYTES passes.
    if (ec || size > MAX_MESSAGE_BYTES) {
        problem = "is larger than " + std::to_string(MAX_MESSAGE_BYTES) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // Fails when fewer bytes arrive than the size measured above, for example when the file was
    // shortened in between.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        problem = "cannot be read";
        return std::nullopt;
    }
    try {
        const nlohmann::json json = ParseJson(text, {.maxDepth = 8});
        if (!json.is_object()) throw std::runtime_error("is not a JSON object");
        MessagingMessage message;
        message.from = OptionalText(json, "from");
        if (message.from.empty()) throw std::runtime_error("has no sender (field 'from')");
        message.messageId = OptionalText(json, "messageId");
        message.title = OptionalText(json, "title");
        message.body = OptionalText(json, "body");
        if (auto it = json.find("data"); it != json.end()) {
            if (!it->is_object()) throw std::runtime_error("has a field 'data' that is not an object");
            message.data = *it;
        }
        return message;
    } catch (const JsonParseError& e) {
        problem = std::string("is not valid JSON: ") + e.what();
        return std::nullopt;
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
}

void DesktopMessagingClient::ReadInbox() {
    std::error_code ec;
    // An absent folder is not an error: the next poll looks again, so it may be created while the
    // game runs.
    if (_options.inbox.empty() || !std::filesystem::is_directory(_options.inbox, ec)) return;
    // Names are collected before any file is touched, since the loop below removes and renames
    // entries of the same folder. Sorting makes delivery follow the names: 01.json goes before
    // 02.json.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(_options.inbox, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string problem;
        auto message = ReadMessageFile(file, problem);
        if (message) {
            std::filesystem::remove(file, ec);
            _worker->Post(0, [this, m = std::move(*message)] { messageReceived.Invoke(m); });
        } else {
            spdlog::warn("messaging: the message file '{}' {}; it is kept as {}.bad", file.string(), problem,
                         file.filename().string());
            // The new name ends in .bad, so later polls pass over it and the warning is not
            // repeated.
            std::filesystem::rename(file, file.string() + ".bad", ec);
        }
    }
}

}  // namespace Engine
