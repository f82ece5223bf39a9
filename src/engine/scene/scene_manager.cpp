/*
 * Keeps one process-wide state with an active scene, a persistent scene, a requested name, and the
 * builders and sources that can fill a scene. LoadScene only records a name; ProcessPendingLoad
 * takes it and calls LoadSceneNow, which picks a builder or source, takes the active scene down
 * and fills a new one. A name enters the history, and sceneLoaded fires, only once the filling has
 * succeeded.
 */
#include "engine/scene/scene_manager.h"

#include <spdlog/spdlog.h>

#include <map>

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/scene/scene.h"

namespace Engine {
namespace {

struct State {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::string pending;
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<SceneManager::Source> sources;
    std::vector<std::string> history;
    std::string lastError;
    bool lastErrorContent = false;
    Event<const std::string&> loaded;
};

// Built on first use, so registering a builder during static initialisation finds a finished
// state.
State& S() {
    static State s;
    return s;
}

}  // namespace

Scene& SceneManager::ActiveScene() { return *S().active; }
Scene& SceneManager::PersistentScene() { return *S().persistent; }
const std::string& SceneManager::PendingName() { return S().pending; }
const std::vector<std::string>& SceneManager::History() { return S().history; }
const std::string& SceneManager::LastError() { return S().lastError; }
bool SceneManager::LastErrorWasContent() { return S().lastErrorContent; }
Event<const std::string&>& SceneManager::sceneLoaded() { return S().loaded; }

void SceneManager::LoadScene(const std::string& name) { S().pending = name; }

void SceneManager::ProcessPendingLoad() {
    if (S().pending.empty()) return;
    // The request is taken out before the load runs. A LoadScene called during the load, for
    // instance by a sceneLoaded listener, therefore stays pending for the next call instead of
    // being wiped.
    std::string name = std::move(S().pending);
    S().pending.clear();
    LoadSceneNow(name);
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }
void SceneManager::UnregisterBuilder(const std::string& name) { S().builders.erase(name); }
void SceneManager::AddSource(Source source) { S().sources.push_back(std::move(source)); }

bool SceneManager::HasScene(const std::string& name) {
    if (S().builders.count(name)) return true;
    for (auto& source : S().sources) {
        if (source.has(name)) return true;
    }
    return false;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    auto& s = S();
    s.lastError.clear();
    s.lastErrorContent = false;

    const Builder* builder = nullptr;
    const Source* source = nullptr;
    // A registered builder wins over a source with the same name; among sources, the first one
    // added that has the scene wins. The choice is made before anything is destroyed, so an
    // unknown name leaves the current scene untouched.
    if (auto it = s.builders.find(name); it != s.builders.end()) {
        builder = &it->second;
    } else {
        for (auto& candidate : s.sources) {
            if (candidate.has(name)) {
                source = &candidate;
                break;
            }
        }
    }
    if (!builder && !source) {
        s.lastError = "no scene named '" + name + "'";
        spdlog::error("Scene '{}' could not be loaded: {}", name, s.lastError);
        return false;
    }

    // The old scene goes first, so singletons of the new scene find the old ones gone.
    auto old = std::move(s.active);
    // The new scene is already active while the old objects are destroyed, so ActiveScene() called
    // from their OnDestroy returns the new, still empty scene.
    s.active = std::make_unique<Scene>(name);
    old->DestroyAll();
    old.reset();
    Lifecycle::ProcessDestroyQueue();

    try {
        // The scope closes with the try block: before the history entry and sceneLoaded on
        // success, and before the handler below on a throw.
        Lifecycle::DeferScope defer;
        if (builder) {
            (*builder)(*s.active);
        } else {
            source->load(name, *s.active);
        }
    } catch (const ContentError& e) {
        // Removes what was built before the throw. Exceptions other than ContentError are not
        // caught here and reach the caller.
        s.active->DestroyAll();
        s.lastError = e.what();
        s.lastErrorContent = true;
        spdlog::error("Scene '{}' could not be loaded: {}", name, e.what());
        return false;
    }
    s.history.push_back(name);
    spdlog::debug("Scene '{}' loaded", name);
    s.loaded.Invoke(name);
    return true;
}

void SceneManager::MarkPersistent(GameObject& object) {
    GameObject* root = object.root();
    Scene* scene = root->scene();
    if (!scene || scene == S().persistent.get()) return;
    // DetachRoot hands over the owning pointer, which keeps the object alive between the two
    // scenes. It is null when the scene does not hold this root.
    auto keep = scene->DetachRoot(root);
    if (keep) S().persistent->AddRoot(std::move(keep));
}

void SceneManager::Shutdown() {
    S().active->DestroyAll();
    S().persistent->DestroyAll();
    Lifecycle::ProcessDestroyQueue();
    // Cleared last, so a load requested by an OnDestroy during the teardown is dropped too.
    // Builders, sources and history remain.
    S().pending.clear();
}

void SceneManager::ResetForTests() {
    Shutdown();
    S().active = std::make_unique<Scene>("");
}

}  // namespace Engine
