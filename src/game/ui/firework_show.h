#pragma once
// FireworkShow: bursts of a firework effect at random places above a popup for as long as the popup is shown
// (the win popup, the skin congratulation). Only the first few bursts are heard, so a long show stays quiet.
#include "engine/async/task.h"
#include "engine/content/prefab.h"

namespace Engine {
class GameObject;
}

namespace UIController {

class FireworkShow {
public:
    static constexpr int SOUNDED_BURSTS = 5;
    static constexpr float WAIT_MIN = 0.2f;  // seconds of game time between bursts
    static constexpr float WAIT_MAX = 1.0f;

    // Bursts `firework` until `host` leaves the hierarchy or Stop is called; start it as a routine of the
    // popup that owns the show, so it ends with the popup.
    Engine::Task Run(Engine::GameObject& host, const Engine::Prefab& firework);
    void Stop() { _stopped = true; }
    // Bursts of the current run.
    int count() const { return _count; }

private:
    static void Burst(const Engine::Prefab& firework, bool withSound);

    bool _stopped = false;
    int _count = 0;
};

}  // namespace UIController
