#pragma once
// Base of data assets of which one is used (the skin catalogue, the ad settings): Instance() finds the asset
// on first use and keeps it for the rest of the run. Empty when the build has no such asset or it is broken
// (the reason is logged).
#include <spdlog/spdlog.h>

#include <memory>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"

namespace Vantor::Utilities {

template <class T>
class SingletonScriptableObject {
public:
    static T* Instance() {
        if (!_instance) {
            try {
                _instance = Engine::Assets::FindFirst<T>();
            } catch (const Engine::ContentError& e) {
                spdlog::error("{}", e.what());
            }
        }
        return _instance.get();
    }
    // Forgets the cached asset (tests that swap catalogues).
    static void ResetInstance() { _instance.reset(); }

protected:
    static inline std::shared_ptr<T> _instance;
};

}  // namespace Vantor::Utilities
