#pragma once
// Test bench for the switches, gates, keys, portals, pickups and the cage: the ball bench plus a level
// controller that writes down every gate report (with both flags as it saw them), the key register with two
// icons, the HUD counters, the coin collector, and helpers that build each object with its trigger relay the
// way the level content wires it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "game/level_objects/key_collector.h"
#include "game/level_play/ball_world.h"
#include "game/level_play/children_trigger.h"
#include "game/services/ad_manager.h"
#include "game/ui/coin_collector.h"
#include "game/ui/life_controller.h"
#include "game/ui/magnetic_controller.h"
#include "support/scoped_ads_sdk.h"

namespace ObjectsTest {

using namespace BallTest;
using GamePlay::Door::KeyCollector;

// The level controller as the gates and the cage see it.
class RecordingController : public GamePlayController {
public:
    std::vector<std::string> reports;  // "open Red", "close Blue", ...
    int bothOpenReports = 0;           // reports after which both balls stood at open gates
    void OpenGate(const std::string& tag) override {
        GamePlayController::OpenGate(tag);
        reports.push_back("open " + tag);
        if (isRedGateOpen() && isBlueGateOpen()) ++bothOpenReports;
    }
    void CloseGate(const std::string& tag) override {
        GamePlayController::CloseGate(tag);
        reports.push_back("close " + tag);
    }
};

class ObjectsWorld : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        UIController::MagneticController::magnetCallback = {};
        level = GameObject::Create("Level")->AddComponent<RecordingController>();
        GameObject* hud = GameObject::Create("Keys");
        redHolder = GameObject::Create("RedHolder", hud);
        redHolder->transform().SetPosition(Vec3{-8, 4, 0});
        blueHolder = GameObject::Create("BlueHolder", hud);
        blueHolder->transform().SetPosition(Vec3{-7, 4, 0});
        redIcon = GameObject::Create("RedKey", redHolder);
        blueIcon = GameObject::Create("BlueKey", blueHolder);
        keys = hud->AddComponent<KeyCollector>();
        keys->redKey = redIcon->SelfRef();
        keys->blueKey = blueIcon->SelfRef();
        collector = GameObject::Create("Coins")->AddComponent<CoinCollector>();
    }
    void TearDown() override {
        sdk.reset();
        UIController::MagneticController::magnetCallback = {};
        BallWorld::TearDown();
    }

    // A trigger box whose relay forwards enters (and exits) to the handlers, as the level content binds them.
    template <class Relay = ObjectTrigger>
    Relay* Area(Vec2 center, Vec2 size, std::vector<std::string> tags,
                std::function<void(const std::string&, GameObject*)> enter,
                std::function<void(const std::string&, GameObject*)> exit = {}) {
        auto* relay = MakeTriggerArea<Relay>(center, size, std::move(tags));
        if (enter) relay->onTriggerEnter.AddBoundListener(enter);
        if (exit) relay->onTriggerExit.AddBoundListener(exit);
        return relay;
    }

    // A sound player on its own object, playing the given clip as its own.
    Sound::SimpleAudio* Player(const std::string& name, std::shared_ptr<Engine::AudioClip> clip = {}) {
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create(name);
        auto* src = o->AddComponent<Engine::AudioSource>();
        if (clip) src->SetClip(std::move(clip));
        auto* audio = o->AddComponent<Sound::SimpleAudio>();
        audio->source = src->SelfRef<Engine::AudioSource>();
        return audio;
    }
    static bool IsPlaying(Sound::SimpleAudio* audio, const std::shared_ptr<Engine::AudioClip>& clip) {
        return audio->CurrentClip() == clip && audio->Source()->isPlaying();
    }

    // The rewarded-ad service with the given viewer, started and with an ad loaded.
    void StartAds(Engine::AdViewerPolicy policy) {
        sdk.emplace(TestSupport::FastAdsOptions(policy));
        GameObject::Create("Services")->AddComponent<Vantor::Services::Ad::AdManager>();
        Frames(3);
    }
    // Long enough for a whole rewarded ad of the fast test options and its close report.
    static constexpr int AD_FRAMES = 100;

    static int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    RecordingController* level = nullptr;
    KeyCollector* keys = nullptr;
    CoinCollector* collector = nullptr;
    GameObject* redHolder = nullptr;
    GameObject* blueHolder = nullptr;
    GameObject* redIcon = nullptr;
    GameObject* blueIcon = nullptr;
    std::optional<TestSupport::ScopedAdsSdk> sdk;
};

}  // namespace ObjectsTest
