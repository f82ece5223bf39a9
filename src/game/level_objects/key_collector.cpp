/*
 * Records which of two keys has been found and animates the matching icon from the pickup point to
 * its resting place. CollectKey places the icon, shows it, sets the flag, raises the event and
 * then starts the flight; IsKeyCollected only reads the flags. Both icons must be configured
 * because they are used unchecked.
 */
#include "game/level_objects/key_collector.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/level_objects/hud_point.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay::Door {

namespace {

// A tween of one local coordinate of the icon; the icon's own rectangle follows at the next layout pass.
Engine::TweenHandle LocalAxisTo(Engine::Transform* t, int axis, float end, float duration, Engine::Ease ease) {
    // Each step reads the position afresh and replaces one coordinate, so an x tween and a y tween
    // can run together without overwriting each other.
    auto get = [t, axis] {
        Engine::Vec3 p = t->localPosition();
        return axis == 0 ? p.x : p.y;
    };
    auto set = [t, axis](float v) {
        Engine::Vec3 p = t->localPosition();
        (axis == 0 ? p.x : p.y) = v;
        t->SetLocalPosition(p);
    };
    return Engine::Tween::To(get, set, end, duration).SetEase(ease);
}

}  // namespace

void KeyCollector::Start() {
    // A key found before this first frame (a ball placed on it) keeps its icon.
    if (!_isBlueKeyCollected) blueKey->SetActive(false);
    if (!_isRedKeyCollected) redKey->SetActive(false);
}

Engine::GameObject* KeyCollector::KeyIcon(const std::string& collisionTag) const {
    if (collisionTag == TagManager::BLUE) return blueKey.Get();
    if (collisionTag == TagManager::RED) return redKey.Get();
    return nullptr;
}

void KeyCollector::CollectKey(const std::string& collisionTag, Engine::Vec3 collectPosition) {
    const bool blue = collisionTag == TagManager::BLUE;
    // With other tags turned away here, KeyIcon below picks one of the two configured icons.
    if (!blue && collisionTag != TagManager::RED) return;
    Engine::GameObject* icon = KeyIcon(collisionTag);
    // Placed before it is shown, so the icon does not appear at its old position first.
    HudPoint::PlaceAtWorldPoint(*icon, collectPosition);
    icon->SetActive(true);
    if (blue) {
        // Set before the event, so a listener that asks IsKeyCollected already gets true.
        _isBlueKeyCollected = true;
        collectBlue.Invoke();
    } else {
        _isRedKeyCollected = true;
        collectRed.Invoke();
    }
    spdlog::debug("KeyCollector: the {} key is collected", collisionTag);
    Engine::Transform* t = &icon->transform();
    // A key picked up again before its icon has landed starts the flight over.
    Engine::Tweens::Kill(t);
    // Both axes end at local 0 together. From local y 300 the linear axis is at 150 after 0.375 s,
    // while x overshoots 0 and comes back.
    Engine::Tween::Sequence()
        .Append(LocalAxisTo(t, 0, 0, FLY_DURATION, Engine::Ease::OutBack))
        .Join(LocalAxisTo(t, 1, 0, FLY_DURATION, Engine::Ease::Linear))
        .SetTarget(t, icon->Lifetime());
}

bool KeyCollector::IsKeyCollected(const std::string& collisionTag) const {
    if (collisionTag == TagManager::BLUE) return _isBlueKeyCollected;
    if (collisionTag == TagManager::RED) return _isRedKeyCollected;
    return false;
}

}  // namespace GamePlay::Door

TWINROLL_COMPONENT(GamePlay::Door::KeyCollector, "KeyCollector") {
    using GamePlay::Door::KeyCollector;
    r.Field("blueKey", &KeyCollector::blueKey, {.required = true})
        .Field("redKey", &KeyCollector::redKey, {.required = true})
        .Field("collectRed", &KeyCollector::collectRed)
        .Field("collectBlue", &KeyCollector::collectBlue);
}
