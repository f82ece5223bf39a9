// Fuzzes the scene loader with arbitrary scene files, loaded the way the game loads a scene by name: every
// component the game registers is available, the prefabs of content/ can be instanced, and components wake
// once the file is read. A scene that cannot be used must be a ContentError (the load then fails and the old
// scene stays); anything else crashes.
#include <spdlog/spdlog.h>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/paths.h"
#include "engine/physics/physics2d.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/content/scene_loader.h"
#include "engine/storage/key_value_store.h"
#include "fuzz_support.h"

namespace {

constexpr const char* SCENE = "Fuzzed Scene";

const FuzzSupport::ScratchFile& SceneFile() {
    static const FuzzSupport::ScratchFile file("scene.json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    // Components that save or log reach a data folder of the harness's own, never the player's.
    static const FuzzSupport::ScratchFolder dataDir("data");
    Engine::Paths::SetDataDir(dataDir.path());
    Engine::Storage::OpenMain(dataDir.path() / "save.db");
    Engine::Application::SetHeadless(true);
    Engine::Graphics::Init(Engine::GraphicsMode::Null());
    Engine::Audio::UseNullBackend();
    Engine::SceneLoader::Install();
    Engine::SceneManager::AddSource({[](const std::string& name) { return name == SCENE; },
                                     [](const std::string&, Engine::Scene& scene) {
                                         Engine::SceneLoader::LoadFile(SceneFile().path(), scene);
                                     }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SceneFile().Write(data, size);
    (void)Engine::SceneManager::LoadSceneNow(SCENE);  // false (and logged) for a broken scene
    Engine::Application::ResetForTests();
    Engine::Physics2D::ResetForTests();
    return 0;
}
