/*
 * Simulates an ad network by passing work between the main thread and one worker. LoadAd posts a
 * delayed job that draws the outcome, stores it in the ad and raises the load event. Show checks
 * the ad's state and puts a presentation on screen, which Tick then advances each frame until it
 * closes; its callbacks post the reward and close events back to the worker. The SDK and its jobs
 * share a Core: its main-thread fields have no lock, and its random generator is used on the
 * worker alone. Each ad guards its own state with a mutex, since both threads touch it.
 */
#include "engine/services/ads/desktop_ads_sdk.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <random>
#include <type_traits>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/services/ads/ad_presentation.h"
#include "engine/services/ads/ad_worker.h"
#include "engine/services/network.h"

namespace Engine {

namespace {
// Above every UI canvas: the ad covers the whole game.
constexpr int AD_OVERLAY_ORDER = 1 << 30;
// Every "not loaded" answer starts a load, so a long session makes many; only the latest are kept.
constexpr size_t MAX_RECORDED_LOADS = 256;
}  // namespace

DesktopAdsOptions DesktopAdsOptions::ForRun(AdViewerPolicy policy, bool headless) {
    DesktopAdsOptions options;
    options.policy = policy;
    options.automaticViewer = headless;
    options.lockstep = headless;
    // DrawFill already refuses this policy by name; a zero fill makes the options agree with it.
    if (policy == AdViewerPolicy::NotReady) options.fill = 0;
    return options;
}

// The SDK holds the lasting reference and ads hold weak ones, so an ad that outlives its SDK finds
// no Core and its LoadAd and Show do nothing.
struct DesktopAdsSdk::Core {
    explicit Core(const DesktopAdsOptions& o)
        : options(o), rng(o.seed), worker(o.lockstep ? AdWorker::Pacing::Lockstep : AdWorker::Pacing::RealTime) {}

    // Worker thread: whether the network answers a load with an ad.
    std::optional<AdError> DrawFill() {
        // Reachability is read at the moment the load is answered, so a connection lost after
        // LoadAd still fails it. This and the NotReady check return before the generator is used
        // and leave its sequence where it was.
        if (options.policy == AdViewerPolicy::Offline || !Network::IsReachable()) {
            return AdError{AdError::NETWORK_ERROR, "no network connection"};
        }
        if (options.policy == AdViewerPolicy::NotReady) return AdError{AdError::NO_FILL, "no ad to show"};
        // The generator yields 32-bit values, so dividing by 2^32 gives a draw from 0 up to but
        // not including 1. A fill of 1 therefore accepts each draw and a fill of 0 rejects each;
        // with 0.25, a draw of 0.2 gets an ad and 0.25 does not.
        const double draw = static_cast<double>(rng()) / 4294967296.0;
        if (draw >= options.fill) return AdError{AdError::NO_FILL, "no ad to show"};
        return std::nullopt;
    }

    // Empty means that the player closes the ad.
    std::optional<double> AutoCloseAfter(double duration) const {
        if (!options.automaticViewer) return std::nullopt;
        if (options.policy == AdViewerPolicy::CloseEarly) {
            // With the default of 1 second, a 5-second ad closes at min(1, 2.5) = 1, while a
            // 1.5-second ad would close at 0.75, still short of its end.
            return std::min(options.closeEarlyAfter, duration * 0.5);
        }
        return duration;
    }

    const DesktopAdsOptions options;

    // Main thread.
    bool pauseApp = false;
    AdRequestConfiguration configuration;
    int initializeCalls = 0;
    std::vector<DesktopAdLoad> loads;
    std::unique_ptr<AdPresentation> presentation;
    int overlay = 0;

    // Worker thread.
    std::mt19937 rng;

    // Last, so it is joined before anything its jobs use goes away.
    AdWorker worker;
};

namespace {

// One ad object of either kind. Its state is shared by the main thread (load, show, IsLoaded) and the
// worker (load results), hence the lock; its events are raised on the worker only.
template <class Base>
class DesktopAd final : public Base, public std::enable_shared_from_this<DesktopAd<Base>> {
public:
    static constexpr bool REWARDED = std::is_same_v<Base, RewardedAd>;

    DesktopAd(std::string adUnitId, std::weak_ptr<DesktopAdsSdk::Core> core)
        : Base(std::move(adUnitId)), _core(std::move(core)) {}

    void LoadAd(const AdRequest& request) override {
        auto core = _core.lock();
        if (!core) return;
        uint64_t generation = 0;
        {
            std::lock_guard lock(_mutex);
            if (_destroyed) return;
            if (_state == State::Showing) {
                spdlog::warn("ads: '{}' is on screen and cannot load now", this->AdUnitId());
                return;
            }
            // Reloading an ad that is already loaded discards it at once: IsLoaded is false until
            // the new answer arrives.
            _state = State::Loading;
            // Numbers the load so that a late answer can be recognised. Two calls in a row get 1
            // and 2; the job for 1 finds _generation at 2 and returns without an event, so only
            // the second load reports.
            generation = ++_generation;
        }
        if (core->loads.size() >= MAX_RECORDED_LOADS) core->loads.erase(core->loads.begin());
        core->loads.push_back({REWARDED ? AdFormat::Rewarded : AdFormat::Interstitial, this->AdUnitId(), request});
        // The job takes a raw pointer because it sits in the Core's own queue, where a shared one
        // would keep the Core alive through itself. The pointer stays valid since the worker is
        // joined before the other members go. The ad itself is held by shared_ptr, so it survives
        // until its answer.
        DesktopAdsSdk::Core* worker = core.get();
        core->worker.Post(core->options.loadLatency, [self = this->shared_from_this(), generation, worker] {
            self->FinishLoad(generation, worker->DrawFill());
        });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(_mutex);
        return _state == State::Loaded && !_destroyed;
    }

    void Show() override {
        auto core = _core.lock();
        if (!core) return;
        std::optional<AdError> error;
        {
            std::lock_guard lock(_mutex);
            // Checked before the other ad on screen, so an unloaded ad reports NOT_READY even
            // while another is showing. After ALREADY_SHOWING the state stays Loaded and Show can
            // be tried again later.
            if (_state != State::Loaded || _destroyed) {
                error = AdError{AdError::NOT_READY, "the ad is not loaded"};
            } else if (core->presentation && !core->presentation->isClosed()) {
                error = AdError{AdError::ALREADY_SHOWING, "another ad is on screen"};
            } else {
                _state = State::Showing;
            }
        }
        auto self = this->shared_from_this();
        if (error) {
            // Posted, not raised here, so that handlers run on the worker as they do for the other
            // events.
            core->worker.Post(0, [self, e = *error] { self->onAdFailedToShow.Invoke(e); });
            return;
        }

        const double duration = REWARDED ? core->options.rewardedDuration : core->options.interstitialDuration;
        AdPresentation::Callbacks callbacks;
        DesktopAdsSdk::Core* c = core.get();
        if constexpr (REWARDED) {
            callbacks.rewardEarned = [self, c] {
                c->worker.Post(0, [self] { self->onUserEarnedReward.Invoke(AdReward{"reward", 1}); });
            };
        }
        // The state changes right away and the event follows through the worker, so by the time
        // onAdClosed is raised the ad can be loaded again.
        callbacks.closed = [self, c] {
            {
                std::lock_guard lock(self->_mutex);
                self->_state = State::Shown;
            }
            c->worker.Post(0, [self] { self->onAdClosed.Invoke(); });
        };
        core->presentation = std::make_unique<AdPresentation>(
            REWARDED ? AdPresentation::Kind::Rewarded : AdPresentation::Kind::Interstitial, duration,
            core->AutoCloseAfter(duration), std::move(callbacks));
        // One overlay serves whichever presentation is current. It may still be registered when a
        // closed presentation is replaced before Tick has cleared it.
        if (!core->overlay) {
            core->overlay = Graphics::AddOverlay(AD_OVERLAY_ORDER, [c](Renderer& r) {
                if (c->presentation) c->presentation->Draw(r);
            });
        }
        core->worker.Post(0, [self] { self->onAdOpening.Invoke(); });
    }

    void Destroy() override {
        std::lock_guard lock(_mutex);
        // Only a flag: a pending load answer is then ignored, while the close callback does not
        // look at it and still reports.
        _destroyed = true;
    }

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };

    // Worker thread.
    void FinishLoad(uint64_t generation, std::optional<AdError> error) {
        {
            std::lock_guard lock(_mutex);
            // A newer load, a destroy or a show since: this answer is stale.
            if (_destroyed || generation != _generation || _state != State::Loading) return;
            _state = error ? State::Failed : State::Loaded;
        }
        // Raised after the lock is released, because a handler may call IsLoaded on this ad and
        // the mutex is not recursive.
        if (error) {
            this->onAdFailedToLoad.Invoke(*error);
        } else {
            this->onAdLoaded.Invoke();
        }
    }

    std::weak_ptr<DesktopAdsSdk::Core> _core;
    mutable std::mutex _mutex;
    State _state = State::Idle;
    uint64_t _generation = 0;
    bool _destroyed = false;
};

}  // namespace

DesktopAdsSdk::DesktopAdsSdk(DesktopAdsOptions options) : _core(std::make_shared<Core>(options)) {
    // Sets the lockstep clock to the current time before anything is posted. If the SDK is created
    // at 12 s, a 0.3 s delay falls due at 12.3; with the clock still at 0 it would be due at 0.3
    // and run on the next Tick.
    _core->worker.Release(Time::unscaledTime());
    _phaseHandler = Application::AddPhaseHandler(FramePhase::Input, [this] { Tick(Time::unscaledDeltaTime()); });
}

DesktopAdsSdk::~DesktopAdsSdk() {
    // The frame handler captures this and the overlay captures the raw Core, so both are removed
    // first. The Core goes last, with the _core member, and that joins the worker.
    Application::RemovePhaseHandler(_phaseHandler);
    if (_core->overlay) Graphics::RemoveOverlay(_core->overlay);
    _core->overlay = 0;
    _core->presentation.reset();
}

void DesktopAdsSdk::SetPauseAppWhileAdShown(bool pause) { _core->pauseApp = pause; }

void DesktopAdsSdk::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
    _core->configuration = configuration;
}

void DesktopAdsSdk::Initialize(std::function<void(const AdInitializationStatus&)> onComplete) {
    ++_core->initializeCalls;
    const bool offline = _core->options.policy == AdViewerPolicy::Offline;
    _core->worker.Post(_core->options.initLatency, [onComplete = std::move(onComplete), offline] {
        // Reachability is read when the job runs, after the delay, and an empty callback is
        // tolerated.
        if (onComplete) onComplete(AdInitializationStatus{!offline && Network::IsReachable()});
    });
}

std::shared_ptr<InterstitialAd> DesktopAdsSdk::CreateInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<DesktopAd<InterstitialAd>>(adUnitId, _core);
}

std::shared_ptr<RewardedAd> DesktopAdsSdk::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<DesktopAd<RewardedAd>>(adUnitId, _core);
}

bool DesktopAdsSdk::IsShowingAd() const { return _core->presentation && !_core->presentation->isClosed(); }

const DesktopAdsOptions& DesktopAdsSdk::options() const { return _core->options; }
std::thread::id DesktopAdsSdk::WorkerThreadId() const { return _core->worker.ThreadId(); }
bool DesktopAdsSdk::pauseAppWhileAdShown() const { return _core->pauseApp; }
const AdRequestConfiguration& DesktopAdsSdk::requestConfiguration() const { return _core->configuration; }
int DesktopAdsSdk::initializeCalls() const { return _core->initializeCalls; }
const std::vector<DesktopAdLoad>& DesktopAdsSdk::loads() const { return _core->loads; }
AdPresentation* DesktopAdsSdk::presentation() const { return _core->presentation.get(); }

void DesktopAdsSdk::Tick(double unscaledDelta) {
    // Lockstep: whatever the worker owes by now is raised before this frame's posted work is drained.
    if (_core->worker.pacing() == AdWorker::Pacing::Lockstep) _core->worker.Release(Time::unscaledTime());
    AdPresentation* shown = _core->presentation.get();
    if (!shown) return;
    // An automatic viewer takes no player input; its closing time was fixed in Show.
    if (!shown->automatic()) shown->HandleInput();
    shown->Advance(unscaledDelta);
    // The presentation is destroyed here, after its own methods have returned, and not from its
    // closed callback. The overlay goes with it, and zeroing the handle lets the next Show
    // register a new one.
    if (shown->isClosed()) {
        _core->presentation.reset();
        if (_core->overlay) Graphics::RemoveOverlay(_core->overlay);
        _core->overlay = 0;
    }
}

}  // namespace Engine
