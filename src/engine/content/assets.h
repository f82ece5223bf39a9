#pragma once
// Assets: the data assets of the build (catalogues and settings objects that live outside scenes). Each
// type has a loader that finds it in the content folder; the first lookup loads it, later ones get the
// same object.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace Engine {

class Assets {
public:
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>()> loader) {
        Loaders()[typeid(T)] = [loader]() -> std::shared_ptr<void> { return loader(); };
    }
    // Makes an already built asset findable (tests, assets made by code).
    template <class T>
    static void Add(std::shared_ptr<T> asset) {
        Loaded()[typeid(T)].push_back(std::move(asset));
    }
    // The first loaded asset of type T, loading it through its loader when none is loaded yet; null when
    // there is neither. A loader may throw ContentError for a broken file.
    template <class T>
    static std::shared_ptr<T> FindFirst() {
        auto& list = Loaded()[typeid(T)];
        if (list.empty()) {
            auto it = Loaders().find(typeid(T));
            if (it == Loaders().end()) return nullptr;
            auto asset = it->second();
            if (!asset) return nullptr;
            list.push_back(std::move(asset));
        }
        return std::static_pointer_cast<T>(list.front());
    }
    // Forgets every loaded asset (loaders stay).
    static void Unload() { Loaded().clear(); }

private:
    static std::map<std::type_index, std::function<std::shared_ptr<void>()>>& Loaders() {
        static std::map<std::type_index, std::function<std::shared_ptr<void>()>> loaders;
        return loaders;
    }
    static std::map<std::type_index, std::vector<std::shared_ptr<void>>>& Loaded() {
        static std::map<std::type_index, std::vector<std::shared_ptr<void>>> loaded;
        return loaded;
    }
};

}  // namespace Engine
