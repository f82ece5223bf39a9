#pragma once
// RemoteServicesController: on the persistent services object, brings up analytics, remote configuration
// and messaging once at start-up, and copies the remotely configured values into the Config tunables when
// the fetch has been activated. Every service continuation comes back on the main thread, so Config is
// only ever written there, all keys in one step.
//
// A value that is not a whole number, or lies outside its tunable's sane range (Config::SaneRange), is
// skipped with a log line naming key and value; the other keys are still copied. When the server cannot
// be reached, the values activated in an earlier run (kept by the store) are copied instead.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/remote/messaging.h"
#include "engine/services/remote/remote_config.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Vantor::Services {

class RemoteServicesController : public Vantor::Utilities::SingletonMonoBehavior<RemoteServicesController> {
public:
    // The remote keys in the order they are copied; each is spelled as its tunable.
    static const std::vector<std::string>& RemoteKeys();
    // The remote defaults installed before the fetch (INTERSTITIAL_MIN_LEVEL 3, LEVEL_PER_INTERSTITIAL 2,
    // INTERSTITIAL_BLOCK_TIME 30).
    static const std::map<std::string, std::string>& RemoteDefaults();

    void Initialize();
    void InitRemoteConfig();
    void FetchComplete(Engine::ServiceTaskEnd fetchTask);
    void OnFetchComplete();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Engine::MessagingMessage& message);

    // For tests: whether the start-up sequence has got as far as copying values.
    int copiesDone() const { return _copiesDone; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Runs `work` on the main thread at the next frame, unless this controller is gone by then.
    void OnMainThread(std::function<void(RemoteServicesController&)> work);

    int _tokenListener = 0;
    int _messageListener = 0;
    int _copiesDone = 0;
};

// A value from outside as it may appear in a log line: at most 40 bytes, anything unprintable as \xNN.
std::string ShownValue(const std::string& text);
// A token as it may appear in a log line: its first 8 characters and its length.
std::string ShownToken(const std::string& token);

}  // namespace Vantor::Services
