/*
 * Keeps lists of registered rigs and players and drives them from two frame phase handlers, which
 * the first Add installs. A rig's mode is read at each step, so switching modes needs no new
 * registration, and Manual rigs stay listed but are passed over. The lists hold plain pointers and
 * own nothing, so an object must be removed before it is destroyed.
 */
#include "engine/camera/camera_system.h"

#include <algorithm>
#include <vector>

#include "engine/app/application.h"
#include "engine/camera/camera_cinematics.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/core/time.h"

namespace Engine {

namespace {

struct State {
    std::vector<CameraRig2D*> rigs;
    std::vector<CameraCinematics*> players;
    bool installed = false;
};

State& S() {
    static State s;
    return s;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void CameraSystem::Install() {
    auto& s = S();
    // A second registration would step every Fixed or Late rig twice per phase.
    if (s.installed) return;
    s.installed = true;
    // The handlers stay for the whole run; with no rigs they do nothing.
    Application::AddPhaseHandler(FramePhase::Physics, [] { RunFixed(); });
    Application::AddPhaseHandler(FramePhase::Camera, [] { RunCamera(); });
}

void CameraSystem::Add(CameraRig2D& rig) {
    Install();
    if (!Contains(S().rigs, &rig)) S().rigs.push_back(&rig);
}
void CameraSystem::Remove(CameraRig2D& rig) { Erase(S().rigs, &rig); }

void CameraSystem::Add(CameraCinematics& player) {
    Install();
    if (!Contains(S().players, &player)) S().players.push_back(&player);
}
void CameraSystem::Remove(CameraCinematics& player) { Erase(S().players, &player); }

void CameraSystem::RunFixed() {
    // Copies: a step may raise events whose listeners disable or add rigs.
    auto rigs = S().rigs;
    for (CameraRig2D* rig : rigs) {
        // An earlier step may have removed this rig, so its pointer is only compared until it is
        // found in the live list.
        if (!Contains(S().rigs, rig)) continue;
        if (rig->updateMode() == CameraUpdateMode::Fixed) rig->Step(Time::fixedDeltaTime());
    }
}

void CameraSystem::RunCamera() {
    auto rigs = S().rigs;
    for (CameraRig2D* rig : rigs) {
        if (!Contains(S().rigs, rig)) continue;
        if (rig->updateMode() == CameraUpdateMode::Late) rig->Step(Time::deltaTime());
    }
    // Copied after the rigs have stepped, so a player added during those steps advances in this
    // same frame.
    auto players = S().players;
    for (CameraCinematics* player : players) {
        if (!Contains(S().players, player)) continue;
        player->Advance(player->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace Engine
