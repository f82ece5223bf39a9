#pragma once
// Lifecycle: the engine's bookkeeping of live components. It runs the hooks in frame order, defers Awake
// while content is being wired, and carries out destruction requests at the end of the frame.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;

// A second base for the components whose set-up is a step of the game's start-up (the boot scene's loader
// of the player record, say). A hook of any other component that throws is logged and the frame goes on;
// when Awake, OnEnable or Start of a start-up step throws, the game cannot go on, so the run ends as failed
// instead of sitting on a half-started scene.
class StartupStep {
public:
    virtual ~StartupStep() = default;
};

class Lifecycle {
public:
    // While a DeferScope is alive, new components wait for Awake/OnEnable until the outermost scope ends,
    // so the content loader can set their fields and references first. A scope left by an exception (a
    // broken content file) wakes nothing.
    class DeferScope {
    public:
        DeferScope();
        ~DeferScope();
        DeferScope(const DeferScope&) = delete;
        DeferScope& operator=(const DeferScope&) = delete;

    private:
        int _exceptionsAtStart;
    };
    // Drops the components queued by the innermost scope without waking them (a failed load).
    static void DiscardDeferred();

    static void RunStartAndUpdate();
    static void RunFixedUpdate();
    static void RunLateUpdate();
    // Carries out Destroy requests made during the frame (and those made by OnDestroy handlers).
    static void ProcessDestroyQueue();

    static void RequestDestroy(GameObject* object);
    static void RequestDestroy(Component* component);
    static void DestroyNow(GameObject* object);
    static void DestroyNow(Component* component);

    // Called by GameObject when its activeInHierarchy changes, and by AddComponent.
    static void OnAttached(Component* component);
    static void OnActivated(Component* component);
    static void OnDeactivated(Component* component);

    // Called when a component goes inactive so tasks bound to its active state stop.
    static void SetDeactivationListener(std::function<void(Component*)> listener);

    static size_t LiveComponentCount();

    // What went wrong in the first start-up step that failed ("StartScene.Start on 'Boot' failed: ..."), and
    // forgets it; empty when none failed. The frame loop ends the run on it.
    static std::string TakeStartupFailure();

private:
    static void Wake(Component* component);
    static void RunPendingStarts();
    template <class F>
    static void ForPhase(int phase, F&& f);
    static void RebuildPhases(bool all);
    static void Register(Component* component);
    static void Unregister(Component* component);
};

}  // namespace Engine
