/*
 * Brings the services up as a chain of asynchronous steps: dependency check, fetch, activation,
 * then the copy into Config. Each continuation posts to the main thread and resolves its reference
 * to the controller again there, so a controller destroyed in between ends the chain quietly.
 * FetchComplete decides between fresh values, cached values and no copy at all, and both kinds of
 * values pass through the same checks in OnFetchComplete. Messaging listeners are added on the way
 * and live until OnDestroy.
 */
#include "game/services/remote_services_controller.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "engine/async/main_thread.h"
#include "engine/content/component_registry.h"
#include "engine/services/analytics_service.h"
#include "game/config/config.h"

namespace Vantor::Services {

using Engine::FetchFailureReason;
using Engine::LastFetchStatus;
using Engine::ServiceTaskEnd;
using GamePlay::Config;

// The same string is used to ask the store and to look up, range-check and set the tunable, so a
// key spelled differently from its tunable would not reach it.
const std::vector<std::string>& RemoteServicesController::RemoteKeys() {
    static const std::vector<std::string> keys = {
        "INTERSTITIAL_BLOCK_TIME", "INTERSTITIAL_MIN_LEVEL",   "LEVEL_PER_INTERSTITIAL",  "WIN_REWARD_COIN",
        "COIN_VALUE_IN_GAME",      "REWARDED_MAGNET_DURATION", "REWARDED_FREE_COIN",      "REWARDED_FREE_LIFE",
        "FREE_MAGNET_DURATION",    "FREE_SPIN_COOLDOWN_HOURS", "SHOW_REVIEW_AFTER_LEVEL", "SHOW_REWARD_AFTER_LEVEL",
        "SHOW_GIFT_AFTER_LEVEL",   "SHOW_REVIEW_PER_LEVEL",    "BALL_MAX_MOVE_SPEED",
    };
    return keys;
}

// Only three of the fifteen keys have a default. The other twelve, when the server does not send
// them, come back with the Static source and are skipped by OnFetchComplete.
const std::map<std::string, std::string>& RemoteServicesController::RemoteDefaults() {
    static const std::map<std::string, std::string> defaults = {
        {"INTERSTITIAL_MIN_LEVEL", "3"}, {"LEVEL_PER_INTERSTITIAL", "2"}, {"INTERSTITIAL_BLOCK_TIME", "30"}};
    return defaults;
}

void RemoteServicesController::Start() {
    // A second controller removes itself in Awake; it must not start the services a second time.
    if (!IsRegisteredInstance()) return;
    Initialize();
}

// An id of 0 means not subscribed, which is the case when the controller goes before the
// continuation in Initialize has run. Clearing both ids afterwards makes a second call harmless.
void RemoteServicesController::OnDestroy() {
    auto& messaging = Engine::Messaging::Current();
    if (_tokenListener) messaging.tokenReceived.RemoveListener(_tokenListener);
    if (_messageListener) messaging.messageReceived.RemoveListener(_messageListener);
    _tokenListener = _messageListener = 0;
}

void RemoteServicesController::OnMainThread(std::function<void(RemoteServicesController&)> work) {
    Engine::MainThread::Post([self = SelfRef<RemoteServicesController>(), work = std::move(work)] {
        if (auto* controller = self.Get()) work(*controller);
    });
}

void RemoteServicesController::Initialize() {
    auto self = SelfRef<RemoteServicesController>();
    Engine::RemoteConfig::Current().CheckAndFixDependenciesAsync([self](ServiceTaskEnd) {
        // Whatever the check found, the game goes on with what is there.
        Engine::MainThread::Post([self] {
            // The reference is resolved here, on the main thread, and not when the check ends,
            // because the object may be destroyed while the posted work waits.
            auto* controller = self.Get();
            if (!controller) return;
            Engine::Analytics::SetCollectionEnabled(true);
            controller->InitRemoteConfig();
            auto& messaging = Engine::Messaging::Current();
            // The ids are kept for OnDestroy. The callback takes the reference and not the
            // controller pointer, and copies the token into the posted work, since the parameter
            // is only a reference to the caller's string.
            controller->_tokenListener = messaging.tokenReceived.AddListener([self](const std::string& token) {
                Engine::MainThread::Post([self, token] {
                    if (auto* c = self.Get()) c->OnTokenReceived(token);
                });
            });
            controller->_messageListener =
                messaging.messageReceived.AddListener([self](const Engine::MessagingMessage& message) {
                    Engine::MainThread::Post([self, message] {
                        if (auto* c = self.Get()) c->OnMessageReceived(message);
                    });
                });
            // Called once both listeners are in place, so a token delivered because of this call
            // finds its listener.
            messaging.OnTokenListenerAdded();
        });
    });
}

void RemoteServicesController::InitRemoteConfig() {
    auto& store = Engine::RemoteConfig::Current();
    // Handed over before the fetch is started, with an empty callback: nothing here waits for the
    // defaults to be installed.
    store.SetDefaultsAsync(RemoteDefaults(), {});
    auto self = SelfRef<RemoteServicesController>();
    store.FetchAsync(0, [self](ServiceTaskEnd end) {
        Engine::MainThread::Post([self, end] {
            if (auto* c = self.Get()) c->FetchComplete(end);
        });
    });
}

// The way the task ended only picks the log line. What happens next depends on the fetch status
// the store reports.
void RemoteServicesController::FetchComplete(ServiceTaskEnd fetchTask) {
    if (fetchTask == ServiceTaskEnd::Cancelled) {
        spdlog::debug("Fetch canceled.");
    } else if (fetchTask == ServiceTaskEnd::Faulted) {
        spdlog::debug("Fetch encountered an error.");
    } else {
        spdlog::debug("Fetch completed successfully!");
    }
    auto& store = Engine::RemoteConfig::Current();
    const Engine::FetchInfo info = store.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            auto self = SelfRef<RemoteServicesController>();
            // Values are copied only after activation has come back, whatever its own outcome was.
            // The fetch time is captured by value, as the info object is gone by then.
            store.ActivateAsync([self, fetchTime = info.fetchTime](ServiceTaskEnd) {
                Engine::MainThread::Post([self, fetchTime] {
                    auto* c = self.Get();
                    if (!c) return;
                    spdlog::debug("Remote data loaded and ready (last fetch time {}).", fetchTime.ToIso());
                    c->OnFetchComplete();
                });
            });
            // Leaves before the cached-value fallback below, which would otherwise copy the old
            // values as well.
            return;
        }
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
                spdlog::debug("Fetch throttled until {}", info.throttledEndTime.ToIso());
            } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
                spdlog::debug("Fetch failed for unknown reason");
            }
            break;
        // A pending fetch reaches the fallback just as a failed one does, so it too can start on
        // cached values.
        case LastFetchStatus::Pending:
            spdlog::debug("Latest Fetch call still pending.");
            break;
    }
    // A build without a server keeps the built-in tunables; one whose server is out of reach plays with
    // the values its server sent last time.
    if (info.lastFetchFailureReason != FetchFailureReason::NotConfigured && store.HasCachedValues()) {
        spdlog::info("remote config: the server could not be asked; using the values fetched at {}",
                     store.CachedFetchTime().ToIso());
        OnFetchComplete();
    }
}

// A key goes through source, number and range checks in that order, and the first one it fails
// skips that key alone. This runs only after activation or with cached values; otherwise not even
// the remote defaults reach Config.
void RemoteServicesController::OnFetchComplete() {
    const auto& store = Engine::RemoteConfig::Current();
    for (const std::string& key : RemoteKeys()) {
        const Engine::ConfigValue value = store.GetValue(key);
        // Neither sent nor defaulted: the tunable keeps what it has.
        if (value.source == Engine::ValueSource::Static) continue;
        const auto number = value.LongValue();
        const auto current = Config::GetByName(key);
        // Read only for the log lines below; "?" stands for a key Config has no value for.
        const std::string kept = current ? current->dump() : "?";
        if (!number) {
            spdlog::warn("remote config: {} = \"{}\" is not a whole number; {} keeps {}", key, ShownValue(value.text),
                         key, kept);
            continue;
        }
        const auto range = Config::SaneRange(key);
        // A tunable without a sane range accepts whatever whole number arrives.
        if (range && !range->Contains(*number)) {
            spdlog::warn("remote config: {} = {} is outside {}..{}; {} keeps {}", key, *number, range->min,
                         range->max, key, kept);
            continue;
        }
        Config::SetByName(key, *number);
    }
    // Counts finished passes, including one in which every key was skipped.
    ++_copiesDone;
}

void RemoteServicesController::OnTokenReceived(const std::string& token) {
    spdlog::debug("Received Registration Token: {}", ShownToken(token));
}

void RemoteServicesController::OnMessageReceived(const Engine::MessagingMessage& message) {
    spdlog::debug("Received a new message from: {}", ShownValue(message.from));
}

// The limit counts input bytes, so with four characters per escape the result can reach 4 * 40 + 3
// = 163 characters. The backslash is escaped too, which keeps a literal \x0A in the text distinct
// from an escaped newline: "a", newline, "b" becomes a\x0Ab.
std::string ShownValue(const std::string& text) {
    constexpr size_t LIMIT = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < LIMIT; ++i) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could be widened to a
        // negative int and print as FFFFFFE9.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two hex digits and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (text.size() > LIMIT) out += "...";
    return out;
}

// substr stops at the end of a shorter string, so an empty token gives "... (0 characters)".
std::string ShownToken(const std::string& token) {
    return ShownValue(token.substr(0, 8)) + "... (" + std::to_string(token.size()) + " characters)";
}

}  // namespace Vantor::Services

TWINROLL_COMPONENT(Vantor::Services::RemoteServicesController, "RemoteServicesController") {}
