/*
 * Handles a touch on the pickup in one of two ways: a free magnet pays its seconds and hides at
 * once, while an ad magnet stops the ball, shows the ad and leaves both steps to the ad's
 * callback.
 */
#include "game/level_objects/magnet.h"

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/pickup_support.h"
#include "game/config/config.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"

namespace GamePlay::Item {

void Magnet::TriggerObject(const std::string&, Engine::GameObject*) {
    if (adsItem) {
        PickupSupport::StopControlledBall();
        // The magnet may be gone by the time the ad ends, so the callback holds a checked
        // reference instead of this.
        Engine::Ref<Magnet> self = SelfRef<Magnet>();
        Vantor::Services::Ad::NetWorkHelper::ShowRewardedAdInGame(
            Vantor::Services::Ad::AdPlacement::MAGNET_IN_GAME, {}, {}, [self](bool rewarded) {
                // Not watched to the end: the magnet stays and offers the ad again at the next touch.
                if (!rewarded) return;
                // Paid before the magnet is looked up, so the reward does not depend on the object
                // still being there.
                PickupSupport::AddMagnetTime(Config::REWARDED_MAGNET_DURATION);
                if (Magnet* magnet = self.Get()) magnet->gameObject().SetActive(false);
            });
    } else {
        PickupSupport::AddMagnetTime(Config::FREE_MAGNET_DURATION);
        gameObject().SetActive(false);
    }
    // Reached on both paths, whether or not the ad is rewarded.
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
}

}  // namespace GamePlay::Item

TWINROLL_COMPONENT(GamePlay::Item::Magnet, "Magnet") {
    using GamePlay::Item::Magnet;
    r.Field("adsItem", &Magnet::adsItem).Field("audio", &Magnet::audio).Method("TriggerObject", &Magnet::TriggerObject);
}
