/*
 * Tracks for each colour whether its ball is in the exit with its key, and opens the door once
 * both are. Entry goes through BringKey, which sets the colour's open flag and tells the level
 * controller; exit clears the flag and hides the key, so both flags have to be set at the same
 * moment. The key's flight is prepared in BringKey but started by TriggerObject as its last step.
 */
#include "game/level_objects/cage.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/hud_point.h"
#include "game/level_objects/key_collector.h"
#include "game/level_objects/skin_figures.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay::Item {

namespace {

// The key's flight into the lock: sideways with an overshoot, straight down, and shrinking to its size.
void FlyIntoLock(Engine::GameObject& key) {
    Engine::Transform* t = &key.transform();
    // Builds a getter and setter for one coordinate. The setter reads the position afresh and
    // replaces only its own component, so the x and y tweens can run side by side without undoing
    // each other.
    auto axis = [t](int i) {
        return std::make_pair(
            [t, i] {
                Engine::Vec3 p = t->localPosition();
                return i == 0 ? p.x : p.y;
            },
            [t, i](float v) {
                Engine::Vec3 p = t->localPosition();
                (i == 0 ? p.x : p.y) = v;
                t->SetLocalPosition(p);
            });
    };
    auto [getX, setX] = axis(0);
    auto [getY, setY] = axis(1);
    const float d = Cage::KEY_FLY_DURATION;
    // A flight from an earlier entry may still be running on this transform, and two would compete
    // for its position and scale.
    Engine::Tweens::Kill(t);
    // Join runs the other two alongside the first, so all three finish together after
    // KEY_FLY_DURATION. The key's depth is not touched.
    Engine::Tween::Sequence()
        .Append(Engine::Tween::To(getX, setX, 0.0f, d).SetEase(Engine::Ease::OutBack))
        .Join(Engine::Tween::To(getY, setY, 0.0f, d).SetEase(Engine::Ease::Linear))
        .Join(Engine::Tween::To([t] { return t->localScale(); }, [t](Engine::Vec3 s) { t->SetLocalScale(s); },
                                Engine::Vec3{1, 1, 1}, d)
                  .SetEase(Engine::Ease::Linear))
        .SetTarget(t, key.Lifetime());
}

}  // namespace

void Cage::Start() {
    OnValueChange();
    // If a trigger has already set the flag by now, the key stays visible.
    if (Engine::GameObject* key = redKeyObj.Get(); key && !_isRedOpen) key->SetActive(false);
    if (Engine::GameObject* key = blueKeyObj.Get(); key && !_isBlueOpen) key->SetActive(false);
}

// Reads the red figure alone, so the names suit the blue one only if both have the same skins.
std::vector<std::string> Cage::GetAllSkinName() const { return SkinFigures::AllSkinNames(skeletonRed.Get()); }

void Cage::OnValueChange() { SkinFigures::Dress(skeletonRed.Get(), skeletonBlue.Get(), trySkinName); }

// An empty result has two meanings: the key is not collected and isOpen is left as it was, or
// there is no key object to fly but the lock still counts as open. Callers should go by the flag,
// not by the returned function.
std::function<void()> Cage::BringKey(const std::string& tag, Engine::GameObject* keyObj, bool& isOpen) {
    Door::KeyCollector* keys = Door::KeyCollector::Instance();
    if (!keys || !keys->IsKeyCollected(tag)) return {};
    std::function<void()> flight;
    if (keyObj) {
        // From the key's icon on screen into the lock.
        if (Engine::GameObject* icon = keys->KeyIcon(tag)) HudPoint::PlaceAtWorldPoint(*keyObj, HudPoint::WorldPositionOf(*icon));
        keyObj->transform().SetLocalScale({KEY_START_SCALE, KEY_START_SCALE, 1});
        keyObj->SetActive(true);
        // The flight runs after this method has returned, so it holds a ref and looks the key up
        // again instead of keeping the pointer.
        Engine::Ref<Engine::GameObject> key = keyObj->SelfRef();
        flight = [key] {
            if (Engine::GameObject* k = key.Get()) FlyIntoLock(*k);
        };
    }
    PlayKeySound(tag);
    isOpen = true;
    if (GamePlayController* level = GamePlayController::Instance()) level->OpenGate(tag);
    return flight;
}

// A tag other than red or blue brings no key, and neither does a ball whose key is uncollected,
// yet the ball is still animated and the door test still runs.
void Cage::TriggerObject(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    std::function<void()> flight;
    if (triggerTag == TagManager::RED) flight = BringKey(triggerTag, redKeyObj.Get(), _isRedOpen);
    if (triggerTag == TagManager::BLUE) flight = BringKey(triggerTag, blueKeyObj.Get(), _isBlueOpen);
    if (auto* ball = triggerObject ? triggerObject->GetComponent<Characters::CharacterController>() : nullptr) {
        ball->PlayCallAnim();
    }
    // Red entering with its key sets one flag and the door stays shut; Blue following with its own
    // sets the second and the door opens. Had Red left in between, its flag would be cleared and
    // Blue alone would not be enough.
    if (_isRedOpen && _isBlueOpen) {
        if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(open);
        OpenGate();
    }
    // The function is empty when there is nothing to fly, and calling an empty std::function
    // throws.
    if (flight) flight();
}

void Cage::TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    GamePlayController* level = GamePlayController::Instance();
    if (triggerTag == TagManager::RED || triggerTag == TagManager::BLUE) {
        const bool red = triggerTag == TagManager::RED;
        // The key stays collected; coming back puts it in the lock again.
        if (Engine::GameObject* key = (red ? redKeyObj : blueKeyObj).Get()) key->SetActive(false);
        (red ? _isRedOpen : _isBlueOpen) = false;
        // Sent even if the ball never had its key, so the level controller can be told of a close
        // that no open came before.
        if (level) level->CloseGate(triggerTag);
    }
    if (auto* ball = triggerObject ? triggerObject->GetComponent<Characters::CharacterController>() : nullptr) {
        ball->PlayIdle();
    }
}

void Cage::PlayKeySound(const std::string& characterTag) {
    bool* played = characterTag == TagManager::RED ? &_isPlayRedKey
                   : characterTag == TagManager::BLUE ? &_isPlayBlueKey
                                                        : nullptr;
    // TriggerExit does not reset these flags, unlike the open flags, so a key brought in again is
    // silent. A tag of neither colour stops here too.
    if (!played || *played) return;
    *played = true;
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(setKey);
}

void Cage::OpenGate(std::function<void()> onStart, std::function<void()> onComplete) {
    // openY is a fixed local height, not a step, so calling this again on an open door does not
    // raise it further.
    auto handle = _door.MoveLocalY(*gate, openY, DOOR_DURATION).SetEase(Engine::Ease::Linear);
    if (onStart) handle.OnStart(std::move(onStart));
    if (onComplete) handle.OnComplete(std::move(onComplete));
}

}  // namespace GamePlay::Item

TWINROLL_COMPONENT(GamePlay::Item::Cage, "Cage") {
    using GamePlay::Item::Cage;
    r.Field("simpleAudio", &Cage::simpleAudio)
        .Field("open", &Cage::open)
        .Field("setKey", &Cage::setKey)
        .Field("gate", &Cage::gate, {.required = true})
        .Field("openY", &Cage::openY)
        .Field("redKeyObj", &Cage::redKeyObj)
        .Field("blueKeyObj", &Cage::blueKeyObj)
        .Field("skeletonRed", &Cage::skeletonRed)
        .Field("skeletonBlue", &Cage::skeletonBlue)
        .Field("trySkinName", &Cage::trySkinName)
        .Method("TriggerObject", &Cage::TriggerObject)
        .Method("TriggerExit", &Cage::TriggerExit)
        .Method("PlayKeySound", &Cage::PlayKeySound)
        .Method("OnValueChange", &Cage::OnValueChange);
}
