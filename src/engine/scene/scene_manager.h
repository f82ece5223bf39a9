#pragma once
// SceneManager: loads scenes by name, one at a time. A load requested during a frame happens at the end of
// that frame and replaces every object except the persistent ones. Scenes come from builders registered by
// code (fixtures, tests) or from the content folder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

class GameObject;
class Scene;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // A place scenes come from: whether it has a scene of that name, and how to fill it (throws
    // ContentError when the scene is broken).
    struct Source {
        std::function<bool(const std::string& name)> has;
        std::function<void(const std::string& name, Scene& scene)> load;
    };

    static Scene& ActiveScene();
    static Scene& PersistentScene();

    // Requests a load at the end of the current frame; the last request in a frame wins.
    static void LoadScene(const std::string& name);
    // Loads now (boot and tests). Returns false, logging why, when the scene is unknown or broken. An unknown
    // name changes nothing: the current scene stays. Broken content (a ContentError) is found only after the
    // current scene has been taken down: the active scene is then empty, under the new name, and
    // LastErrorWasContent() is true. The application ends the run on that (exit code 2), as nothing is left
    // to play.
    static bool LoadSceneNow(const std::string& name);
    static bool HasPendingLoad() { return !PendingName().empty(); }
    static const std::string& PendingName();
    // Carries out a pending load; called by the application at the end of a frame.
    static void ProcessPendingLoad();

    static void RegisterBuilder(const std::string& name, Builder builder);
    static void UnregisterBuilder(const std::string& name);
    static void AddSource(Source source);
    static bool HasScene(const std::string& name);

    // Moves the object's root into the persistent scene.
    static void MarkPersistent(GameObject& object);

    // Every scene entered, in order (headless runs print it).
    static const std::vector<std::string>& History();
    // The message of the last failed load, empty when the last load succeeded.
    static const std::string& LastError();
    // True when the last failure was broken content (not just an unknown name).
    static bool LastErrorWasContent();

    static Event<const std::string&>& sceneLoaded();

    // Destroys every scene object, persistent ones included (end of run, tests).
    static void Shutdown();
    // Shutdown, then an empty unnamed active scene as at start-up, so a test never inherits the name of a
    // scene an earlier test loaded (a level controller reads its level number from it).
    static void ResetForTests();
};

}  // namespace Engine
