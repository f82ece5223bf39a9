/*
 * Gives lives when touched, after stopping the controlled ball. A free heart pays at once; an ad
 * heart pays in the callback of the rewarded ad, which may come after the heart itself is gone.
 */
#include "game/level_objects/heart.h"

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/pickup_support.h"
#include "game/config/config.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"

namespace GamePlay::Item {

void Heart::TriggerObject(const std::string&, Engine::GameObject*) {
    PickupSupport::StopControlledBall();
    if (adItem) {
        Engine::Ref<Heart> self = SelfRef<Heart>();
        Vantor::Services::Ad::NetWorkHelper::ShowRewardedAdInGame(
            Vantor::Services::Ad::AdPlacement::HEART_IN_GAME, {}, {}, [self](bool rewarded) {
                // An ad that ends without a reward gives nothing, and the heart does not come
                // back.
                if (!rewarded) return;
                PickupSupport::AddLife(Config::REWARDED_FREE_LIFE);
                // The lives are added before this check, so the reward does not depend on the
                // heart still existing; only the hiding does.
                if (Heart* heart = self.Get()) heart->gameObject().SetActive(false);
            });
    } else {
        PickupSupport::AddLife(FREE_LIVES);
        gameObject().SetActive(false);
    }
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
    // Gone at the touch, whether or not the ad is then watched.
    gameObject().SetActive(false);
}

}  // namespace GamePlay::Item

TWINROLL_COMPONENT(GamePlay::Item::Heart, "Heart") {
    using GamePlay::Item::Heart;
    r.Field("adItem", &Heart::adItem).Field("audio", &Heart::audio).Method("TriggerObject", &Heart::TriggerObject);
}
