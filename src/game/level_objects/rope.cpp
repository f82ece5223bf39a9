/*
 * Answers a touch on the rope and keeps its drawn line on its links. A touch plays the figure's
 * animation and the sound, then gives the linked bodies one impulse; physics does the swinging
 * from there. Separately, LateUpdate rebuilds the line from wherever the hinges are by then.
 */
#include "game/level_objects/rope.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void Rope::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) {
    if (Engine::SkeletonAnimation* figure = anim.Get(); figure && !contact.empty()) {
        figure->AnimationState().SetAnimation(0, contact, false);
    }
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
    // Animation and sound have already played here, so a wiggle of 0 turns off just the push.
    if (wiggle <= 0 || !triggerObject) return;
    // The links swing the way the ball comes; a ball dropping straight on pushes them down.
    Engine::Vec2 way{0, -1};
    if (auto* body = triggerObject->GetComponent<Engine::Rigidbody2D>()) {
        const Engine::Vec2 v = body->velocity();
        // Only the sign of the sideways speed counts: at v.x = -3 and wiggle 0.4 each link gets
        // (-0.4, 0), while at 0.1 or slower the push stays (0, -0.4).
        if (std::fabs(v.x) > 0.1f) way = {v.x > 0 ? 1.0f : -1.0f, 0};
    }
    for (auto& link : links) {
        if (Engine::Rigidbody2D* b = link.Get()) b->AddForce(way * wiggle, Engine::ForceMode2D::Impulse);
    }
}

void Rope::LateUpdate() {
    Engine::LineRenderer* rail = line.Get();
    if (!rail) return;
    std::vector<Engine::Vec2> points;
    for (auto& link : links) {
        Engine::Rigidbody2D* b = link.Get();
        if (!b) continue;
        // The order of links is the order of the line's points; a link with two hinges adds two,
        // one without adds none.
        for (auto* hinge : b->gameObject().GetComponents<Engine::HingeJoint2D>()) {
            points.push_back(b->transform().TransformPoint(hinge->anchor));
        }
    }
    rail->useWorldSpace = true;
    rail->SetPositions(std::move(points));
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Rope, "Rope") {
    using GamePlay::Rope;
    GamePlay::ObjectTrigger::RegisterFields(r);
    r.Field("anim", &Rope::anim)
        .Field("contact", &Rope::contact)
        .Field("links", &Rope::links, {.required = true})
        .Field("wiggle", &Rope::wiggle, {.min = 0})
        .Field("audio", &Rope::audio)
        .Field("line", &Rope::line);
}
